#pragma once

#include "lenex/LenexTree.h"
#include "platform/DataSet.h"

#include <QString>

// Attribute access and row ids shared by the Lenex import stages.
namespace lenex {

inline bool has(const lenex::TLenexElement& element, const char* name)
{
    return element.hasAttribute(QLatin1String(name));
}

inline QString text(const lenex::TLenexElement& element, const char* name)
{
    return element.attribute(QLatin1String(name));
}

inline int idOf(const platform::DataSet& table)
{
    return table.field(QStringLiteral("ID")).asInteger();
}

} // namespace lenex
