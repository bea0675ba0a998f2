#pragma once

#include <QStringList>

// The English reference language file: the sections of the windows built so
// far, each with the built-in texts of its window, in file order.
namespace shell {

QStringList ReferenceLanguageLines();

} // namespace shell
