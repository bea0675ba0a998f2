/*
 * Holds the constant tables that tell LoadSection which controls the heat, session, event, meet,
 * age-group and add-heats editors have and of what kind they are, with one loader per form. A
 * loader fetches its table, hands it on with the form and the file name, and returns LoadSection's
 * result unchanged. The tables are built on first use and do not change afterwards, so the loaders
 * share no changing state and can be called in any order. The event loader also passes on messages
 * from its caller; the other five pass an empty span.
 */
#include "language/EditorSections.h"

namespace language {

// Entries here consist of a name and a kind; the remaining members keep the defaults of the entry
// type. The ending of a name does not settle the kind: HeatIDL and EventL are Caption, while
// IDLabel, EventLabel and LenexHeatidLabel are HintOnly, like the input fields.
const Section& EditHeatSection()
{
    using K = ControlKind;
    // The first two numbers of the first five sections in this file follow on from one another
    // without a gap: 862 to 904 here, then 905 to 981, 982 to 1147, 1148 to 1246 and 1247 to 1285.
    // Moving one bound alone makes two neighbours overlap or opens a gap between them, so look at
    // the next section as well.
    static const Section section{
        862,
        904,
        0,
        {
            {QStringLiteral("HeatIDL"), K::Caption},
            {QStringLiteral("EventL"), K::Caption},
            {QStringLiteral("HeatNumberL"), K::Caption},
            {QStringLiteral("StarttimeL"), K::Caption},
            {QStringLiteral("FinishedL"), K::Caption},
            {QStringLiteral("IDLabel"), K::HintOnly},
            {QStringLiteral("EditNrL"), K::Caption},
            {QStringLiteral("MaxHeatL"), K::Caption},
            {QStringLiteral("OfHeatL"), K::Caption},
            {QStringLiteral("CurrentHeatL"), K::Caption},
            {QStringLiteral("EventLabel"), K::HintOnly},
            {QStringLiteral("LenexHeatidL"), K::Caption},
            {QStringLiteral("HeatNameL"), K::Caption},
            {QStringLiteral("HeatOrderL"), K::Caption},
            {QStringLiteral("FinalL"), K::Caption},
            {QStringLiteral("DBNavigator"), K::HintOnly},
            {QStringLiteral("HeatNumberEdit"), K::HintOnly},
            {QStringLiteral("StarttimeEdit"), K::HintOnly},
            {QStringLiteral("BCancel"), K::Caption},
            {QStringLiteral("BOK"), K::Caption},
            {QStringLiteral("LenexHeatidLabel"), K::HintOnly},
            {QStringLiteral("HeatNameEdit"), K::HintOnly},
            {QStringLiteral("HeatOrderE"), K::HintOnly},
            {QStringLiteral("AddMoreHeatsB"), K::Caption},
            {QStringLiteral("FinalEdit"), K::HintOnly},
        },
    };
    // A reference is returned, so the static above is needed: a plain local would be gone by the
    // time the caller reads it.
    return section;
}

// Names need to be distinct within one section but repeat between sections. DayTimeL and
// EditDayTime stand here and in the event table, and IDLabel, DBNavigator, BOK and BCancel in the
// heat table too. A control renamed on one form is therefore changed in the table of that form
// alone, not by a search over the whole file.
const Section& EditSessionSection()
{
    using K = ControlKind;
    // CourseCB and PoolTypeCB carry a number of their own, 12 and 4. It belongs to the single
    // entry, so a further combo box needs its own value and cannot rely on its neighbours.
    static const Section section{
        905,
        981,
        0,
        {
            {QStringLiteral("IDL"), K::Caption},
            {QStringLiteral("MeetL"), K::Caption},
            {QStringLiteral("CourseL"), K::Caption},
            {QStringLiteral("DateL"), K::Caption},
            {QStringLiteral("DayTimeL"), K::Caption},
            {QStringLiteral("SessionNameL"), K::Caption},
            {QStringLiteral("SessionNumberL"), K::Caption},
            {QStringLiteral("OfficalMeetingL"), K::Caption},
            {QStringLiteral("TeamleaderMeetingL"), K::Caption},
            {QStringLiteral("WarmUpFromL"), K::Caption},
            {QStringLiteral("WarmUpUntilL"), K::Caption},
            {QStringLiteral("PooNameL"), K::Caption},
            {QStringLiteral("LanesMaxL"), K::Caption},
            {QStringLiteral("LanesMinL"), K::Caption},
            {QStringLiteral("WaterTempL"), K::Caption},
            {QStringLiteral("MaxDepthL"), K::Caption},
            {QStringLiteral("MinDepthL"), K::Caption},
            {QStringLiteral("PooltypeL"), K::Caption},
            {QStringLiteral("IDLabel"), K::HintOnly},
            {QStringLiteral("MeetLabel"), K::HintOnly},
            {QStringLiteral("DBNavigator"), K::HintOnly},
            {QStringLiteral("EditDate"), K::HintOnly},
            {QStringLiteral("EditDayTime"), K::HintOnly},
            {QStringLiteral("EditSessionName"), K::HintOnly},
            {QStringLiteral("EditSessionNumber"), K::HintOnly},
            {QStringLiteral("EditOfficalMeeting"), K::HintOnly},
            {QStringLiteral("EditTeamleaderMeeting"), K::HintOnly},
            {QStringLiteral("EditWarmUpFrom"), K::HintOnly},
            {QStringLiteral("EditWarmUpUntil"), K::HintOnly},
            {QStringLiteral("EditPooName"), K::HintOnly},
            {QStringLiteral("EditLanesMax"), K::HintOnly},
            {QStringLiteral("EditLanesMin"), K::HintOnly},
            {QStringLiteral("EditWaterTemp"), K::HintOnly},
            {QStringLiteral("EditMaxDepth"), K::HintOnly},
            {QStringLiteral("EditMinDepth"), K::HintOnly},
            {QStringLiteral("BOK"), K::Caption},
            {QStringLiteral("BCancel"), K::Caption},
            {QStringLiteral("CourseCB"), K::ComboBox, 12},
            {QStringLiteral("PoolTypeCB"), K::ComboBox, 4},
        },
    };
    return section;
}

// The record labels come in three groups of the same seven names, told apart by the final 0, 1 or
// 2. The groups are not in the same order: the first starts with RecordTypeL0 and ends with
// RecordNationL0, the other two start with the date and end with the type. Match the entries by
// name, not by position, when one group is compared with another.
const Section& EditEventSection()
{
    using K = ControlKind;
    // The combo boxes give numbers between 3 and 10, except DistanceCB, which states 0.
    // AgeGroupPopup is the one Menu entry of this file and, like the captions, needs nothing after
    // its kind.
    static const Section section{
        982,
        1147,
        10,
        {
            {QStringLiteral("IDL"), K::Caption},
            {QStringLiteral("SessionL"), K::Caption},
            {QStringLiteral("EventNrL"), K::Caption},
            {QStringLiteral("DayTimeL"), K::Caption},
            {QStringLiteral("CurrencyCodeL"), K::Caption},
            {QStringLiteral("CurrencyTypeL"), K::Caption},
            {QStringLiteral("CurrencyValueL"), K::Caption},
            {QStringLiteral("MaxEntriesL"), K::Caption},
            {QStringLiteral("OrderL"), K::Caption},
            {QStringLiteral("RoundL"), K::Caption},
            {QStringLiteral("RunL"), K::Caption},
            {QStringLiteral("DistanceL"), K::Caption},
            {QStringLiteral("SwimStyleNameL"), K::Caption},
            {QStringLiteral("RelayCountL"), K::Caption},
            {QStringLiteral("StrokeL"), K::Caption},
            {QStringLiteral("LEN_SwimstyleIDL"), K::Caption},
            {QStringLiteral("TechniqueL"), K::Caption},
            {QStringLiteral("IDLabel"), K::HintOnly},
            {QStringLiteral("TimimgTypeL"), K::Caption},
            {QStringLiteral("SessionLabel"), K::HintOnly},
            {QStringLiteral("AgeGroupL"), K::Caption},
            {QStringLiteral("GenderL"), K::Caption},
            {QStringLiteral("LenexIDL"), K::Caption},
            {QStringLiteral("OverallDistanceL"), K::Caption},
            {QStringLiteral("DBNavigator"), K::HintOnly},
            {QStringLiteral("EditEventNr"), K::HintOnly},
            {QStringLiteral("EditDayTime"), K::HintOnly},
            {QStringLiteral("EditCurrencyValue"), K::HintOnly},
            {QStringLiteral("EditMaxEntries"), K::HintOnly},
            {QStringLiteral("EditOrder"), K::HintOnly},
            {QStringLiteral("EditRun"), K::HintOnly},
            {QStringLiteral("EditSwimStyleName"), K::HintOnly},
            {QStringLiteral("EditRelayCount"), K::HintOnly},
            {QStringLiteral("EditLEN_SwimstyleID"), K::HintOnly},
            {QStringLiteral("BOK"), K::Caption},
            {QStringLiteral("BCancel"), K::Caption},
            {QStringLiteral("EditAGB"), K::Caption},
            {QStringLiteral("LenexIDEdit"), K::HintOnly},
            {QStringLiteral("StrokeCB"), K::ComboBox, 10},
            {QStringLiteral("GenderCB"), K::ComboBox, 4},
            {QStringLiteral("TimimgTypeCB"), K::ComboBox, 3},
            {QStringLiteral("CurrencyTypeCB"), K::ComboBox, 5},
            {QStringLiteral("RoundCB"), K::ComboBox, 10},
            {QStringLiteral("TechniqueCB"), K::ComboBox, 6},
            {QStringLiteral("DistanceCB"), K::ComboBox, 0},
            {QStringLiteral("RecordsGB"), K::Caption},
            {QStringLiteral("RecordTypeL0"), K::Caption},
            {QStringLiteral("RecordNameL0"), K::Caption},
            {QStringLiteral("RecordAthleteL0"), K::Caption},
            {QStringLiteral("RecordClubL0"), K::Caption},
            {QStringLiteral("RecordDateL0"), K::Caption},
            {QStringLiteral("RecordTimeL0"), K::Caption},
            {QStringLiteral("RecordNationL0"), K::Caption},
            {QStringLiteral("RecordDateL1"), K::Caption},
            {QStringLiteral("RecordTimeL1"), K::Caption},
            {QStringLiteral("RecordClubL1"), K::Caption},
            {QStringLiteral("RecordNationL1"), K::Caption},
            {QStringLiteral("RecordNameL1"), K::Caption},
            {QStringLiteral("RecordAthleteL1"), K::Caption},
            {QStringLiteral("RecordTypeL1"), K::Caption},
            {QStringLiteral("RecordDateL2"), K::Caption},
            {QStringLiteral("RecordTimeL2"), K::Caption},
            {QStringLiteral("RecordClubL2"), K::Caption},
            {QStringLiteral("RecordNationL2"), K::Caption},
            {QStringLiteral("RecordNameL2"), K::Caption},
            {QStringLiteral("RecordAthleteL2"), K::Caption},
            {QStringLiteral("RecordTypeL2"), K::Caption},
            {QStringLiteral("AgeGroupPopup"), K::Menu},
        },
    };
    return section;
}

// A label and its field are two separate entries linked by name alone, such as CityL and EditCity.
// The contact block repeats many of these names with "Contact" put in: EditCity and
// EditContactCity, EditName and EditContactName, EditState and EditContactState are different
// controls of the same form. Dropping that part of a name would list the other control twice and
// leave the intended one out.
const Section& EditMeetSection()
{
    using K = ControlKind;
    // Labels and fields do not pair off completely: NationL and ContactCountryL have no field
    // entry in this table. EditState stands at the very end, far from EditStateL near the top, so
    // search the whole list before adding a control that seems to be absent. AgeDateTypeCB is the
    // one entry with a number after its kind, a 5.
    static const Section section{
        1148,
        1246,
        0,
        {
            {QStringLiteral("IDL"), K::Caption},
            {QStringLiteral("AgeDateTypeL"), K::Caption},
            {QStringLiteral("AgeDateValueL"), K::Caption},
            {QStringLiteral("AltitudeL"), K::Caption},
            {QStringLiteral("CityL"), K::Caption},
            {QStringLiteral("DeadlineL"), K::Caption},
            {QStringLiteral("MaxEntriesL"), K::Caption},
            {QStringLiteral("NameL"), K::Caption},
            {QStringLiteral("NationL"), K::Caption},
            {QStringLiteral("NumberL"), K::Caption},
            {QStringLiteral("OrganizerL"), K::Caption},
            {QStringLiteral("PointTableNameL"), K::Caption},
            {QStringLiteral("PointTableVersionL"), K::Caption},
            {QStringLiteral("PromoterL"), K::Caption},
            {QStringLiteral("TimingNameL"), K::Caption},
            {QStringLiteral("EntryDateL"), K::Caption},
            {QStringLiteral("IDLabel"), K::HintOnly},
            {QStringLiteral("EditStateL"), K::Caption},
            {QStringLiteral("DBNavigator"), K::HintOnly},
            {QStringLiteral("EditAgeDateValue"), K::HintOnly},
            {QStringLiteral("EditAltitude"), K::HintOnly},
            {QStringLiteral("EditCity"), K::HintOnly},
            {QStringLiteral("EditDeadline"), K::HintOnly},
            {QStringLiteral("EditMaxEntries"), K::HintOnly},
            {QStringLiteral("EditName"), K::HintOnly},
            {QStringLiteral("EditNumber"), K::HintOnly},
            {QStringLiteral("EditOrganizer"), K::HintOnly},
            {QStringLiteral("EditPointTableName"), K::HintOnly},
            {QStringLiteral("EditPointTableVersion"), K::HintOnly},
            {QStringLiteral("EditPromoter"), K::HintOnly},
            {QStringLiteral("EditTimingName"), K::HintOnly},
            {QStringLiteral("EditEntryDate"), K::HintOnly},
            {QStringLiteral("BOK"), K::Caption},
            {QStringLiteral("BCancel"), K::Caption},
            {QStringLiteral("ContactDataGB"), K::Caption},
            {QStringLiteral("ContactCityL"), K::Caption},
            {QStringLiteral("ContactCountryL"), K::Caption},
            {QStringLiteral("ContactEmailL"), K::Caption},
            {QStringLiteral("ContactFaxL"), K::Caption},
            {QStringLiteral("ContactInternetL"), K::Caption},
            {QStringLiteral("ContactNameL"), K::Caption},
            {QStringLiteral("ContactMobileL"), K::Caption},
            {QStringLiteral("ContactStateL"), K::Caption},
            {QStringLiteral("ContactStreetL"), K::Caption},
            {QStringLiteral("ContactStreet2L"), K::Caption},
            {QStringLiteral("ContactZipL"), K::Caption},
            {QStringLiteral("ContactPhoneL"), K::Caption},
            {QStringLiteral("EditContactCity"), K::HintOnly},
            {QStringLiteral("EditContactEmail"), K::HintOnly},
            {QStringLiteral("EditContactFax"), K::HintOnly},
            {QStringLiteral("EditContactInternet"), K::HintOnly},
            {QStringLiteral("EditContactName"), K::HintOnly},
            {QStringLiteral("EditContactMobile"), K::HintOnly},
            {QStringLiteral("EditContactState"), K::HintOnly},
            {QStringLiteral("EditContactStreet"), K::HintOnly},
            {QStringLiteral("EditContactStreet2"), K::HintOnly},
            {QStringLiteral("EditContactZip"), K::HintOnly},
            {QStringLiteral("EditContactPhone"), K::HintOnly},
            {QStringLiteral("AgeDateTypeCB"), K::ComboBox, 5},
            {QStringLiteral("EditState"), K::HintOnly},
        },
    };
    return section;
}

// Lenex_IDL and Lenex_IDDL differ by one letter and are treated differently: the first is a
// Caption, the second HintOnly. Swapping the two names would exchange their kinds.
const Section& EditAgeGroupSection()
{
    using K = ControlKind;
    // GenderCB stops after its 4 here, whereas the boxes of the same name in the competitor and
    // relay-team tables go on with false and -1. The two members left out take the defaults of the
    // entry type, so compare those defaults before copying an entry from one table to another.
    static const Section section{
        1247,
        1285,
        0,
        {
            {QStringLiteral("IDL"), K::Caption},
            {QStringLiteral("Lenex_IDL"), K::Caption},
            {QStringLiteral("AgeGroupNameL"), K::Caption},
            {QStringLiteral("AgeMinL"), K::Caption},
            {QStringLiteral("AgeMaxL"), K::Caption},
            {QStringLiteral("GenderL"), K::Caption},
            {QStringLiteral("IDLabel"), K::HintOnly},
            {QStringLiteral("CalculateL"), K::Caption},
            {QStringLiteral("TypeL"), K::Caption},
            {QStringLiteral("Lenex_IDDL"), K::HintOnly},
            {QStringLiteral("DBNavigator"), K::HintOnly},
            {QStringLiteral("EditAgeGroupName"), K::HintOnly},
            {QStringLiteral("EditAgeMin"), K::HintOnly},
            {QStringLiteral("EditAgeMax"), K::HintOnly},
            {QStringLiteral("BCancel"), K::Caption},
            {QStringLiteral("BOK"), K::Caption},
            {QStringLiteral("GenderCB"), K::ComboBox, 4},
            {QStringLiteral("TypeCB"), K::ComboBox, 2},
            {QStringLiteral("CalculateCB"), K::ComboBox, 2},
        },
    };
    return section;
}

// AddHeatsE is the one Edit entry of this file. Its values go by position, so the 0 has to be
// written for the true to reach the member after it. AddHeatsUD beside it is HintOnly and needs
// neither.
const Section& EditAddHeatsSection()
{
    using K = ControlKind;
    // These bounds lie well above those of the other five sections, which end at 1285, so the
    // order of the functions in this file does not carry on the numbering.
    static const Section section{
        1713,
        1721,
        0,
        {
            {QStringLiteral("AddHeatsL"), K::Caption},
            {QStringLiteral("AddHeatsE"), K::Edit, 0, true},
            {QStringLiteral("AddHeatsUD"), K::HintOnly},
            {QStringLiteral("OKB"), K::Caption},
        },
    };
    return section;
}

// The empty braces become an empty std::span, so no message strings are handed over. The result is
// not looked at here; a caller that wants to know how the load went has to check it.
int LoadLanguageCodeEditHeat(QWidget* Form, const QString& FileName)
{
    return LoadSection(Form, {}, FileName, EditHeatSection());
}

// The first call also builds the table, and later calls reuse it. The language guards the set-up
// of a local static, so two threads arriving together still get one finished table.
int LoadLanguageCodeEditSession(QWidget* Form, const QString& FileName)
{
    return LoadSection(Form, {}, FileName, EditSessionSection());
}

// The strings behind Messages stay the property of the caller and have to outlive the call; the
// span holds just a pointer and a length. This loader goes with the 10 as third number of the
// event section, the one value there that is not 0 in this file. Keep parameter and number in step
// if another editor is to get messages.
int LoadLanguageCodeEditEvent(QWidget* Form, std::span<QString> Messages, const QString& FileName)
{
    return LoadSection(Form, Messages, FileName, EditEventSection());
}

// Form and FileName go on as given without a check here, so what LoadSection demands of them is
// demanded of the caller too.
int LoadLanguageCodeEditMeet(QWidget* Form, const QString& FileName)
{
    return LoadSection(Form, {}, FileName, EditMeetSection());
}

int LoadLanguageCodeEditAgeGroup(QWidget* Form, const QString& FileName)
{
    return LoadSection(Form, {}, FileName, EditAgeGroupSection());
}

// Takes the same path as the large editors although the form has just four entries: a further
// control needs one more line in the table and no change here.
int LoadLanguageCodeEditAddHeats(QWidget* Form, const QString& FileName)
{
    return LoadSection(Form, {}, FileName, EditAddHeatsSection());
}

} // namespace language
