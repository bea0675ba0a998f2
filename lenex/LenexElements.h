#pragma once

#include "platform/DataSet.h"

#include <QDomElement>
#include <QString>

// Attribute access and row ids shared by the Lenex import stages.
namespace lenex {

inline bool has(const QDomElement& element, const char* name)
{
    return element.hasAttribute(QLatin1String(name));
}

inline QString text(const QDomElement& element, const char* name)
{
    return element.attribute(QLatin1String(name));
}

inline int idOf(const platform::DataSet& table)
{
    return table.field(QStringLiteral("ID")).asInteger();
}

} // namespace lenex
