/*
 * Builds the form for one competitor row, keeps its gender and nation lists in step with the
 * table, and works out the age from the birthday. A list choice goes into the table as a code, and
 * the table's change notice brings it back through DataSource1DataChange, which sets the list
 * entry. The same notice remembers the last known gender and nation in LastGender and LastNation
 * and writes them into a new row. NationADOTable has to be open for this, since a nation counts as
 * known when it is found there.
 */
#include "database/ui/EditCompetitorsUnit.h"

#include "language/EditorSections.h"
#include "platform/ClockService.h"
#include "platform/FieldText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TEditCompetitors* EditCompetitors = nullptr;

namespace {

// The gender codes in the order of the list's entries.
const QStringList CompetitorGenderCodes { QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("N"), QStringLiteral("U") };

} // namespace

TEditCompetitors::TEditCompetitors(QWidget* parent)
    : TDataEditor(QStringLiteral("EditCompetitors"), QStringLiteral("Edit competitors"), parent)
{
    setStatusTip(QStringLiteral("Edit competitor data"));
    addTable(ADOTable1, QStringLiteral("Competitors"));
    addTable(NationADOTable, QStringLiteral("Nation"));
    NationDataSource.setDataSet(&NationADOTable);

    auto* grid = new QGridLayout;
    int r = 0;
    row(grid, r++, label("IDL", "ID", "ID of this competitor; can't be changed"), text("IDLabel", "ID"));
    // The ID row is built like the others and then hidden, so the widgets stay reachable by object
    // name without being shown.
    findChild<QWidget*>("IDL")->hide();
    findChild<QWidget*>("IDLabel")->hide();
    platform::TDBEdit* lenexId = edit("EditLENEX_ID", "LENEX_ID", "Lenex ID of this competitor; user must not change");
    lenexId->setReadOnly(true);
    lenexId->setEnabled(false);
    lenexId->setFocusPolicy(Qt::NoFocus);
    row(grid, r++, label("LENEX_IDL", "LENEX ID"), lenexId);
    row(grid, r++, label("FirstNameL", "First name"), edit("EditFirstName", "FirstName"));
    row(grid, r++, label("MiddleNameL", "Middle name"), edit("EditMiddleName", "MiddleName"));
    row(grid, r++, label("NamePrefixL", "Name prefix"), edit("EditNamePrefix", "NamePrefix"));
    row(grid, r++, label("LastNameL", "Last name"), edit("EditLastName", "LastName"));
    EditBirthday = edit("EditBirthday", "Birthday");
    row(grid, r++, label("BirthdayL", "Birthday"), EditBirthday);
    auto* age = new QHBoxLayout;
    age->addWidget(label("AgeLText", "Age:"));
    AgeL = label("AgeL", "???");
    age->addWidget(AgeL);
    age->addStretch(1);
    grid->addLayout(age, r++, 1);
    GenderCB = list("GenderCB", { QStringLiteral("male"), QStringLiteral("female"), QStringLiteral("non binary"),
                                  QStringLiteral("unknown") });
    row(grid, r++, label("GenderL", "Gender"), GenderCB);
    NationCB = new platform::TDBLookupComboBox(this);
    NationCB->setObjectName(QStringLiteral("NationCB"));
    NationCB->setDataSet(&ADOTable1);
    NationCB->setDataField(QStringLiteral("Nation"));
    // The nation code is stored in the row, while the list offers code and full name from
    // NationADOTable.
    NationCB->setListSource(&NationADOTable, QStringLiteral("Nation"),
                            { QStringLiteral("Nation"), QStringLiteral("FullName") }, QStringLiteral("FullName"));
    NationCB->setToolTip(QStringLiteral("Nation of the competitor; Delete empties it"));
    row(grid, r++, label("NationL", "Nation"), NationCB);
    row(grid, r++, label("LicenseL", "License"), edit("EditLicense", "License"));
    row(grid, r++, label("TrainerL", "Trainer"), edit("EditTrainer", "Trainer"));
    row(grid, r++, label("ClubL", "Club"), edit("EditClub", "Club"));
    row(grid, r++, label("PassportNrL", "Passport No"), edit("EditPassportNr", "PassportNr"));
    row(grid, r++, label("HandicapIDL", "Handicap ID"), edit("EditHandicapID", "HandicapID"));
    BOK->setToolTip(QStringLiteral("Apply changes and activate this competitor for the choosen lane"));
    BOK->setStatusTip(BOK->toolTip());
    BCancel->setToolTip(QStringLiteral("Abort edit"));
    BCancel->setStatusTip(BCancel->toolTip());
    finishLayout(grid);

    // The activated signal comes from a user's choice and not from setCurrentIndex, so
    // DataSource1DataChange can set the entry without writing to the table again.
    connect(GenderCB, &QComboBox::activated, this, &TEditCompetitors::GenderCBChange);
    connect(EditBirthday, &QLineEdit::textChanged, this, &TEditCompetitors::EditBirthdayChange);
    connect(EditBirthday, &QLineEdit::editingFinished, this, &TEditCompetitors::EditBirthdayChange);
}

const language::Section& TEditCompetitors::Section() const
{
    return language::EditCompetitorsSection();
}

void TEditCompetitors::CreateExtras()
{
    // Puts the remembered values back to their defaults, so the first new row does not inherit
    // from an earlier use.
    LastNation = QStringLiteral("AUT");
    LastGender = QStringLiteral("M");
}

// Looks the code up row by row with an exact, case-sensitive comparison. A null or empty code
// gives false, and so does a closed nation table, so nothing is then remembered or filled in.
bool TEditCompetitors::IsKnownNation(const QVariant& code) const
{
    if (code.isNull() || code.toString().isEmpty() || !NationADOTable.isActive())
        return false;
    const platform::RowSet& nations = NationADOTable.rows();
    const int column = nations.fieldIndex(QStringLiteral("Nation"));
    for (int i = 0; i < nations.rowCount(); ++i) {
        if (nations.value(i, column).asString() == code.toString())
            return true;
    }
    return false;
}

void TEditCompetitors::DataSource1DataChange(const QString& field)
{
    if (!ADOTable1.isActive())
        return;
    const bool inserting = ADOTable1.state() == platform::DataSetState::Insert;
    const bool hasRow = inserting || !ADOTable1.isEmpty();
    // An empty field name is handled as a change of the whole row. In Edit state the gender list
    // is left alone, because the user's own choice already shows there.
    if (ADOTable1.state() != platform::DataSetState::Edit && (field.isEmpty() || field == QLatin1String("Gender"))) {
        const QString gender = hasRow ? ADOTable1.field(QStringLiteral("Gender")).asString() : QString();
        if (CompetitorGenderCodes.indexOf(gender) >= 0 && gender != QLatin1String("U"))
            LastGender = gender;
        else if (inserting)
            ADOTable1.setField(QStringLiteral("Gender"), LastGender);
        // The field is read again because the branch above may just have filled it.
        const QString shown = hasRow ? ADOTable1.field(QStringLiteral("Gender")).asString() : QString();
        const int entry = static_cast<int>(CompetitorGenderCodes.indexOf(shown));
        // A code outside the four, or no row, gives -1 from the search and so entry 3, "unknown".
        GenderCB->setCurrentIndex(entry < 0 ? 3 : entry);
    }
    if (!hasRow || !(field.isEmpty() || field == QLatin1String("Nation")))
        return;
    // The nation is filled in on a whole-row notice and not on one for the Nation field itself;
    // otherwise a nation emptied with Delete in a new row would come straight back.
    const QVariant nation = ADOTable1.field(QStringLiteral("Nation")).variant();
    if (IsKnownNation(nation))
        LastNation = nation;
    else if (inserting && field.isEmpty() && IsKnownNation(LastNation))
        ADOTable1.setField(QStringLiteral("Nation"), LastNation);
}

void TEditCompetitors::GenderCBChange(int index)
{
    if (index < 0 || index >= CompetitorGenderCodes.size() || !ADOTable1.isActive())
        return;
    // The table must be in an editing state before a field is set.
    ADOTable1.edit();
    ADOTable1.setField(QStringLiteral("Gender"), CompetitorGenderCodes.at(index));
}

void TEditCompetitors::EditBirthdayChange()
{
    // Text also changes while rows load into a hidden form; no age is worked out then.
    if (!isVisible() || !ADOTable1.isActive())
        return;
    QDate birthday;
    try {
        birthday = platform::fieldValueOfText(EditBirthday->text(), platform::FieldKind::Date).toDate();
    } catch (const std::exception&) {
        // Half-typed text cannot be read as a date, so the age falls back to the stored birthday
        // until the text is complete.
        birthday = ADOTable1.field(QStringLiteral("Birthday")).asDate();
    }
    if (!birthday.isValid()) {
        AgeL->setText(QStringLiteral("???"));
        return;
    }
    const QDate today = platform::clockService().now().date();
    // Whole years come from dividing by the average year length and cutting off the fraction: from
    // 1 January 2000 to 1 January 2010 are 3653 days, 3653 / 365.25 is 10.001, shown as 10.
    AgeL->setText(QString::number(static_cast<int>(birthday.daysTo(today) / 365.25)));
}

bool TEditCompetitors::FormShortCut(int key, Qt::KeyboardModifiers modifiers)
{
    // Delete is taken over while the nation list has the focus and stores null there. Returning
    // true marks the key as used; other keys go to the base editor.
    if (key == Qt::Key_Delete && NationCB->hasFocus() && ADOTable1.isActive()) {
        ADOTable1.edit();
        ADOTable1.setField(QStringLiteral("Nation"), QVariant());
        return true;
    }
    return TDataEditor::FormShortCut(key, modifiers);
}
