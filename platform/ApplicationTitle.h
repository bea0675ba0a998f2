#pragma once

#include <QCoreApplication>
#include <QString>

// The program's title, the caption of its message boxes. It is kept apart
// from Qt's application display name, which the window system would append
// to the title of every window.
namespace platform {

inline QString& applicationTitleText()
{
    static QString title;
    return title;
}

inline void setApplicationTitle(const QString& title)
{
    applicationTitleText() = title;
}

// The title set at start-up; the application name until then.
inline QString applicationTitle()
{
    const QString& title = applicationTitleText();
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

} // namespace platform
