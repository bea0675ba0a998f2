/*
 * Builds the heat dialog and adds heats to an event. ADOTable1 is the detail of EventADOTable, so
 * the position line, the delete rule and new heats refer to the event that table stands on. Data
 * changes refresh "x of y", and an insert begun in the table is handed to the host instead.
 * Several heats at once go through the count dialog and SQL, after which the heat table is read
 * again.
 */
#include "database/ui/EditHeatUnit.h"

#include "database/HeatInsertion.h"
#include "database/ui/EditAddHeatsUnit.h"
#include "language/EditorSections.h"
#include "platform/DialogPlacement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TEditHeat* EditHeat = nullptr;

TEditHeat::TEditHeat(QWidget* parent)
    : TDataEditor(QStringLiteral("EditHeat"), QStringLiteral("Edit heat"), parent)
{
    addTable(EventADOTable, QStringLiteral("Event"));
    addTable(ADOTable1, QStringLiteral("Heat"));
    EventDataSource.setDataSet(&EventADOTable);
    // Without this link recordCount would also count the heats of other events, and the position
    // line and the delete rule would be wrong.
    ADOTable1.setMaster(&EventADOTable, QStringLiteral("ID"), QStringLiteral("EventID"));

    auto* position = new QHBoxLayout;
    position->addWidget(label("EditNrL", "Heat"));
    CurrentHeatL = label("CurrentHeatL", "???");
    position->addWidget(CurrentHeatL);
    position->addWidget(label("OfHeatL", "of"));
    MaxHeatL = label("MaxHeatL", "???");
    position->addWidget(MaxHeatL);
    position->addStretch(1);

    auto* grid = new QGridLayout;
    int r = 0;
    grid->addLayout(position, r++, 0, 1, 2);
    row(grid, r++, label("HeatIDL", "ID:"), text("IDLabel", "ID"));
    findChild<QWidget*>("HeatIDL")->hide();
    findChild<QWidget*>("IDLabel")->hide();
    auto* eventName = new platform::TDBText(this);
    eventName->setObjectName("EventLabel");
    eventName->setDataSet(&EventADOTable);
    eventName->setDataField("SwimStyleName");
    row(grid, r++, label("EventL", "Event:"), eventName);
    row(grid, r++, label("HeatNumberL", "Heat number:"),
        edit("HeatNumberEdit", "HeatNumber",
             "The number of the heat. The heat numbers have to be unique within one event, also in a case when you "
             "have A finals in different age groups."));
    row(grid, r++, label("HeatOrderL", "Order:"),
        edit("HeatOrderE", "Order",
             "This value can be used to define the order of the heats within an event if it is not by the heat "
             "number and if there are no start times for the heats."));
    row(grid, r++, label("HeatNameL", "Name:"), edit("HeatNameEdit", "Name"));
    row(grid, r++, label("StarttimeL", "Start time:"), edit("StarttimeEdit", "DayTime"));
    auto* finished = new platform::TDBCheckBox(this);
    finished->setObjectName("FinishedCB");
    finished->setText(QStringLiteral("Checked=finished"));
    finished->setDataSet(&ADOTable1);
    finished->setDataField("Finished");
    finished->setEnabled(false);
    row(grid, r++, label("FinishedL", "Finished:"), finished);
    row(grid, r++, label("FinalL", "Final:"), edit("FinalEdit", "Final", "Type of the final: A, B, C or D"));
    row(grid, r++, label("LenexHeatidL", "Lenex heat ID:"), text("LenexHeatidLabel", "LEN_HeatID"), true);
    AddMoreHeatsB = new QPushButton(QStringLiteral("Add more heats"), this);
    AddMoreHeatsB->setObjectName("AddMoreHeatsB");
    AddMoreHeatsB->setAutoDefault(false);
    grid->addWidget(AddMoreHeatsB, r++, 1, Qt::AlignLeft);
    BOK->setToolTip(QStringLiteral("Apply changes and activate this heat"));
    BCancel->setToolTip(QStringLiteral("Abort edit"));
    finishLayout(grid);

    connect(AddMoreHeatsB, &QPushButton::clicked, this, &TEditHeat::AddMoreHeatsBClick);
}

const language::Section& TEditHeat::Section() const
{
    return language::EditHeatSection();
}

void TEditHeat::DataSource1DataChange(const QString&)
{
    // This is the row position among the event's heats, not HeatNumber: heat number 12 can show as
    // 2 of 5.
    CurrentHeatL->setText(QString::number(ADOTable1.recNo()));
    MaxHeatL->setText(QString::number(ADOTable1.recordCount()));
    // While a heat runs, the delete button keeps the visibility it had. Otherwise it shows from
    // two heats up, so the navigator can't remove an event's last heat.
    if (EditorHost().HeatRunning())
        return;
    DBNavigator->setButtonVisible(platform::TDBNavigator::Delete, ADOTable1.recordCount() > 1);
}

void TEditHeat::DataSource1StateChange()
{
    if (!InsertStarted())
        return;
    // The row begun here is given up because the host creates the heat itself. EditLastRow has to
    // come after that call, as the new heat does not exist before it.
    ADOTable1.cancel();
    EditorHost().InsertNewHeat();
    EditLastRow();
}

void TEditHeat::AddMoreHeatsBClick()
{
    if (!EditAddHeats || !EventADOTable.isActive() || EventADOTable.isEmpty())
        return;
    TUpDown* count = EditAddHeats->AddHeatsUD;
    // The dialog is a global object, so the lower limit is set on each use; with 1, accepting it
    // adds at least one heat.
    count->setMin(1);
    platform::centreOnOwner(*EditAddHeats, this);
    if (EditAddHeats->exec() != QDialog::Accepted)
        return;
    TEditorHost& host = EditorHost();
    TSqlRunner* sql = host.Sql();
    if (!sql)
        return;
    ADOTable1.cancel();
    const int eventId = EventADOTable.field("ID").asInteger();
    // If the highest number is 4 and the operator chose 3, heats 5 to 7 are added.
    const int highest = HighestHeatNumber(*sql, eventId);
    InsertHeats(*sql, eventId, highest + 1, highest + count->position(),
                host.HeatWord());
    // The new rows were written past ADOTable1, so it must be read again before last() can reach
    // them.
    ADOTable1.requery();
    ADOTable1.last();
}
