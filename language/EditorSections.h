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
const Section& EditCompetitorsSection(); // lines 806-861
const Section& EditRelayTeamSection();   // lines 1286-1330
const Section& EditTimesSection();       // lines 1369-1444, 15 messages
const Section& EditRecordListsFormSection(); // lines 1782-1800

int LoadLanguageCodeEditHeat(QWidget* Form, const QString& FileName);
int LoadLanguageCodeEditSession(QWidget* Form, const QString& FileName);
int LoadLanguageCodeEditEvent(QWidget* Form, std::span<QString> Messages, const QString& FileName);
int LoadLanguageCodeEditMeet(QWidget* Form, const QString& FileName);
int LoadLanguageCodeEditAgeGroup(QWidget* Form, const QString& FileName);
int LoadLanguageCodeEditAddHeats(QWidget* Form, const QString& FileName);
int LoadLanguageCodeEditCompetitors(QWidget* Form, const QString& FileName);
int LoadLanguageCodeEditRelayTeam(QWidget* Form, const QString& FileName);
int LoadLanguageCodeEditTimes(QWidget* Form, std::span<QString> Messages, const QString& FileName);
int LoadLanguageCodeEditRecordListsForm(QWidget* Form, const QString& FileName);

} // namespace language
