#pragma once

#include <QString>

// Which language file the program's windows take their texts from. The
// program installs the source of that choice (the program core, which reads
// the name from the global settings file and empties it when the file is
// refused); a window asks each time its creation handler runs, so a change of
// language reaches every window built again. With nothing installed, or an
// empty name, the windows keep their built-in English texts.
namespace language {

class TLanguageChoice {
public:
    virtual ~TLanguageChoice() = default;
    virtual QString ChosenLanguageFile() const = 0;
};

// The installed choice's file name; empty while none is installed.
QString ChosenLanguageFile();

// Makes `choice` the one the windows ask (null: none) and answers the one
// installed before, so that whoever installs for a while can put it back.
// The caller keeps ownership and uninstalls before the choice goes.
const TLanguageChoice* InstallLanguageChoice(const TLanguageChoice* choice);

} // namespace language
