#include "language/ReferenceLanguage.h"

#include "language/LanguageLoaders.h"
#include "shell/Unit1.h"

namespace language {

QStringList ReferenceLanguageLines()
{
    // A main window that has not run its start-up holds its built-in texts.
    TForm1 form;
    return SectionTexts(&form, form.Messages.entries(), Form1Section());
}

} // namespace language
