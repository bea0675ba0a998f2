/*
 * Drives three dialogs without an operator: the sync time entry, the running message list and the
 * communication status window. Key presses and button clicks are simulated, and the widgets are
 * then read directly. The last test also writes a language file, makes it known through the global
 * Form1 and lets FormCreate of two dialogs take their texts from it. The locale separators and
 * Form1 are shared by the whole process, so the test that changes them puts them back.
 */
#include "language/LanguageFile.h"
#include "language/LanguageLoaders.h"
#include "platform/LocaleService.h"
#include "shell/ReferenceLanguage.h"
#include "shell/Unit1.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMainWindow.h"
#include "timing/CommDialogUnit.h"
#include "timing/ShowMessageNBUnit.h"
#include "timing/SyncUnit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(SyncDialog, MaskFollowsTheLocaleAndEnterAccepts)
{
    // The separators have to be set before FormCreate, because the expected mask is built from
    // them: ':' between hours, minutes and seconds, ',' before the four decimals.
    platform::setLocaleSeparators({QLatin1Char(':'), QLatin1Char(',')});
    TSyncForm form;
    form.FormCreate(&form);
    EXPECT_EQ(form.SyncTimeME->inputMask(), QStringLiteral("99:99:99,9999;0"));
    form.SyncTimeME->setText(QStringLiteral("12:30:00,0000"));
    // Times count in steps of 0.1 ms: 12 h 30 min are 45000 s, and times 10000 that gives
    // 450000000.
    EXPECT_EQ(form.GetSyncTime(), 450000000);
    form.SetSyncTime(45 * 10000 + 5);
    EXPECT_EQ(form.SyncTimeME->displayText(), QStringLiteral("00:00:45,0005"));
    platform::resetLocaleSeparators();

    // exec() blocks in an event loop of its own, so the key press is queued beforehand and arrives
    // once that loop runs.
    QTimer::singleShot(0, [&] { QTest::keyClick(&form, Qt::Key_Return); });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    QTimer::singleShot(0, [&] { QTest::keyClick(&form, Qt::Key_Escape); });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
}

TEST(CurrentMessages, LinesPileUpInOrderUntilClosed)
{
    TShowMessageNBForm form;
    form.AddMessage(QStringLiteral("first"));
    form.hide();
    // A new line brings the hidden window back without a call to show().
    form.AddMessage(QStringLiteral("second"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.MessageMemo->toPlainText(), QStringLiteral("first\nsecond"));

    QTest::keyClick(&form, Qt::Key_Escape); // hides, keeps the lines
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.MessageMemo->toPlainText(), QStringLiteral("first\nsecond"));
    form.show();
    // Unlike Escape, the close button also empties the memo.
    form.CloseB->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.MessageMemo->toPlainText().isEmpty());
}

TEST(CommunicationDialog, LampCancelAndLanguageSection)
{
    TCommdialog form;
    form.SetCTS(true);
    EXPECT_EQ(form.CTSPanel->text(), QStringLiteral("CTS OK"));
    form.SetCTS(false);
    EXPECT_EQ(form.CTSPanel->text(), QStringLiteral("NO CTS"));
    form.show();
    form.Cancel->click();
    EXPECT_FALSE(form.isVisible());

    // A file with both blocks translated: every text lands on its control.
    QStringList lines(1713, QStringLiteral("x"));
    const QStringList comm = {QStringLiteral("zeigt die Verbindung"), QStringLiteral("Verbindungsstatus"),
                              QStringLiteral("Status:"),             QStringLiteral("aktueller Stand"),
                              QStringLiteral("Abbrechen"),           QStringLiteral("Abbruch"),
                              QStringLiteral("Fortschritt"),         QStringLiteral("CTS ?"),
                              QStringLiteral("Senden möglich?")};
    for (int i = 0; i < comm.size(); ++i)
        lines[649 + i] = comm[i];
    lines[1705] = QStringLiteral("Synchronzeit eingeben");
    lines[1710] = QStringLiteral("Übernehmen");
    const QString file = testsupport::testRoot() + QStringLiteral("/Deutsch.lng");
    language::WriteLanguageFile(file, lines);

    testsupport::TestMainWindow main;
    // Form1 leads FormCreate to the language file. It is reset once both dialogs are filled, so it
    // does not outlive main.
    Form1 = &main;
    main.LanguageFileName = file;
    testsupport::ScriptedMessageBox boxes;
    form.FormCreate(&form);
    TSyncForm sync;
    sync.FormCreate(&sync);
    Form1 = nullptr;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Verbindungsstatus"));
    EXPECT_EQ(form.Cancel->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(form.CTSPanel->toolTip(), QStringLiteral("Senden möglich?"));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(sync.windowTitle(), QStringLiteral("Synchronzeit eingeben"));
    EXPECT_EQ(sync.BOK->text(), QStringLiteral("Übernehmen"));

    // The reference file holds both blocks with the built-in English texts.
    const QStringList reference = shell::ReferenceLanguageLines();
    // ASSERT stops the test here if the list is short, since index 1712 is read below.
    ASSERT_GE(reference.size(), 1713);
    EXPECT_EQ(reference[650], QStringLiteral("Communication state"));
    EXPECT_EQ(reference[1705], QStringLiteral("Enter sync time"));
    EXPECT_EQ(reference[1712], QStringLiteral("Please enter sync time"));
}

} // namespace
