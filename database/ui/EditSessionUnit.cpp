/*
 * Builds the form for the sessions of one meet and keeps its two combo boxes in step with the
 * current row. The constructor links Sessions to Meet through MeetID and lays out the fields.
 * DataSource1DataChange turns the row's codes into combo entries, and the two change handlers
 * write a picked entry back as a code. A started insert is cancelled and left to the editor host,
 * which creates the session itself.
 */
#include "database/ui/EditSessionUnit.h"

#include "database/CodeVocabularies.h"
#include "language/EditorSections.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

TEditSession* EditSession = nullptr;

TEditSession::TEditSession(QWidget* parent)
    : TDataEditor(QStringLiteral("EditSession"), QStringLiteral("Edit session"), parent)
{
    addTable(MeetADOTable, QStringLiteral("Meet"));
    addTable(ADOTable1, QStringLiteral("Sessions"));
    MeetDataSource.setDataSet(&MeetADOTable);
    ADOTable1.setMaster(&MeetADOTable, QStringLiteral("ID"), QStringLiteral("MeetID"));

    auto* grid = new QGridLayout;
    int r = 0;
    row(grid, r++, label("IDL", "ID:"), text("IDLabel", "ID"));
    // Both widgets are looked up by object name, so these names must match the ones given in the
    // row above; findChild() returns null for an unknown name.
    findChild<QWidget*>("IDL")->hide();
    findChild<QWidget*>("IDLabel")->hide();
    auto* meetName = new platform::TDBText(this);
    meetName->setObjectName("MeetLabel");
    meetName->setDataSet(&MeetADOTable);
    meetName->setDataField("Name");
    row(grid, r++, label("MeetL", "Meeting:"), meetName);
    CourseCB = list("CourseCB", CourseCode.texts());
    row(grid, r++, label("CourseL", "Course:"), CourseCB);
    row(grid, r++, label("DateL", "Date:"), edit("EditDate", "Date"));
    row(grid, r++, label("DayTimeL", "Daytime:"), edit("EditDayTime", "DayTime"));
    row(grid, r++, label("SessionNameL", "Session name:"), edit("EditSessionName", "SessionName"));
    row(grid, r++, label("SessionNumberL", "Session number:"),
        edit("EditSessionNumber", "SessionNumber", "Continuous number of session; Number must be unique within this meeting"));
    // The row number starts at 0 again because the fields below form a second block beside the
    // first.
    r = 0;
    row(grid, r++, label("OfficalMeetingL", "Official meeting:"), edit("EditOfficalMeeting", "OfficalMeeting"), true, 2);
    row(grid, r++, label("TeamleaderMeetingL", "Team leader meeting:"),
        edit("EditTeamleaderMeeting", "TeamleaderMeeting"), true, 2);
    row(grid, r++, label("WarmUpFromL", "Warm up from:"), edit("EditWarmUpFrom", "WarmUpFrom"), true, 2);
    row(grid, r++, label("WarmUpUntilL", "Warm up until:"), edit("EditWarmUpUntil", "WarmUpUntil"), true, 2);
    row(grid, r++, label("PooNameL", "Pool name:"), edit("EditPooName", "PoolName"), true, 2);
    row(grid, r++, label("LanesMaxL", "Lanes max:"), edit("EditLanesMax", "LanesMax"), true, 2);
    row(grid, r++, label("LanesMinL", "Lanes min:"), edit("EditLanesMin", "LanesMin"), true, 2);
    row(grid, r++, label("WaterTempL", "Water temp:"), edit("EditWaterTemp", "WaterTemp"), true, 2);
    row(grid, r++, label("MaxDepthL", "Max depth:"), edit("EditMaxDepth", "MaxDepth"), true, 2);
    row(grid, r++, label("MinDepthL", "Min depth:"), edit("EditMinDepth", "MinDepth"), true, 2);
    PoolTypeCB = list("PoolTypeCB", PoolTypeCode.texts());
    row(grid, r++, label("PooltypeL", "Pool type:"), PoolTypeCB, true, 2);
    finishLayout(grid);

    // activated() comes from a choice by the user, not from setCurrentIndex(), so showing another
    // row does not write to the table.
    connect(CourseCB, &QComboBox::activated, this, &TEditSession::CourseCBChange);
    connect(PoolTypeCB, &QComboBox::activated, this, &TEditSession::PoolTypeCBChange);
}

const language::Section& TEditSession::Section() const
{
    return language::EditSessionSection();
}

void TEditSession::CreateExtras()
{
    RunningSessionID = 0;
}

void TEditSession::DataSource1DataChange(const QString&)
{
    if (!EditorHost().HeatRunning())
        ApplyDeleteRule();
    if (!ADOTable1.isActive())
        return;
    // A row being inserted counts as a row even while the table is still empty.
    const bool hasRow = !ADOTable1.isEmpty() || ADOTable1.state() == platform::DataSetState::Insert;
    // With RunningSessionID 7, the course is locked on row 7 and free on row 8; with 0 it is free
    // on all rows.
    CourseCB->setEnabled(!hasRow || ADOTable1.field("ID").asInteger() != RunningSessionID || RunningSessionID == 0);
    // While a row is being edited the combo boxes keep the user's choice and are not set from the
    // table.
    if (ADOTable1.state() == platform::DataSetState::Edit)
        return;
    CourseCB->setCurrentIndex(CourseCode.entryOf(hasRow ? ADOTable1.field("Course").variant() : QVariant()));
    PoolTypeCB->setCurrentIndex(PoolTypeCode.entryOf(hasRow ? ADOTable1.field("Pooltype").variant() : QVariant()));
}

void TEditSession::CourseCBChange(int index)
{
    ADOTable1.edit();
    ADOTable1.setField("Course", CourseCode.codeOf(index));
}

void TEditSession::PoolTypeCBChange(int index)
{
    ADOTable1.edit();
    ADOTable1.setField("Pooltype", PoolTypeCode.codeOf(index));
}

void TEditSession::DataSource1StateChange()
{
    if (!InsertStarted())
        return;
    // The blank row must be gone before the host adds its own, which EditLastRow() then opens.
    ADOTable1.cancel();
    EditorHost().InsertNewSession();
    EditLastRow();
}
