/*
 * Builds the meeting dialog and keeps its one coded list in step with the table. Most controls are
 * bound to a column of Meet, but the age date type box is not: data changes set its entry from the
 * stored code, and a choice by the operator writes the code back. Nation and Country serve as
 * sources for the two lookup boxes. An insert begun in the table is cancelled and left to the
 * host.
 */
#include "database/ui/EditMeetUnit.h"

#include "database/CodeVocabularies.h"
#include "language/EditorSections.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

TEditMeet* EditMeet = nullptr;

TEditMeet::TEditMeet(QWidget* parent)
    : TDataEditor(QStringLiteral("EditMeet"), QStringLiteral("Edit meeting"), parent)
{
    addTable(ADOTable1, QStringLiteral("Meet"));
    addTable(NationADOTable, QStringLiteral("Nation"));
    addTable(CountryADOTable, QStringLiteral("Country"));

    auto* main = new QGridLayout;
    int r = 0;
    row(main, r++, label("IDL", "ID:"), text("IDLabel", "ID"));
    // The lookup goes by the object names given in the row above, so renaming either widget means
    // changing both places.
    findChild<QWidget*>("IDL")->hide();
    findChild<QWidget*>("IDLabel")->hide();
    row(main, r++, label("EntryDateL", "Entry date:"), edit("EditEntryDate", "EntryDate"));
    row(main, r++, label("NameL", "Name:"), edit("EditName", "Name"));
    row(main, r++, label("OrganizerL", "Organizer:"), edit("EditOrganizer", "Organizer"));
    row(main, r++, label("CityL", "City:"), edit("EditCity", "City"));
    row(main, r++, label("EditStateL", "State:"), edit("EditState", "State"));
    NationDBLookupComboBox = new platform::TDBLookupComboBox(this);
    NationDBLookupComboBox->setObjectName("NationDBLookupComboBox");
    NationDBLookupComboBox->setDataSet(&ADOTable1);
    NationDBLookupComboBox->setDataField("Nation");
    NationDBLookupComboBox->setListSource(&NationADOTable, "Nation", {"Nation", "FullName"}, "FullName");
    row(main, r++, label("NationL", "Nation:"), NationDBLookupComboBox);
    row(main, r++, label("AltitudeL", "Altitude:"), edit("EditAltitude", "Altitude"), true);
    row(main, r++, label("TimingNameL", "Timing name:"), edit("EditTimingName", "TimingName"));
    row(main, r++, label("DeadlineL", "Deadline:"), edit("EditDeadline", "Deadline"), true);
    row(main, r++, label("MaxEntriesL", "Max entries:"), edit("EditMaxEntries", "MaxEntries"), true);
    AgeDateTypeCB = list("AgeDateTypeCB", AgeDateTypeCode.texts());
    row(main, r++, label("AgeDateTypeL", "Age date type:"), AgeDateTypeCB, true);
    row(main, r++, label("AgeDateValueL", "Age date value:"), edit("EditAgeDateValue", "AgeDateValue"), true);
    row(main, r++, label("NumberL", "Sanction number:"), edit("EditNumber", "Number"), true);
    row(main, r++, label("PointTableNameL", "Point table name:"), edit("EditPointTableName", "PointTableName"), true);
    row(main, r++, label("PointTableVersionL", "Point table version:"),
        edit("EditPointTableVersion", "PointTableVersion"), true);
    row(main, r++, label("PromoterL", "Promoter:"), edit("EditPromoter", "Promoter"), true);
    // After the last increment r is one past the final row, so an empty row takes the spare height
    // and the fields stay together at the top.
    main->setRowStretch(r, 1);

    ContactDataGB = new QGroupBox(QStringLiteral("Contact data:"), this);
    ContactDataGB->setObjectName("ContactDataGB");
    auto* contact = new QGridLayout(ContactDataGB);
    r = 0;
    // One column name yields the names of both widgets: "ContactCity" gives the label
    // "ContactCityL" and the edit "EditContactCity", bound to column ContactCity. The row counter
    // is captured by reference, so the country row added by hand below falls between State and
    // Phone.
    const auto contactRow = [&](const char* column, const char* caption) {
        const QString name = QString::fromLatin1(column);
        QLabel* caption_ = label(name + "L", QString::fromLatin1(caption));
        // The label helper is a member of the dialog and is not told about the group box, so the
        // widget is moved into the box whose layout will hold it.
        caption_->setParent(ContactDataGB);
        platform::TDBEdit* control = edit("Edit" + name, name);
        control->setParent(ContactDataGB);
        row(contact, r++, caption_, control);
    };
    contactRow("ContactName", "Name:");
    contactRow("ContactStreet", "Street:");
    contactRow("ContactStreet2", "Street 2:");
    contactRow("ContactCity", "City:");
    contactRow("ContactZip", "Zip:");
    contactRow("ContactState", "State:");
    CountryDBLookupComboBox = new platform::TDBLookupComboBox(ContactDataGB);
    CountryDBLookupComboBox->setObjectName("CountryDBLookupComboBox");
    CountryDBLookupComboBox->setDataSet(&ADOTable1);
    CountryDBLookupComboBox->setDataField("ContactCountry");
    CountryDBLookupComboBox->setListSource(&CountryADOTable, "Abb", {"Abb", "Name"}, "Abb");
    QLabel* countryLabel = label("ContactCountryL", "Country:");
    countryLabel->setParent(ContactDataGB);
    row(contact, r++, countryLabel, CountryDBLookupComboBox);
    contactRow("ContactPhone", "Phone:");
    contactRow("ContactMobile", "Mobile:");
    contactRow("ContactFax", "Fax:");
    contactRow("ContactEmail", "e-mail:");
    contactRow("ContactInternet", "Internet:");
    contact->setRowStretch(r, 1);

    auto* fields = new QHBoxLayout;
    fields->addLayout(main, 1);
    fields->addWidget(ContactDataGB, 1);
    finishLayout(fields);

    // The activated signal comes only from a choice by the operator, so setting the entry from
    // code in DataSource1DataChange does not write to the table.
    connect(AgeDateTypeCB, &QComboBox::activated, this, &TEditMeet::AgeDateTypeCBChange);
}

const language::Section& TEditMeet::Section() const
{
    return language::EditMeetSection();
}

// The delete rule is applied first, so it also runs while a row is being edited or the table is
// closed. The list is then left alone during an edit, which keeps the operator's choice in place.
// An empty table passes a null value to entryOf.
void TEditMeet::DataSource1DataChange(const QString&)
{
    ApplyDeleteRule();
    if (ADOTable1.state() == platform::DataSetState::Edit || !ADOTable1.isActive())
        return;
    AgeDateTypeCB->setCurrentIndex(AgeDateTypeCode.entryOf(ADOTable1.isEmpty() ? QVariant()
                                                           : ADOTable1.field("AgeDateType").variant()));
}

void TEditMeet::AgeDateTypeCBChange(int index)
{
    // The row has to be in edit mode before a field is set; the table then holds the code that
    // belongs to the entry, not its text.
    ADOTable1.edit();
    ADOTable1.setField("AgeDateType", AgeDateTypeCode.codeOf(index));
}

void TEditMeet::DataSource1StateChange()
{
    if (!InsertStarted())
        return;
    // The begun row is dropped first, then the host adds the meeting, and only then is there a new
    // last row to edit.
    ADOTable1.cancel();
    EditorHost().InsertNewMeet();
    EditLastRow();
}
