/*
 * Keeps one process-wide, non-owning pointer to the installed language choice and forwards each
 * question for the file name to it.
 */
#include "language/LanguageChoice.h"

namespace language {
namespace {

const TLanguageChoice* installedChoice = nullptr;

} // namespace

QString ChosenLanguageFile()
{
    return installedChoice ? installedChoice->ChosenLanguageFile() : QString();
}

const TLanguageChoice* InstallLanguageChoice(const TLanguageChoice* choice)
{
    const TLanguageChoice* before = installedChoice;
    installedChoice = choice;
    return before;
}

} // namespace language
