/*
 * Edits the age groups that belong to one event, on top of the shared editor dialog. The edits and
 * texts are bound to their fields, but the three combo boxes are bridged by hand: a data change
 * turns the stored codes into list positions, and a pick turns the position back into a code in
 * the pending row. That row is then posted or dropped by the base class.
 */
#include "database/ui/EditAgeGroupUnit.h"

#include "database/CodeVocabularies.h"
#include "language/EditorSections.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

TEditAgeGroup* EditAgeGroup = nullptr;

TEditAgeGroup::TEditAgeGroup(QWidget* parent)
    : TDataEditor(QStringLiteral("EditAgeGroup"), QStringLiteral("Edit age group"), parent)
{
    addTable(EventADOTable, QStringLiteral("Event"));
    addTable(ADOTable1, QStringLiteral("AgeGroup"));
    EventDataSource.setDataSet(&EventADOTable);
    // Ties the rows to the current event: with the event table on ID 7, the age groups are those
    // whose EventID is 7.
    ADOTable1.setMaster(&EventADOTable, QStringLiteral("ID"), QStringLiteral("EventID"));

    auto* grid = new QGridLayout;
    int r = 0;
    row(grid, r++, label("IDL", "ID:"), text("IDLabel", "ID"));
    findChild<QWidget*>("IDL")->hide();
    findChild<QWidget*>("IDLabel")->hide();
    row(grid, r++, label("Lenex_IDL", "Lenex ID:"), text("Lenex_IDDL", "Lenex_ID"));
    row(grid, r++, label("AgeGroupNameL", "Age group name:"), edit("EditAgeGroupName", "AgeGroupName"));
    GenderCB = list("GenderCB", AgeGroupGenderCode.texts());
    row(grid, r++, label("GenderL", "Gender:"), GenderCB);
    row(grid, r++, label("AgeMinL", "Age min:"),
        edit("EditAgeMin", "AgeMin", "The lower bound of the age range. -1 means no lower bound."), true);
    row(grid, r++, label("AgeMaxL", "Age max:"),
        edit("EditAgeMax", "AgeMax", "The upper bound of the age range. -1 means no upper bound."), true);
    CalculateCB = list("CalculateCB", AgeCalculateCode.texts(),
                       "SINGLE: This is the default value. The age of each relay swimmer has to be within the given "
                       "range. TOTAL: The total age of all swimmers has to be within the given range.");
    row(grid, r++, label("CalculateL", "Calculate:"), CalculateCB, true);
    TypeCB = list("TypeCB", AgeGroupTypeCode.texts());
    row(grid, r++, label("TypeL", "Type:"), TypeCB, true);
    finishLayout(grid);

    // The activated signal comes only from the operator's pick, not from setCurrentIndex. Showing
    // another row therefore does not write to it or start an edit.
    connect(GenderCB, &QComboBox::activated, this, &TEditAgeGroup::GenderCBChange);
    connect(CalculateCB, &QComboBox::activated, this, &TEditAgeGroup::CalculateCBChange);
    connect(TypeCB, &QComboBox::activated, this, &TEditAgeGroup::TypeCBChange);
}

const language::Section& TEditAgeGroup::Section() const
{
    return language::EditAgeGroupSection();
}

void TEditAgeGroup::DataSource1DataChange(const QString&)
{
    ApplyDeleteRule();
    // During an edit the lists keep what the operator picked. The delete rule stands above this
    // return, so it is applied in that state too.
    if (!ADOTable1.isActive() || ADOTable1.state() == platform::DataSetState::Edit)
        return;
    // A row being inserted counts even while the table is empty; without a row, each list is
    // looked up with an empty value.
    const bool hasRow = !ADOTable1.isEmpty() || ADOTable1.state() == platform::DataSetState::Insert;
    const auto stored = [&](const char* column) {
        return hasRow ? ADOTable1.field(QString::fromLatin1(column)).variant() : QVariant();
    };
    GenderCB->setCurrentIndex(AgeGroupGenderCode.entryOf(stored("Gender")));
    CalculateCB->setCurrentIndex(AgeCalculateCode.entryOf(stored("Calculate")));
    TypeCB->setCurrentIndex(AgeGroupTypeCode.entryOf(stored("Type")));
}

void TEditAgeGroup::GenderCBChange(int index)
{
    // The edit has to start before the field is set, and it also leaves the row in the state that
    // BOKClick looks for when it decides to post. The other two lists follow the same order.
    ADOTable1.edit();
    ADOTable1.setField("Gender", AgeGroupGenderCode.codeOf(index));
}

void TEditAgeGroup::CalculateCBChange(int index)
{
    ADOTable1.edit();
    ADOTable1.setField("Calculate", AgeCalculateCode.codeOf(index));
}

void TEditAgeGroup::TypeCBChange(int index)
{
    ADOTable1.edit();
    ADOTable1.setField("Type", AgeGroupTypeCode.codeOf(index));
}
