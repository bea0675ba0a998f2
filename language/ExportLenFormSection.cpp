/*
 * Holds the constant table that says which controls of the Lenex export window take their texts
 * from which lines of the language file, for the section loader to walk row by row.
 */
#include "language/LanguageLoaders.h"

namespace language {

const Section& ExportLenFormSection()
{
    using K = ControlKind;
    static const Section section{
        1331,
        1368,
        0,
        {
            {QStringLiteral("CancelB"), K::Caption},
            {QStringLiteral("ExportDataGB"), K::Caption},
            {QStringLiteral("ExportMeetingL"), K::Caption},
            {QStringLiteral("MeetingL"), K::Caption},
            {QStringLiteral("ExportEventL"), K::Caption},
            {QStringLiteral("EventL"), K::Caption},
            {QStringLiteral("ExportSessionL"), K::Caption},
            {QStringLiteral("SessionL"), K::Caption},
            {QStringLiteral("ExportHeatL"), K::Caption},
            {QStringLiteral("HeatL"), K::Caption},
            {QStringLiteral("ExportAgeGroupL"), K::Caption},
            {QStringLiteral("AgeGroupL"), K::Caption},
            {QStringLiteral("ExportClubL"), K::Caption},
            {QStringLiteral("ClubL"), K::Caption},
            {QStringLiteral("ExportCompetitorL"), K::Caption},
            {QStringLiteral("CompetitorL"), K::Caption},
            {QStringLiteral("ExportLenexL"), K::Caption},
            {QStringLiteral("LenexL"), K::Caption},
        },
    };
    return section;
}

} // namespace language
