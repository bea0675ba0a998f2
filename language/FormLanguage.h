#pragma once

#include "language/SectionLoader.h"

#include <QString>

#include <span>

class QWidget;

// What every window's creation handler (except the main window's) does with
// its section of the language file: when the file named by the main window
// exists, load the section; a file too short shows "Wrong Language File, not
// completely loaded", any error "Error Loading Language File" (plain boxes
// with an OK button), and the window goes on with the texts it has. A missing
// file or an empty name loads nothing and shows nothing.
namespace language {

// Returns the loader's result, or 0 when no file was loaded.
int LoadFormLanguage(QWidget* form, std::span<QString> messages, const QString& languageFileName,
                     const Section& section);

} // namespace language
