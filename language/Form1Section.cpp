#include "language/LanguageLoaders.h"

#include "foundations/MainTexts.h"

namespace language {

const Section& Form1Section()
{
    using K = ControlKind;
    // With 210 messages and two window lines in front, the rows other than the five menus take 73
    // lines: 44 for captions, 7 for the status bar, 4 for combo boxes, 4 for edits, 2 for bare
    // hints and 12 for file dialogs. That leaves 413 - 212 - 73 = 128 lines, so the menus together
    // must hold 64 actions, separators not counted.
    static const Section section{
        0,
        412,
        TMainTexts::Count,
        {
            {QStringLiteral("RunTimeL"), K::Caption},
            {QStringLiteral("HeatL"), K::Caption},
            {QStringLiteral("NumTouchesL"), K::Caption},
            {QStringLiteral("TouchesL"), K::Caption},
            {QStringLiteral("AmountDistanceL"), K::Caption},
            {QStringLiteral("DistanceL"), K::Caption},
            {QStringLiteral("PMeetButton"), K::Caption},
            {QStringLiteral("NMeetButton"), K::Caption},
            {QStringLiteral("PSessionButton"), K::Caption},
            {QStringLiteral("NSessionButton"), K::Caption},
            {QStringLiteral("PEventButton"), K::Caption},
            {QStringLiteral("NEventButton"), K::Caption},
            {QStringLiteral("PHeatButton"), K::Caption},
            {QStringLiteral("NHeatButton"), K::Caption},
            {QStringLiteral("OfLabel"), K::Caption},
            {QStringLiteral("CntHeatL"), K::Caption},
            {QStringLiteral("TeamPointsHomeL"), K::Caption},
            {QStringLiteral("TeamPointsGuestL"), K::Caption},
            {QStringLiteral("RecordL"), K::Caption},
            {QStringLiteral("StatusBar1"), K::StatusBar, 5},
            {QStringLiteral("FalseStartB"), K::Caption},
            {QStringLiteral("EndHeatB"), K::Caption},
            {QStringLiteral("ManualStartB"), K::Caption},
            {QStringLiteral("EventComboBox"), K::ComboBox},
            {QStringLiteral("SessionComboBox"), K::ComboBox},
            {QStringLiteral("MeetComboBox"), K::ComboBox},
            {QStringLiteral("HeatComboBox"), K::ComboBox},
            {QStringLiteral("TeamPointsHomeE"), K::Edit, 0, true},
            {QStringLiteral("TeamPointsHomeUD"), K::HintOnly},
            {QStringLiteral("TeamPointsGuestE"), K::Edit, 0, true},
            {QStringLiteral("TeamPointsGuestUD"), K::HintOnly},
            {QStringLiteral("MainMenu1"), K::Menu},
            {QStringLiteral("OpenDatabaseDialog"), K::FileDialog},
            {QStringLiteral("OpenFirmwareDialog"), K::FileDialog},
            {QStringLiteral("SaveDatabaseDialog"), K::FileDialog},
            {QStringLiteral("MeetPopup"), K::Menu},
            {QStringLiteral("SessionPopup"), K::Menu},
            {QStringLiteral("EventPopupPopup"), K::Menu},
            {QStringLiteral("HeatPopup"), K::Menu},
            {QStringLiteral("OpenLanguageDlg"), K::FileDialog},
            {QStringLiteral("ImportLenexDialog"), K::FileDialog},
            {QStringLiteral("OpenHytekRecFile"), K::FileDialog},
        },
    };
    return section;
}

int LoadLanguageCodeForm1(QWidget* Form, TMainTexts* Messages, const QString& FileName)
{
    // With a null Messages the span stays empty; ApplySection still steps over the message lines,
    // so the controls get the right ones.
    std::span<QString> messages;
    if (Messages)
        messages = Messages->entries();
    return LoadSection(Form, messages, FileName, Form1Section());
}

} // namespace language
