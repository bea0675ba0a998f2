/*
 * Checks that the lines of a language file reach the right controls by position alone. The main
 * window's section is loaded from files whose lines hold their own numbers, so each text on screen
 * tells which line it came from. The built-in texts are then compared with the reference file and
 * the sections checked for gaps. A small form with one control of each kind tests how many lines
 * each takes and in what order, first through ApplySection and then through LoadFormLanguage,
 * which reports failures in a message box.
 */
#include "language/FormLanguage.h"
#include "language/LanguageFile.h"
#include "language/LanguageLoaders.h"
#include "platform/FileDialogs.h"
#include "platform/RadioGroup.h"
#include "platform/StatusBar.h"
#include "shell/ReferenceLanguage.h"
#include "shell/Unit1.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TestMainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Lines that each hold their own number.
QStringList numberedLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QString::number(i);
    return lines;
}

// Goes through the program's own writer, so these files have the encoding and line ends it
// produces.
QString writeLines(const QTemporaryDir& folder, const QString& name, const QStringList& lines)
{
    const QString path = folder.filePath(name);
    language::WriteLanguageFile(path, lines);
    return path;
}

TEST(Form1Section, AFullFileSetsEveryTextByItsLineNumber)
{
    QTemporaryDir folder;
    testsupport::TestMainWindow form;
    const QString path = writeLines(folder, QStringLiteral("numbers.lng"), numberedLines(1801));
    // The result is the index after the section's last line, 412, and not the length of the file;
    // the lines from 413 on belong to other sections and are ignored here.
    ASSERT_EQ(language::LoadLanguageCodeForm1(&form, &form.Messages, path), 413);

    // The message texts come first in the section, so index and line number are the same.
    for (int i = 0; i < TMainTexts::Count; ++i)
        ASSERT_EQ(form.Messages.at(i), QString::number(i));
    // The form and its captioned controls take two lines each. The form has its hint first and its
    // title second, while the label below has its text first.
    EXPECT_EQ(form.statusTip(), QStringLiteral("210"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("211"));
    EXPECT_EQ(form.RunTimeL->text(), QStringLiteral("212"));
    EXPECT_EQ(form.RunTimeL->toolTip(), QStringLiteral("213"));
    EXPECT_EQ(form.StatusBar1->panelText(0), QStringLiteral("250"));
    EXPECT_EQ(form.StatusBar1->panelText(4), QStringLiteral("254"));
    EXPECT_EQ(form.StatusBar1->simpleText(), QStringLiteral("255"));
    EXPECT_EQ(form.StatusBar1->toolTip(), QStringLiteral("256"));
    EXPECT_EQ(form.EventComboBox->toolTip(), QStringLiteral("263"));
    EXPECT_EQ(form.HeatComboBox->toolTip(), QStringLiteral("266"));
    EXPECT_EQ(form.TeamPointsHomeE->text(), QStringLiteral("267"));
    EXPECT_EQ(form.TeamPointsGuestUD->toolTip(), QStringLiteral("272"));
    EXPECT_EQ(form.File1->text(), QStringLiteral("273"));
    EXPECT_EQ(form.ProtocolOfCurrentHeat1->text(), QStringLiteral("287"));
    EXPECT_EQ(form.ChangePaper1->text(), QStringLiteral("345"));
    EXPECT_EQ(form.LoadLanguage1->text(), QStringLiteral("353"));
    // A menu entry takes its text and then its status tip, so LoadLanguage1 uses 353 and 354.
    EXPECT_EQ(form.LoadLanguage1->statusTip(), QStringLiteral("354"));
    EXPECT_EQ(form.About1->statusTip(), QStringLiteral("366"));
    EXPECT_EQ(form.OpenDatabaseDialog->Filter, QStringLiteral("367"));
    EXPECT_EQ(form.SaveDatabaseDialog->Title, QStringLiteral("372"));
    EXPECT_EQ(form.MeetEdit->text(), QStringLiteral("373"));
    EXPECT_EQ(form.EditAgeGroup1->statusTip(), QStringLiteral("398"));
    EXPECT_EQ(form.AddHeatPopup->statusTip(), QStringLiteral("406"));
    // A file dialog takes its filter first and its title second.
    EXPECT_EQ(form.OpenLanguageDlg->Filter, QStringLiteral("407"));
    EXPECT_EQ(form.OpenLanguageDlg->Title, QStringLiteral("408"));
    EXPECT_EQ(form.OpenHytekRecFile->Title, QStringLiteral("412"));
    // Dialogs that are not in the file keep their own texts.
    EXPECT_EQ(form.OpenGrodanStartListDialog->Filter, QStringLiteral("Text Files|*.txt"));
}

// With 412 lines the last index is 411, one short of the 412 the section ends at. The length must
// be checked before the first text is set, or the window would be left in two languages.
TEST(Form1Section, AShortFileChangesNothing)
{
    QTemporaryDir folder;
    testsupport::TestMainWindow form;
    const QStringList before = language::SectionTexts(&form, form.Messages.entries(), language::Form1Section());
    const QString path = writeLines(folder, QStringLiteral("short.lng"), numberedLines(412));
    EXPECT_EQ(language::LoadLanguageCodeForm1(&form, &form.Messages, path), -1);
    EXPECT_EQ(language::SectionTexts(&form, form.Messages.entries(), language::Form1Section()), before);
}

// An empty line is a text like any other and clears what the control had, rather than leaving the
// old text. Reading the section back must give all 413 lines again, whichever encoding they came
// in.
TEST(Form1Section, EmptyLinesGiveEmptyTextsAndFileEncodingsAgree)
{
    QTemporaryDir folder;
    QStringList lines = numberedLines(413);
    lines[210].clear();
    lines[211].clear();
    lines[112] = QStringLiteral("Fehler beim Entpacken der \u00B5C-Software");
    // Cyrillic letters, which Windows-1252 cannot hold, so this line survives only if the file is
    // treated as Unicode.
    lines[113] = QStringLiteral("\u0436\u0435\u043D\u0441\u043A\u0438\u0439");

    const QString utf8 = writeLines(folder, QStringLiteral("utf8.lng"), lines);
    const QString utf16 = folder.filePath(QStringLiteral("utf16.lng"));
    {
        // The block closes the file before it is loaded below. The byte-order mark is needed, as
        // UTF-16 without one is refused.
        QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        QFile file(utf16);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encoder.encode(lines.join(QStringLiteral("\r\n"))));
    }

    testsupport::TestMainWindow first;
    testsupport::TestMainWindow second;
    ASSERT_EQ(language::LoadLanguageCodeForm1(&first, &first.Messages, utf8), 413);
    ASSERT_EQ(language::LoadLanguageCodeForm1(&second, &second.Messages, utf16), 413);
    EXPECT_TRUE(first.windowTitle().isEmpty());
    EXPECT_TRUE(first.statusTip().isEmpty());
    EXPECT_EQ(first.Messages.at(113), lines[113]);
    EXPECT_EQ(language::SectionTexts(&first, first.Messages.entries(), language::Form1Section()), lines);
    EXPECT_EQ(language::SectionTexts(&second, second.Messages.entries(), language::Form1Section()), lines);
}

// The path is put together at compile time from the source folder, so the test does not depend on
// the directory it is started in.
TEST(Form1Section, TheReferenceFileHoldsTheBuiltInTexts)
{
    const QStringList reference =
        language::ReadLanguageFile(QStringLiteral(TARVELON_SOURCE_DIR "/resources/English.lng"));
    // When this fails after a change of a built-in text, rebuild the file with
    // "cmake --build <build> --target English.lng".
    EXPECT_EQ(reference, shell::ReferenceLanguageLines());
    // The main window's section comes first; the other forms' sections follow it.
    ASSERT_GE(reference.size(), 413);
    EXPECT_EQ(reference[197], QStringLiteral("An other instance of this Program is already running."));
    EXPECT_EQ(reference[353], QStringLiteral("Load &Language"));
}

// The sections follow one another without a gap from line 0 to line 1800, so
// a window whose section the reference builder leaves out shows as a gap.
TEST(ReferenceLanguage, EveryWindowsSectionIsBuilt)
{
    // The first line that no section has covered so far. The sections must come in rising order,
    // and an overlap fails just as a gap does.
    int next = 0;
    for (const shell::TReferenceSection& built : shell::ReferenceLanguageSections()) {
        const language::Section& section = *built.section;
        EXPECT_EQ(section.first, next) << "no window builds lines " << next << " to " << section.first - 1;
        EXPECT_EQ(built.lines.size(), section.last - section.first + 1) << "section at line " << section.first;
        next = section.last + 1;
    }
    // Catches a section left out at the very end, where no later one would show the gap.
    EXPECT_EQ(next, 1801);
}

// A form with one control of every kind the loader knows.
class AllKinds : public ::testing::Test {
protected:
    AllKinds()
    {
        // The section's rows refer to controls by object name, so each control needs one. The
        // helper returns a plain QObject, which the callers that keep a pointer cast back to the
        // type they created.
        const auto add = [this](QObject* object, const char* name) {
            object->setObjectName(QString::fromLatin1(name));
            return object;
        };
        add(new QLabel(&form), "Label");
        add(new QCheckBox(&form), "Check");
        auto* tabs = new QTabWidget(&form);
        // Created without a parent, because addTab below hands the page to the tab widget. The
        // page's caption shows as the tab's text.
        page = static_cast<QWidget*>(add(new QWidget, "Page"));
        tabs->addTab(page, QStringLiteral("old"));
        add(new QLineEdit(&form), "Edit");
        combo = static_cast<QComboBox*>(add(new QComboBox(&form), "Combo"));
        combo->addItems({QStringLiteral("x"), QStringLiteral("y")});
        // Starts on a valid item, so that the -1 expected after loading must have come from the
        // section.
        combo->setCurrentIndex(0);
        radio = static_cast<platform::TRadioGroup*>(add(new platform::TRadioGroup(&form), "Radio"));
        radio->setItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        // The last item is checked, a choice that would be lost if replacing the items reset the
        // index.
        radio->setItemIndex(2);
        memo = static_cast<QPlainTextEdit*>(add(new QPlainTextEdit(QStringLiteral("kept"), &form), "Memo"));
        list = static_cast<QTreeWidget*>(add(new QTreeWidget(&form), "List"));
        add(new platform::TStatusBar(2, &form), "Bar");
        auto* menu = static_cast<QMenu*>(add(new QMenu(&form), "Popup"));
        // Three entries and a separator: "one", "sub" and, inside it, "two". At two lines an entry
        // that makes six lines, 34 to 39.
        menu->addAction(QStringLiteral("one"));
        menu->addSeparator();
        menu->addMenu(QStringLiteral("sub"))->addAction(QStringLiteral("two"));
        add(new platform::TOpenDialog(&form), "Dialog");
        add(new QWidget(&form), "Image");
    }

    const language::Section section{
        5,
        54,
        2,
        {
            {QStringLiteral("Label"), language::ControlKind::Caption},                  // 9
            {QStringLiteral("Check"), language::ControlKind::Caption},                  // 11
            {QStringLiteral("Page"), language::ControlKind::Caption},                   // 13
            {QStringLiteral("Edit"), language::ControlKind::Edit, 0, true},             // 15
            {QStringLiteral("Combo"), language::ControlKind::ComboBox, 3, false, 1},    // 17
            {QStringLiteral("Radio"), language::ControlKind::RadioGroup, 3},            // 21
            {QStringLiteral("Memo"), language::ControlKind::Memo},                      // 26
            {QStringLiteral("List"), language::ControlKind::ListView, 2},               // 27
            {QStringLiteral("Bar"), language::ControlKind::StatusBar, 2},               // 30
            {QStringLiteral("Popup"), language::ControlKind::Menu},                     // 34
            {QStringLiteral("Dialog"), language::ControlKind::FileDialog},              // 40
            {QStringLiteral("Image"), language::ControlKind::HintOnly},                 // 42
            {QStringLiteral("Edit"), language::ControlKind::Edit},                      // 43
            {QStringLiteral("Combo"), language::ControlKind::ComboBox, 0, false, -1},   // 44
            {QStringLiteral("Label"), language::ControlKind::Caption},                  // 45
            {QStringLiteral("Check"), language::ControlKind::Caption},                  // 47
            {QStringLiteral("Dialog"), language::ControlKind::FileDialog},              // 49
            {QStringLiteral("Label"), language::ControlKind::Caption},                  // 51
            {QStringLiteral("Radio"), language::ControlKind::Caption},                  // 53
        },
    };

    // The form owns the controls, directly or through the tab widget, and deletes them with
    // itself; the pointers below are only borrowed.
    QWidget form;
    QWidget* page = nullptr;
    QComboBox* combo = nullptr;
    platform::TRadioGroup* radio = nullptr;
    QPlainTextEdit* memo = nullptr;
    QTreeWidget* list = nullptr;
};

TEST_F(AllKinds, EachKindTakesItsLinesInOrder)
{
    QString messages[2];
    // The first rows are checked after a full load; the later repeats only
    // make the section end at its last line.
    ASSERT_EQ(language::ApplySection(&form, messages, numberedLines(55), section), 55);
    EXPECT_EQ(messages[0], QStringLiteral("5"));
    EXPECT_EQ(messages[1], QStringLiteral("6"));
    EXPECT_EQ(form.statusTip(), QStringLiteral("7"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("8"));
    // The page's two lines go to different places: the caption to the tab widget, the hint to the
    // page itself.
    EXPECT_EQ(form.findChild<QTabWidget*>()->tabText(0), QStringLiteral("13"));
    EXPECT_EQ(page->toolTip(), QStringLiteral("14"));
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("Edit"))->text(), QStringLiteral("15"));

    // A combo box gets exactly the listed items and its fixed index.
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("17"));
    EXPECT_EQ(combo->toolTip(), QStringLiteral("44"));
    EXPECT_EQ(combo->currentIndex(), -1);

    // A radio group keeps the item that was checked.
    EXPECT_EQ(radio->title(), QStringLiteral("53"));
    EXPECT_EQ(radio->items(), (QStringList{QStringLiteral("23"), QStringLiteral("24"), QStringLiteral("25")}));
    EXPECT_EQ(radio->itemIndex(), 2);

    EXPECT_EQ(memo->toolTip(), QStringLiteral("26"));
    // A memo takes a hint only, so its contents survive the load.
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("kept"));
    EXPECT_EQ(list->toolTip(), QStringLiteral("27"));
    // The hint comes first at 27, then the two column headings at 28 and 29.
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("29"));

    auto* bar = form.findChild<platform::TStatusBar*>();
    // Two panels take 30 and 31, so the simple text and the hint follow at 32 and 33.
    EXPECT_EQ(bar->panelText(1), QStringLiteral("31"));
    EXPECT_EQ(bar->simpleText(), QStringLiteral("32"));
    EXPECT_EQ(bar->toolTip(), QStringLiteral("33"));

    // Menus: depth first, the separator takes no line.
    const QList<QAction*> items = form.findChild<QMenu*>(QStringLiteral("Popup"))->actions();
    EXPECT_EQ(items[0]->text(), QStringLiteral("34"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("36"));
    EXPECT_EQ(items[2]->menu()->actions()[0]->text(), QStringLiteral("38"));
    EXPECT_EQ(items[2]->menu()->actions()[0]->statusTip(), QStringLiteral("39"));

    auto* dialog = form.findChild<platform::TOpenDialog*>();
    // The dialog has two rows, and the later one wins: 49 and 50 replace the 40 and 41 set before.
    EXPECT_EQ(dialog->Filter, QStringLiteral("49"));
    EXPECT_EQ(dialog->Title, QStringLiteral("50"));
    EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("Image"))->toolTip(), QStringLiteral("42"));
}

// Unlike a short file, a missing control is noticed only when its row is reached, and nothing is
// taken back: messages and rows before it stay set.
TEST_F(AllKinds, AMissingControlStopsTheLoadAndKeepsWhatWasSet)
{
    language::Section broken = section;
    broken.rows.insert(broken.rows.begin() + 1, {QStringLiteral("Nowhere"), language::ControlKind::Caption});
    QString messages[2];
    EXPECT_THROW(language::ApplySection(&form, messages, numberedLines(55), broken), language::ELanguageSectionError);
    EXPECT_EQ(messages[1], QStringLiteral("6"));
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label"))->text(), QStringLiteral("9"));
    EXPECT_TRUE(form.findChild<QCheckBox*>(QStringLiteral("Check"))->text().isEmpty());
}

} // namespace

namespace {

// The contract of every other window's creation handler around its loader.
class FormLanguage : public AllKinds {
protected:
    // Stands in for the real message box: answers are announced beforehand, and the texts shown
    // are kept for comparison.
    testsupport::ScriptedMessageBox boxes;
    QTemporaryDir folder;
    QString messages[2];
};

TEST_F(FormLanguage, ShortOrBrokenFilesAreReportedMissingOnesAreNot)
{
    // No file name and a file that does not exist both mean there is nothing to load: the result
    // is 0, and no box appears.
    EXPECT_EQ(language::LoadFormLanguage(&form, messages, QString(), section), 0);
    EXPECT_EQ(language::LoadFormLanguage(&form, messages, folder.filePath(QStringLiteral("none.lng")), section), 0);
    EXPECT_TRUE(boxes.shown().empty());

    boxes.expect(platform::IDOK);
    // 54 lines end at index 53, one short of the section's last line.
    const QString shortFile = writeLines(folder, QStringLiteral("short.lng"), numberedLines(54));
    EXPECT_EQ(language::LoadFormLanguage(&form, messages, shortFile, section), -1);
    // Has to be checked before the next load, which sets the messages before it fails on its first
    // row.
    EXPECT_TRUE(messages[0].isEmpty());

    boxes.expect(platform::IDOK);
    language::Section broken = section;
    // The file is long enough this time, so the failure comes from the row and must give the other
    // message.
    broken.rows.front().name = QStringLiteral("Nowhere");
    const QString fullFile = writeLines(folder, QStringLiteral("full.lng"), numberedLines(55));
    EXPECT_EQ(language::LoadFormLanguage(&form, messages, fullFile, broken), -1);

    // One box for each failed load, in the order they happened; the two loads without a file added
    // none.
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Wrong Language File, not completely loaded"),
                                          QStringLiteral("Error Loading Language File")}));
    // The same file with the intact section loads fully, so the earlier failed loads leave nothing
    // behind that blocks a later one.
    EXPECT_EQ(language::LoadFormLanguage(&form, messages, fullFile, section), 55);
    EXPECT_EQ(messages[0], QStringLiteral("5"));
}

} // namespace
