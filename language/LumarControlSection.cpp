/*
 * Maps the messages and controls of the intermission control window onto their lines of the
 * language file, and loads them through LoadSection.
 */
#include "language/LanguageLoaders.h"

namespace language {

const Section& LumarControlSection()
{
    using K = ControlKind;
    static const Section section{
        1722,
        1752,
        3,
        {
            {QStringLiteral("StopB"), K::Caption},
            {QStringLiteral("DisplayBoardControlGB"), K::Caption},
            {QStringLiteral("ShowDayTimeRB"), K::Caption},
            {QStringLiteral("AddressCB"), K::ComboBox},
            {QStringLiteral("ShowResultRB"), K::Caption},
            {QStringLiteral("EventCB"), K::ComboBox},
            {QStringLiteral("HeatCB"), K::ComboBox},
            {QStringLiteral("SendDataB"), K::Caption},
            {QStringLiteral("ClearLumarRB"), K::Caption},
            {QStringLiteral("SendTextRB"), K::Caption},
            {QStringLiteral("NumberME"), K::Edit, 0, true},
            {QStringLiteral("TimeME"), K::Edit, 0, true},
            {QStringLiteral("FixTextCB"), K::ComboBox},
            {QStringLiteral("ShowDPCB"), K::Caption},
            {QStringLiteral("OnlyFirst3CB"), K::Caption},
        },
    };
    return section;
}

int LoadLanguageCodeLumarControl(QWidget* Form, std::span<QString> Messages, const QString& FileName)
{
    return LoadSection(Form, Messages, FileName, LumarControlSection());
}

} // namespace language
