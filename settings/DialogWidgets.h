#pragma once

#include "platform/WidgetHint.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QObject;
class QPushButton;
class QRadioButton;
class QWidget;

// Small builders for the settings dialogs' controls: each control gets its
// component name, its caption and its hint (tool tip and status tip), so the
// language file finds and replaces them.
namespace settings::widgets {

using platform::setHint;
QLabel* label(QWidget* parent, const char* name, const QString& caption, const QString& hint = {});
// A drop-down list without typing.
QComboBox* list(QWidget* parent, const char* name, const QStringList& items, const QString& hint);
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, const QString& hint);
QRadioButton* radio(QWidget* parent, const char* name, const QString& caption, const QString& hint);
QGroupBox* group(QWidget* parent, const char* name, const QString& caption, const QString& hint);
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint);

// Enter closes the dialog with OK, Escape and Ctrl+Break with Cancel, from
// whichever control has the focus (an edit or a grid cell included).
void installDialogKeys(QDialog* dialog);

} // namespace settings::widgets
