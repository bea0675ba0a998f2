/*
 * Supplies the control tables for four data editors and a loader for each of them. A loader takes
 * the table from its section function and passes it to LoadSection together with the form and the
 * file name; the int that comes back goes to the caller as it is. The tables are function-local
 * constants built on first use, so the loaders need no set-up and no order of calls. Of the four,
 * the times editor alone takes messages from its caller.
 */
#include "language/EditorSections.h"

// The sections of the competitor, relay-team, times and record-list editors.
namespace language {

// The kind of an entry cannot be read off the control's name: AgeL and AgeLText are Caption, but
// IDLabel is HintOnly like the edit fields. Check the kind of a similar entry before adding a new
// one.
const Section& EditCompetitorsSection()
{
    using K = ControlKind;
    // GenderCB spells out the values after the kind (4, false, -1). The shorter entries leave
    // these members to the defaults of the entry type, so a change of those defaults reaches them
    // but not GenderCB.
    static const Section section{
        806,
        861,
        0,
        {
            {QStringLiteral("IDL"), K::Caption},
            {QStringLiteral("LENEX_IDL"), K::Caption},
            {QStringLiteral("FirstNameL"), K::Caption},
            {QStringLiteral("MiddleNameL"), K::Caption},
            {QStringLiteral("NamePrefixL"), K::Caption},
            {QStringLiteral("LastNameL"), K::Caption},
            {QStringLiteral("GenderL"), K::Caption},
            {QStringLiteral("NationL"), K::Caption},
            {QStringLiteral("BirthdayL"), K::Caption},
            {QStringLiteral("LicenseL"), K::Caption},
            {QStringLiteral("TrainerL"), K::Caption},
            {QStringLiteral("ClubL"), K::Caption},
            {QStringLiteral("PassportNrL"), K::Caption},
            {QStringLiteral("HandicapIDL"), K::Caption},
            {QStringLiteral("IDLabel"), K::HintOnly},
            {QStringLiteral("AgeLText"), K::Caption},
            {QStringLiteral("AgeL"), K::Caption},
            {QStringLiteral("DBNavigator"), K::HintOnly},
            {QStringLiteral("EditLENEX_ID"), K::HintOnly},
            {QStringLiteral("EditFirstName"), K::HintOnly},
            {QStringLiteral("EditMiddleName"), K::HintOnly},
            {QStringLiteral("EditNamePrefix"), K::HintOnly},
            {QStringLiteral("EditLastName"), K::HintOnly},
            {QStringLiteral("EditBirthday"), K::HintOnly},
            {QStringLiteral("EditLicense"), K::HintOnly},
            {QStringLiteral("EditTrainer"), K::HintOnly},
            {QStringLiteral("EditClub"), K::HintOnly},
            {QStringLiteral("EditPassportNr"), K::HintOnly},
            {QStringLiteral("EditHandicapID"), K::HintOnly},
            {QStringLiteral("BOK"), K::Caption},
            {QStringLiteral("BCancel"), K::Caption},
            {QStringLiteral("GenderCB"), K::ComboBox, 4, false, -1},
        },
    };
    return section;
}

// Several captions here start with "Edit" just like the fields they belong to: EditAgeMinL is the
// Caption, EditAgeMin the HintOnly entry. The final L is the sole difference, so losing it would
// name the other control and list it twice.
const Section& EditRelayTeamSection()
{
    using K = ControlKind;
    // MemberListDBGrid carries a 3 after its kind. The bounds 1286 and 1330 share no number with
    // the other sections of this file, the nearest being 861 below and 1369 above.
    static const Section section{
        1286,
        1330,
        0,
        {
            {QStringLiteral("IDL"), K::Caption},
            {QStringLiteral("TeamNameL"), K::Caption},
            {QStringLiteral("TeamNumberL"), K::Caption},
            {QStringLiteral("IDLabel"), K::HintOnly},
            {QStringLiteral("EditAgeMinL"), K::Caption},
            {QStringLiteral("EditAgeMaxL"), K::Caption},
            {QStringLiteral("EditAgeTotalMinL"), K::Caption},
            {QStringLiteral("EditAgeTotalMaxL"), K::Caption},
            {QStringLiteral("GenderL"), K::Caption},
            {QStringLiteral("EditRelaySetL"), K::Caption},
            {QStringLiteral("DBNavigator"), K::HintOnly},
            {QStringLiteral("EditTeamName"), K::HintOnly},
            {QStringLiteral("EditTeamNumber"), K::HintOnly},
            {QStringLiteral("BCancel"), K::Caption},
            {QStringLiteral("BOK"), K::Caption},
            {QStringLiteral("EditAgeMin"), K::HintOnly},
            {QStringLiteral("EditAgeMax"), K::HintOnly},
            {QStringLiteral("EditAgeTotalMin"), K::HintOnly},
            {QStringLiteral("EditAgeTotalMax"), K::HintOnly},
            {QStringLiteral("MemberListDBGrid"), K::DBGrid, 3},
            {QStringLiteral("AddCompB"), K::Caption},
            {QStringLiteral("DeleteCompB"), K::Caption},
            {QStringLiteral("GenderCB"), K::ComboBox, 4, false, -1},
        },
    };
    return section;
}

// The most varied table of this file, with list view, edit, combo box and menu entries beside
// captions and hints. TimeME and TouchesE are Edit entries, whereas the similar TimeFromME and
// TimeToME are HintOnly.
const Section& EditTimesSection()
{
    using K = ControlKind;
    // Values after the kind go by position. TimeME and TouchesE therefore write a 0 that merely
    // leads up to the true behind it; without the 0, the true would land in the place of the
    // number. SourceCB (5, true, 0) and ValidCB (2, true, 0) differ from the other combo boxes of
    // this file, which give false and -1.
    static const Section section{
        1369,
        1444,
        15,
        {
            {QStringLiteral("EditTimesL"), K::Caption},
            {QStringLiteral("LaneL"), K::Caption},
            {QStringLiteral("TimeL"), K::Caption},
            {QStringLiteral("TouchesL"), K::Caption},
            {QStringLiteral("BOK"), K::Caption},
            {QStringLiteral("TimesListView"), K::ListView, 4},
            {QStringLiteral("TimeValidCB"), K::Caption},
            {QStringLiteral("FilterTimesGB"), K::Caption},
            {QStringLiteral("FilterTimeFromL"), K::Caption},
            {QStringLiteral("FilterTimeToL"), K::Caption},
            {QStringLiteral("TimeValueCB"), K::Caption},
            {QStringLiteral("TimeFromME"), K::HintOnly},
            {QStringLiteral("TimeToME"), K::HintOnly},
            {QStringLiteral("FilterSourceCB"), K::Caption},
            {QStringLiteral("SourceCB"), K::ComboBox, 5, true, 0},
            {QStringLiteral("ValidCB"), K::ComboBox, 2, true, 0},
            {QStringLiteral("FilterValidityCB"), K::Caption},
            {QStringLiteral("FilterLastRelayCB"), K::Caption},
            {QStringLiteral("OrderASCCB"), K::Caption},
            {QStringLiteral("ShowInversCB"), K::Caption},
            {QStringLiteral("ShowOtherStartsCB"), K::Caption},
            {QStringLiteral("TimeME"), K::Edit, 0, true},
            {QStringLiteral("UpdateB"), K::Caption},
            {QStringLiteral("TouchesUD"), K::HintOnly},
            {QStringLiteral("TouchesE"), K::Edit, 0, true},
            {QStringLiteral("NewTimePopup"), K::Menu},
        },
    };
    return section;
}

// The three record type boxes give 0 as their number, unlike GenderCB with 4 in the competitor and
// relay-team tables, and EditRecordsDBGrid gives 1.
const Section& EditRecordListsFormSection()
{
    using K = ControlKind;
    static const Section section{
        1782,
        1800,
        0,
        {
            {QStringLiteral("RecordType0L"), K::Caption},
            {QStringLiteral("RecordType1L"), K::Caption},
            {QStringLiteral("RecordType2L"), K::Caption},
            {QStringLiteral("EditRecordsGB"), K::Caption},
            {QStringLiteral("EditRecordsDBGrid"), K::DBGrid, 1},
            {QStringLiteral("BCancel"), K::Caption},
            {QStringLiteral("BOK"), K::Caption},
            {QStringLiteral("RecordType0CB"), K::ComboBox, 0, false, -1},
            {QStringLiteral("RecordType1CB"), K::ComboBox, 0, false, -1},
            {QStringLiteral("RecordType2CB"), K::ComboBox, 0, false, -1},
        },
    };
    return section;
}

// The braces make an empty std::span: this form has no messages to hand over, in line with the 0
// as third number of its section.
int LoadLanguageCodeEditCompetitors(QWidget* Form, const QString& FileName)
{
    return LoadSection(Form, {}, FileName, EditCompetitorsSection());
}

int LoadLanguageCodeEditRelayTeam(QWidget* Form, const QString& FileName)
{
    return LoadSection(Form, {}, FileName, EditRelayTeamSection());
}

// Messages is a view of strings that belong to the caller, so they must live until the call
// returns. They are not const, which lets LoadSection write to them. The section has 15 as its
// third number, where the three sections loaded without messages have 0.
int LoadLanguageCodeEditTimes(QWidget* Form, std::span<QString> Messages, const QString& FileName)
{
    return LoadSection(Form, Messages, FileName, EditTimesSection());
}

int LoadLanguageCodeEditRecordListsForm(QWidget* Form, const QString& FileName)
{
    return LoadSection(Form, {}, FileName, EditRecordListsFormSection());
}

} // namespace language
