// The lane boards' menu item and team points, and the Ostrab day-time board.
#include "shell/Unit1.h"

#include "boards/LaneBoards.h"
#include "timing/ConsoleLinkController.h"

#include <QAction>
#include <QSpinBox>

void TForm1::ConnectBoardControls()
{
    connect(Deactivatedisplayboard1, &QAction::triggered, this,
            [this] { Deactivatedisplayboard1Click(Deactivatedisplayboard1); });
    for (QSpinBox* points : {TeamPointsHomeUD, TeamPointsGuestUD})
        connect(points, &QSpinBox::valueChanged, this, [this, points] { TeamPointsUDChanged(points); });
}

// The item is checked while the operator keeps the board output off.
void TForm1::Deactivatedisplayboard1Click(QObject*)
{
    const bool off = Deactivatedisplayboard1->isChecked();
    IntermissionControl1->setEnabled(!off);
    LaneBoards->SwitchOutput(!off);
    if (off)
        ClearDisplayBoards();
}

void TForm1::TeamPointsUDChanged(QObject*)
{
    LaneBoards->SendTeamPoints(TeamPointsHomeUD->value(), TeamPointsGuestUD->value());
}

void TForm1::SendTimeDateToOstrab(TTimeValue DayTime)
{
    Link().SendTimeDateToOstrab(DayTime);
}
