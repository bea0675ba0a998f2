/*
 * Wraps event delivery so that exceptions end in a replaceable handler instead of the event loop,
 * and keeps the program's termination flag. The handlers and the flag are shared static state,
 * usable without an application object.
 */
#include "shell/Application.h"

QString TApplication::HelpFile;

namespace {

bool terminated = false;

// A function-local static is constructed on first use, so a handler can be installed regardless of
// the initialisation order of other files.
TApplication::ExceptionHandler& installedHandler()
{
    static TApplication::ExceptionHandler handler;
    return handler;
}

TApplication::ExceptionHandler& defaultHandler()
{
    static TApplication::ExceptionHandler handler;
    return handler;
}

} // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        handleException(receiver, &error);
    } catch (...) {
        handleException(receiver, nullptr);
    }
    // After an exception the event counts as not handled.
    return false;
}

void TApplication::setOnException(ExceptionHandler handler)
{
    installedHandler() = std::move(handler);
}

void TApplication::setDefaultOnException(ExceptionHandler handler)
{
    defaultHandler() = std::move(handler);
}

void TApplication::handleException(QObject* sender, const std::exception* error)
{
    // The handler itself must never let an exception escape into the event loop.
    try {
        // The default handler runs only while the installed one is empty; installing an empty
        // function therefore brings the default back.
        if (installedHandler())
            installedHandler()(sender, error);
        else if (defaultHandler())
            defaultHandler()(sender, error);
    } catch (...) {
    }
}

void TApplication::Terminate()
{
    // quit() has no effect before the event loop runs, so the flag is what tells the start-up code
    // not to enter it.
    terminated = true;
    QCoreApplication::quit();
}

bool TApplication::Terminated()
{
    return terminated;
}

void TApplication::resetTerminated()
{
    terminated = false;
}
