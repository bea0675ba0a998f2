/*
 * Builds the settings dialogs' controls and gives a dialog its Enter and Escape handling. The
 * builders create a widget under the given parent, which then owns it, and pass it through one
 * helper that sets its object name and hint. The key handling is separate: installDialogKeys puts
 * a filter on the whole application, and the filter itself narrows the events down to its own
 * dialog.
 */
#include "settings/DialogWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace settings::widgets {

namespace {

// Hands the same pointer back in its own type, so that a builder can create, name and return a
// control in one expression.
template <typename W>
W* named(W* widget, const char* name, const QString& hint)
{
    widget->setObjectName(QString::fromLatin1(name));
    setHint(widget, hint);
    return widget;
}

// Watches every key that reaches a widget of the dialog before the widget
// itself handles it, as the dialog's shortcut handler.
class DialogKeys final : public QObject {
public:
    // The dialog is also the parent, so the filter is deleted with it and Qt then drops it from
    // the application; dialog_ needs no check for a deleted dialog.
    explicit DialogKeys(QDialog* dialog)
        : QObject(dialog)
        , dialog_(dialog)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Both types carry a QKeyEvent, which makes the cast further down valid.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // The filter sees the keys of the whole application. Those of a hidden dialog, of another
        // window such as a message box on top, or of objects that are not widgets pass through
        // untouched.
        if (!widget || !dialog_->isVisible() || widget->window() != dialog_)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Break can arrive as either of two key codes, so both are accepted together with
        // Ctrl.
        const bool cancel = key->key() == Qt::Key_Escape
            || ((key->modifiers() & Qt::ControlModifier) && (key->key() == Qt::Key_Pause || key->key() == Qt::Key_Cancel));
        const bool ok = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!cancel && !ok)
            return false;
        // Qt sends ShortcutOverride ahead of the key press itself. The dialog must not close here;
        // that waits for the KeyPress that follows.
        if (event->type() == QEvent::ShortcutOverride) {
            // Claim the key so that no editor (a grid cell) keeps it.
            event->accept();
            return true;
        }
        if (ok)
            dialog_->accept();
        else
            dialog_->reject();
        return true;
    }

private:
    QDialog* dialog_;
};

} // namespace

QLabel* label(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    return named(new QLabel(caption, parent), name, hint);
}

QComboBox* list(QWidget* parent, const char* name, const QStringList& items, const QString& hint)
{
    auto* combo = named(new QComboBox(parent), name, hint);
    combo->setEditable(false);
    combo->addItems(items);
    // Adding items to an empty combo box selects the first one; -1 leaves the list without a
    // choice until the dialog sets one.
    combo->setCurrentIndex(-1);
    return combo;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    return named(new QCheckBox(caption, parent), name, hint);
}

QRadioButton* radio(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    return named(new QRadioButton(caption, parent), name, hint);
}

QGroupBox* group(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    return named(new QGroupBox(caption, parent), name, hint);
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* result = named(new QPushButton(caption, parent), name, hint);
    // Push buttons in a QDialog are auto-default unless told otherwise, which would let Enter
    // press one; here Enter means OK.
    result->setAutoDefault(false);
    return result;
}

void installDialogKeys(QDialog* dialog)
{
    // One filter per application sees the keys of every widget of the dialog,
    // the editors that a grid opens included.
    qApp->installEventFilter(new DialogKeys(dialog));
}

} // namespace settings::widgets
