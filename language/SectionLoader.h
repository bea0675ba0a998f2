#pragma once

#include "platform/AppException.h"

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

class QWidget;

// One form's block of the language file and the common rule that loads it:
// first the form's message table, then the form's hint and caption, then the
// texts of its controls, control after control, each kind taking its own lines.
namespace language {

enum class ControlKind {
    Caption,    // label, button, check box, radio button, group box, tab page: Caption, Hint
    Edit,       // line edit: [Text], Hint
    ComboBox,   // combo box: [Items...], [Text], Hint; then the fixed item index
    RadioGroup, // radio group: Caption, Hint, Items... (the checked item is kept)
    Memo,       // multi-line edit: Hint
    ListView,   // list view: Hint, then one caption per column
    DBGrid,     // data grid: Hint, then one title per column
    StatusBar,  // status bar: one text per panel, SimpleText, Hint
    Menu,       // menu bar or popup menu: Caption, Hint of every item, depth first, separators skipped
    FileDialog, // open or save dialog: Filter, Title
    HintOnly,   // up-down, track bar, progress bar, image, page control, grid: Hint
};

struct SectionRow {
    QString name;
    ControlKind kind = ControlKind::Caption;
    int count = 0;          // items, columns or panels
    bool text = false;      // an edit's or combo box's Text line
    int itemIndex = -1;     // the item index a combo box gets after loading
};

struct Section {
    int first = 0; // first line of the block
    int last = 0;  // last line of the block
    int messageCount = 0;
    std::vector<SectionRow> rows;

    // The number of lines the file needs for the section to load.
    int needs() const { return last + 1; }
};

// A control of the section that the form does not have, or one of another kind.
class ELanguageSectionError : public AppException {
public:
    explicit ELanguageSectionError(QString message, std::source_location where = std::source_location::current())
        : AppException(std::move(message), "ELanguageSectionError", where)
    {
    }
};

// Loads a section from already read lines. Returns the line after the section,
// or -1 when there are too few lines, in which case nothing was changed.
// Throws ELanguageSectionError when a control of the section is missing; what
// was set before it stays set.
int ApplySection(QWidget* form, std::span<QString> messages, const QStringList& lines, const Section& section);

// Reads the file and loads the section. Throws EFileError when the file
// cannot be read.
int LoadSection(QWidget* form, std::span<QString> messages, const QString& fileName, const Section& section);

// The lines of the section as the form and its message table hold them now:
// what a language file needs to reproduce the form's texts.
QStringList SectionTexts(QWidget* form, std::span<const QString> messages, const Section& section);

} // namespace language
