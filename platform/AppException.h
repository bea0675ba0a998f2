#pragma once

#include <QString>

#include <exception>
#include <source_location>

// The base of the program's own exceptions. It remembers where it was thrown
// and builds the standard error text that handlers log and show:
//   <type name>: <unit><message> <file name> Line: <line>
// where the unit is the base name of the throwing source file.
class AppException : public std::exception {
public:
    explicit AppException(QString message,
                          const char* typeName = "AppException",
                          std::source_location where = std::source_location::current());

    const QString& message() const { return message_; }
    const QString& typeName() const { return typeName_; }
    const QString& unit() const { return unit_; }
    const QString& fileName() const { return fileName_; }
    int line() const { return line_; }

    // The standard error text of a caught exception whose throw site is known.
    QString standardText() const;

    const char* what() const noexcept override { return what_.constData(); }

private:
    QString message_;
    QString typeName_;
    QString unit_;
    QString fileName_;
    int line_ = 0;
    QByteArray what_;
};

// The standard text for any caught exception: the full text for ours, the
// "Exception occured at <method>: <message>" form for everything else.
QString standardErrorText(const std::exception& error, const QString& method);
// The full text for ours, the prefix followed by the message for everything else.
QString prefixedErrorText(const std::exception& error, const QString& prefix);
// "Exception occured: <Class::method>" for a handler that caught something unknown.
QString unknownErrorText(const QString& method);
