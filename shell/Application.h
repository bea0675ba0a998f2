#pragma once

#include <QApplication>

#include <exception>
#include <functional>

// The program's application object. Every event is delivered inside a guard:
// an exception that no handler of the program caught goes to the installed
// exception handler (the main window's) and the event loop goes on, so no
// exception ever crosses the event loop.
class TApplication : public QApplication {
    Q_OBJECT
public:
    // The handler gets the receiver of the event and the exception, or null
    // for an exception that is not a std::exception.
    using ExceptionHandler = std::function<void(QObject* sender, const std::exception* error)>;

    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    static void setOnException(ExceptionHandler handler);
    // The handler used while none is installed: before the main window
    // exists and after it is gone. Without one such an exception is dropped.
    static void setDefaultOnException(ExceptionHandler handler);
    static void handleException(QObject* sender, const std::exception* error);

    // Asks the program to end: the message loop is not entered, or left.
    static void Terminate();
    static bool Terminated();
    static void resetTerminated();

    // The help file of the program; empty until the start-up sets it.
    static QString HelpFile;
};
