#pragma once

#include <QStringList>

// The English reference language file: the sections of the forms built so
// far, each with the built-in texts of its form, in file order.
namespace language {

QStringList ReferenceLanguageLines();

} // namespace language
