#pragma once

#include <QString>
#include <QWidget>

namespace platform {

// A control's hint pops up as its tool tip and shows in the status line.
inline void setHint(QWidget* widget, const QString& hint)
{
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

} // namespace platform
