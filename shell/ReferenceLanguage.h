#pragma once

#include "language/SectionLoader.h"

#include <QStringList>

#include <vector>

// The English reference language file: the sections of the windows built so
// far, each with the built-in texts of its window, in file order.
namespace shell {

// One window's section with the lines its built-in texts give.
struct TReferenceSection {
    const language::Section* section;
    QStringList lines;
};

// Every window's section that the reference file holds, in file order.
std::vector<TReferenceSection> ReferenceLanguageSections();

// The whole file; the lines of sections not built yet stay empty.
QStringList ReferenceLanguageLines();

} // namespace shell
