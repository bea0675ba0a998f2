#pragma once

#include "language/SectionLoader.h"

// The sections of the meet database's editors and their loaders. Each loader
// reads the whole file and returns the line after its section, or -1 when
// the file is too short (nothing changed).
namespace language {

const Section& EditHeatSection();       // lines 862-904
const Section& EditSessionSection();    // lines 905-981
const Section& EditEventSection();      // lines 982-1147, 10 messages
const Section& EditMeetSection();       // lines 1148-1246
const Section& EditAgeGroupSection();   // lines 1247-1285
const Section& EditAddHeatsSection();   // lines 1713-1721

int LoadLanguageCodeEditHeat(QWidget* Form, const QString& FileName);
int LoadLanguageCodeEditSession(QWidget* Form, const QString& FileName);
int LoadLanguageCodeEditEvent(QWidget* Form, std::span<QString> Messages, const QString& FileName);
int LoadLanguageCodeEditMeet(QWidget* Form, const QString& FileName);
int LoadLanguageCodeEditAgeGroup(QWidget* Form, const QString& FileName);
int LoadLanguageCodeEditAddHeats(QWidget* Form, const QString& FileName);

} // namespace language
