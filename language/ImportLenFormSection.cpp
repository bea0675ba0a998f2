/*
 * Maps the Lenex import window's messages and controls onto their lines of the language file, and
 * loads them through LoadSection.
 */
#include "language/LanguageLoaders.h"

namespace language {

const Section& ImportLenFormSection()
{
    using K = ControlKind;
    static const Section section{
        1445,
        1513,
        30,
        {
            {QStringLiteral("CancelB"), K::Caption},
            {QStringLiteral("ImportDataGB"), K::Caption},
            {QStringLiteral("ImportMeetingL"), K::Caption},
            {QStringLiteral("MeetingL"), K::Caption},
            {QStringLiteral("ImportEventL"), K::Caption},
            {QStringLiteral("EventL"), K::Caption},
            {QStringLiteral("ImportSessionL"), K::Caption},
            {QStringLiteral("SessionL"), K::Caption},
            {QStringLiteral("ImportHeatL"), K::Caption},
            {QStringLiteral("HeatL"), K::Caption},
            {QStringLiteral("ImportAgeGroupL"), K::Caption},
            {QStringLiteral("AgeGroupL"), K::Caption},
            {QStringLiteral("ImportClubL"), K::Caption},
            {QStringLiteral("ClubL"), K::Caption},
            {QStringLiteral("ImportCompetitorL"), K::Caption},
            {QStringLiteral("CompetitorL"), K::Caption},
            {QStringLiteral("ImportLenexL"), K::Caption},
            {QStringLiteral("LenexL"), K::Caption},
            {QStringLiteral("ErrorMemo"), K::Memo},
        },
    };
    return section;
}

int LoadLanguageCodeImportLenForm(QWidget* Form, std::span<QString> Messages, const QString& FileName)
{
    return LoadSection(Form, Messages, FileName, ImportLenFormSection());
}

} // namespace language
