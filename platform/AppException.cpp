/*
 * Formats exceptions as text, for the program's own type and for all others. An AppException
 * derives its unit and file name from the source location once, at construction. The free
 * functions look for it behind the std::exception reference with dynamic_cast, and when they find
 * it they ignore the method or prefix passed in.
 */
#include "platform/AppException.h"

#include <QFileInfo>

AppException::AppException(QString message, const char* typeName, std::source_location where)
    : message_(std::move(message)),
      typeName_(QString::fromLatin1(typeName)),
      unit_(QFileInfo(QString::fromUtf8(where.file_name())).completeBaseName()),
      fileName_(QFileInfo(QString::fromUtf8(where.file_name())).fileName()),
      line_(static_cast<int>(where.line())),
      what_(message_.toUtf8())
{
}

// Unit and message join without a space: "Foo" and "Bar" give "FooBar".
QString AppException::standardText() const
{
    return typeName_ + QStringLiteral(": ") + unit_ + message_ + QLatin1Char(' ') + fileName_
           + QStringLiteral(" Line: ") + QString::number(line_);
}

QString standardErrorText(const std::exception& error, const QString& method)
{
    if (const auto* own = dynamic_cast<const AppException*>(&error))
        return own->standardText();
    return QStringLiteral("Exception occured at ") + method + QStringLiteral(": ")
           + QString::fromLocal8Bit(error.what());
}

QString prefixedErrorText(const std::exception& error, const QString& prefix)
{
    if (const auto* own = dynamic_cast<const AppException*>(&error))
        return own->standardText();
    return prefix + QString::fromLocal8Bit(error.what());
}

QString unknownErrorText(const QString& method)
{
    return QStringLiteral("Exception occured: ") + method;
}
