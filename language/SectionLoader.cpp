/*
 * Moves texts between a form and a run of language file lines. Each row of a section is looked up
 * as a named child of the form and expanded into getter and setter pairs, one pair per line, in
 * file order. ApplySection walks the pairs calling the setters and SectionTexts walks them calling
 * the getters, so both directions share one layout. Some setters build on the ones before them, so
 * the pairs of a row have to run from first to last. The pairs hold bare pointers to the controls
 * and are dropped before the next row is expanded.
 */
#include "language/SectionLoader.h"

#include "language/LanguageFile.h"
#include "platform/FileDialogs.h"
#include "platform/RadioGroup.h"
#include "platform/StatusBar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <functional>

namespace language {
namespace {

// One line of a section: how the control's text is read and set.
struct LineAccess {
    std::function<QString()> get;
    std::function<void(const QString&)> set;
};

using Lines = std::vector<LineAccess>;

// --- hints ---------------------------------------------------------------

LineAccess hintOf(QObject* object)
{
    // The hint is written to both tips but read back from the status tip alone, so the two are
    // expected to hold the same text.
    if (auto* action = qobject_cast<QAction*>(object)) {
        return {[action] { return action->statusTip(); },
                [action](const QString& text) {
                    action->setStatusTip(text);
                    action->setToolTip(text);
                }};
    }
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        return {[widget] { return widget->statusTip(); },
                [widget](const QString& text) {
                    widget->setStatusTip(text);
                    widget->setToolTip(text);
                }};
    }
    // An object that is neither action nor widget keeps its hint in a dynamic property, so its row
    // still takes up its line.
    return {[object] { return object->property("hint").toString(); },
            [object](const QString& text) { object->setProperty("hint", text); }};
}

// --- captions ------------------------------------------------------------

QTabWidget* tabWidgetOf(QWidget* page)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, which makes the tab widget the page's
    // grandparent. A page of a stack outside a tab widget gives null, and its caption is then its
    // window title.
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

LineAccess captionOf(QObject* object)
{
    // Labels, buttons and group boxes are widgets too, so they must be tried before the QWidget
    // branch; otherwise their caption would go to a window title nobody sees.
    if (auto* label = qobject_cast<QLabel*>(object))
        return {[label] { return label->text(); }, [label](const QString& text) { label->setText(text); }};
    if (auto* button = qobject_cast<QAbstractButton*>(object))
        return {[button] { return button->text(); }, [button](const QString& text) { button->setText(text); }};
    if (auto* group = qobject_cast<QGroupBox*>(object))
        return {[group] { return group->title(); }, [group](const QString& text) { group->setTitle(text); }};
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        if (QTabWidget* tabs = tabWidgetOf(widget)) {
            // The index is looked up at each call, so the text follows the page and not a tab
            // position fixed earlier.
            return {[tabs, widget] { return tabs->tabText(tabs->indexOf(widget)); },
                    [tabs, widget](const QString& text) { tabs->setTabText(tabs->indexOf(widget), text); }};
        }
        return {[widget] { return widget->windowTitle(); },
                [widget](const QString& text) { widget->setWindowTitle(text); }};
    }
    return {[object] { return object->property("caption").toString(); },
            [object](const QString& text) { object->setProperty("caption", text); }};
}

// --- edits ---------------------------------------------------------------

LineAccess textOf(QObject* object)
{
    if (auto* edit = qobject_cast<QLineEdit*>(object))
        return {[edit] { return edit->text(); }, [edit](const QString& text) { edit->setText(text); }};
    // Text that is no whole number counts as 0, and the spin box then clamps it: with a range of 1
    // to 10, "abc" ends up as 1.
    if (auto* spin = qobject_cast<QSpinBox*>(object))
        return {[spin] { return QString::number(spin->value()); },
                [spin](const QString& text) { spin->setValue(text.trimmed().toInt()); }};
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(object))
        return {[spin] { return spin->text(); },
                [spin](const QString& text) { spin->setValue(spin->valueFromText(text)); }};
    if (auto* edit = qobject_cast<QPlainTextEdit*>(object))
        return {[edit] { return edit->toPlainText(); }, [edit](const QString& text) { edit->setPlainText(text); }};
    if (auto* combo = qobject_cast<QComboBox*>(object)) {
        return {[combo] { return combo->currentText(); },
                [combo](const QString& text) {
                    // A combo box with a fixed list ignores the text, but the line is still used
                    // up, so the lines after it keep their places.
                    if (combo->isEditable())
                        combo->setEditText(text);
                }};
    }
    return {[object] { return object->property("text").toString(); },
            [object](const QString& text) { object->setProperty("text", text); }};
}

// --- column titles -------------------------------------------------------

LineAccess columnOf(QObject* object, int column)
{
    if (auto* tree = qobject_cast<QTreeWidget*>(object)) {
        return {[tree, column] { return tree->headerItem()->text(column); },
                [tree, column](const QString& text) {
                    // The column is created when the tree has fewer, so a title can be set before
                    // the columns are configured.
                    if (tree->columnCount() <= column)
                        tree->setColumnCount(column + 1);
                    tree->headerItem()->setText(column, text);
                }};
    }
    if (auto* table = qobject_cast<QTableWidget*>(object)) {
        return {[table, column] {
                    const QTableWidgetItem* item = table->horizontalHeaderItem(column);
                    return item ? item->text() : QString();
                },
                [table, column](const QString& text) {
                    // QTableWidget ignores a header item for a column it does not have, so the
                    // column must exist first. The table then owns the new item and deletes the
                    // one it replaces.
                    if (table->columnCount() <= column)
                        table->setColumnCount(column + 1);
                    table->setHorizontalHeaderItem(column, new QTableWidgetItem(text));
                }};
    }
    // A view whose model comes later (a data grid before its table is open)
    // keeps the titles for the model in the property "columnTitles".
    return {[object, column] {
                const QStringList titles = object->property("columnTitles").toStringList();
                return column < titles.size() ? titles[column] : QString();
            },
            [object, column](const QString& text) {
                // The list is padded with empty titles up to the column: setting column 2 on an
                // empty list stores two empty titles and then the text. The property hands out a
                // copy, so the changed list has to be written back.
                QStringList titles = object->property("columnTitles").toStringList();
                while (titles.size() <= column)
                    titles << QString();
                titles[column] = text;
                object->setProperty("columnTitles", titles);
                if (auto* view = qobject_cast<QAbstractItemView*>(object)) {
                    // A model that is already there and has this column gets the title at once as
                    // well; the property keeps it either way.
                    if (view->model() && column < view->model()->columnCount())
                        view->model()->setHeaderData(column, Qt::Horizontal, text);
                }
            }};
}

// --- menus ---------------------------------------------------------------

void menuLines(const QList<QAction*>& actions, Lines& lines)
{
    // Each action takes two lines, text and then hint, and the entries of its submenu follow
    // directly. Separators take none, so an entry with a submenu of two plain actions and a
    // separator takes 2 + 4 = 6 lines. Adding, removing or moving an action therefore shifts every
    // text after it.
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        lines.push_back({[action] { return action->text(); }, [action](const QString& text) { action->setText(text); }});
        lines.push_back(hintOf(action));
        if (QMenu* submenu = action->menu())
            menuLines(submenu->actions(), lines);
    }
}

// --- rows ----------------------------------------------------------------

Lines rowLines(QObject* object, const SectionRow& row)
{
    Lines lines;
    switch (row.kind) {
    case ControlKind::Caption:
        lines.push_back(captionOf(object));
        lines.push_back(hintOf(object));
        break;
    case ControlKind::Edit:
        // The text line exists only when the row asks for it, and it comes before the hint.
        if (row.text)
            lines.push_back(textOf(object));
        lines.push_back(hintOf(object));
        break;
    case ControlKind::ComboBox: {
        auto* combo = qobject_cast<QComboBox*>(object);
        if (!combo)
            throw ELanguageSectionError(QStringLiteral("%1 is not a combo box").arg(row.name));
        for (int i = 0; i < row.count; ++i) {
            lines.push_back({[combo, i] { return combo->itemText(i); },
                             [combo, i](const QString& text) {
                                 if (i == 0)
                                     combo->clear();
                                 combo->addItem(text);
                             }});
        }
        if (row.text)
            lines.push_back(textOf(combo));
        LineAccess hint = hintOf(combo);
        const int itemIndex = row.itemIndex;
        // Clearing and refilling loses the selection, so it is set from the row once all items are
        // in. The hint is the last line of a combo box and exists even with a count of 0, which
        // makes it the place for this step.
        lines.push_back({hint.get, [combo, set = hint.set, itemIndex](const QString& text) {
                             set(text);
                             combo->setCurrentIndex(itemIndex);
                         }});
        break;
    }
    case ControlKind::RadioGroup: {
        auto* group = qobject_cast<platform::TRadioGroup*>(object);
        if (!group)
            throw ELanguageSectionError(QStringLiteral("%1 is not a radio group").arg(row.name));
        lines.push_back(captionOf(group));
        lines.push_back(hintOf(group));
        // The checked item survives the new item texts.
        auto pending = std::make_shared<QStringList>();
        // The setters of all items share these two values through the pointers, because each
        // setter is a separate function object that sees only one line.
        auto kept = std::make_shared<int>(-1);
        const int count = row.count;
        for (int i = 0; i < count; ++i) {
            lines.push_back({[group, i] { return i < group->items().size() ? group->items()[i] : QString(); },
                             [group, i, count, pending, kept](const QString& text) {
                                 if (i == 0) {
                                     *kept = group->itemIndex();
                                     pending->clear();
                                 }
                                 *pending << text;
                                 if (i == count - 1) {
                                     group->setItems(*pending);
                                     group->setItemIndex(*kept);
                                 }
                             }});
        }
        break;
    }
    case ControlKind::Memo:
    case ControlKind::HintOnly:
        // A memo's contents are not part of the language file; only its hint is.
        lines.push_back(hintOf(object));
        break;
    case ControlKind::ListView:
    case ControlKind::DBGrid:
        lines.push_back(hintOf(object));
        // The hint comes before the titles, so a count of 3 takes four lines.
        for (int i = 0; i < row.count; ++i)
            lines.push_back(columnOf(object, i));
        break;
    case ControlKind::StatusBar: {
        auto* bar = qobject_cast<platform::TStatusBar*>(object);
        if (!bar)
            throw ELanguageSectionError(QStringLiteral("%1 is not a status bar").arg(row.name));
        // The panels are followed by the simple text and the hint, so a bar with 5 panels takes
        // seven lines.
        for (int i = 0; i < row.count; ++i)
            lines.push_back({[bar, i] { return bar->panelText(i); },
                             [bar, i](const QString& text) { bar->setPanelText(i, text); }});
        lines.push_back({[bar] { return bar->simpleText(); }, [bar](const QString& text) { bar->setSimpleText(text); }});
        lines.push_back(hintOf(bar));
        break;
    }
    case ControlKind::Menu:
        // A menu bar and a popup menu are unrelated widget types, so both are tried. The menu
        // itself gets no caption or hint line, only its actions do.
        if (auto* bar = qobject_cast<QMenuBar*>(object))
            menuLines(bar->actions(), lines);
        else if (auto* menu = qobject_cast<QMenu*>(object))
            menuLines(menu->actions(), lines);
        else
            throw ELanguageSectionError(QStringLiteral("%1 is not a menu").arg(row.name));
        break;
    case ControlKind::FileDialog: {
        auto* dialog = qobject_cast<platform::TFileDialogBase*>(object);
        if (!dialog)
            throw ELanguageSectionError(QStringLiteral("%1 is not a file dialog").arg(row.name));
        // The filter line comes before the title, and a dialog has no hint line.
        lines.push_back({[dialog] { return dialog->Filter; }, [dialog](const QString& text) { dialog->Filter = text; }});
        lines.push_back({[dialog] { return dialog->Title; }, [dialog](const QString& text) { dialog->Title = text; }});
        break;
    }
    }
    return lines;
}

QObject* componentOf(QWidget* form, const SectionRow& row)
{
    // The search covers all descendants by object name, not just direct children, and accepts any
    // QObject, so dialogs and other non-widgets are found when the form is among their ancestors.
    // Renaming a control in the form means renaming its row.
    QObject* found = form->findChild<QObject*>(row.name);
    if (!found)
        throw ELanguageSectionError(QStringLiteral("Component %1 not found in %2")
                                        .arg(row.name, QString::fromLatin1(form->metaObject()->className())));
    return found;
}

Lines formLines(QWidget* form)
{
    // The form's hint goes to its status tip only, so that it does not pop up
    // over every control without a hint of its own.
    return {{[form] { return form->statusTip(); }, [form](const QString& text) { form->setStatusTip(text); }},
            {[form] { return form->windowTitle(); }, [form](const QString& text) { form->setWindowTitle(text); }}};
}

} // namespace

int ApplySection(QWidget* form, std::span<QString> messages, const QStringList& lines, const Section& section)
{
    if (lines.size() < section.needs())
        return -1;
    int i = section.first;
    const int messageCount = qMin<int>(section.messageCount, static_cast<int>(messages.size()));
    // The index moves on for every message line of the section, even when the caller's span is
    // shorter. With 30 messages in the section and room for 10, the first 10 are stored, 20 are
    // skipped, and the form lines still start at first + 30.
    for (int m = 0; m < section.messageCount; ++m, ++i) {
        if (m < messageCount)
            messages[static_cast<std::size_t>(m)] = lines[i];
    }
    for (const LineAccess& access : formLines(form))
        access.set(lines[i++]);
    for (const SectionRow& row : section.rows) {
        for (const LineAccess& access : rowLines(componentOf(form, row), row)) {
            // A section with too many rows stops here before it takes a line of the next section;
            // what was set up to this row stays.
            if (i > section.last)
                throw ELanguageSectionError(QStringLiteral("%1 runs past the end of the section").arg(row.name));
            access.set(lines[i++]);
        }
    }
    // Too few rows would leave lines unused, a sign that the table and the form no longer match.
    // This shows only after all texts are set.
    if (i != section.needs())
        throw ELanguageSectionError(QStringLiteral("The section ends at line %1 instead of %2").arg(i).arg(section.needs()));
    return i;
}

int LoadSection(QWidget* form, std::span<QString> messages, const QString& fileName, const Section& section)
{
    return ApplySection(form, messages, ReadLanguageFile(fileName), section);
}

QStringList SectionTexts(QWidget* form, std::span<const QString> messages, const Section& section)
{
    QStringList texts;
    // A message the span does not hold becomes an empty line, so the texts after it keep the
    // places ApplySection expects.
    for (int m = 0; m < section.messageCount; ++m)
        texts << (m < static_cast<int>(messages.size()) ? messages[static_cast<std::size_t>(m)] : QString());
    for (const LineAccess& access : formLines(form))
        texts << access.get();
    for (const SectionRow& row : section.rows) {
        // The getters run in the order in which ApplySection runs the setters, so applying the
        // result to the same form layout puts each text back where it came from.
        for (const LineAccess& access : rowLines(componentOf(form, row), row))
            texts << access.get();
    }
    return texts;
}

} // namespace language
