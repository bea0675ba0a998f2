#include "lenex/LenexImport.h"
#include "lenex/LenexElements.h"
#include "lenex/LenexValues.h"

#include <QDateTime>

using lenex::has;
using lenex::text;
using lenex::idOf;

namespace {
const QStringList& courseCodes()
{
    static const QStringList codes = {"LCM",   "SCM",   "SCY",   "SCM12", "SCM16", "SCM20",
                                      "SCM33", "SCY20", "SCY27", "SCY33", "SCY36", "OPEN"};
    return codes;
}

} // namespace

bool TLenexImport::ImportMeet()
{
    const lenex::TLenexElement meet = MeetNode;
    Inherited inherited;
    platform::DataSet& table = tables_.MeetADOTable;

    const QString city = has(meet, "city") ? text(meet, "city") : QStringLiteral("City");
    const QString name = has(meet, "name") ? text(meet, "name") : QStringLiteral("NonameMeeting");
    const QString nation = text(meet, "nation").isEmpty() ? QStringLiteral("AUT") : text(meet, "nation");
    view_.ShowLabel(TLenexLabel::Meeting, name);

    const RowStep step = FindOrAdd(table, {"City", "Name", "Nation"}, {city, name, nation}, &TLenexImport::AddMeeting,
                                   QStringLiteral("AddMeeting"),
                                   [&] { return QStringLiteral("Meeting already exist in database:") + name; },
                                   QStringLiteral("Meeting does not exist in database:") + name);
    if (step == RowStep::Failed) {
        ReportSkipped(QStringLiteral("Meeting"), name);
        return false;
    }
    Log(QStringLiteral("Start import meeting: ") + name);
    BeginEdit(table);
    table.setField(QStringLiteral("City"), city);
    table.setField(QStringLiteral("Name"), name);
    table.setField(QStringLiteral("Nation"), nation);
    if (has(meet, "altitude"))
        table.setField(QStringLiteral("Altitude"), lenex::WholeNumber(text(meet, "altitude"), 0));
    inherited.course = text(meet, "course");
    if (has(meet, "deadline")) {
        const std::optional<QDate> date = lenex::DateOf(text(meet, "deadline"));
        const std::optional<QTime> time =
            has(meet, "deadlinetime") ? lenex::TimeOf(text(meet, "deadlinetime")) : std::optional<QTime>(QTime(0, 0));
        if (date && time)
            table.setField(QStringLiteral("Deadline"), QDateTime(*date, *time));
        else
            Log(QStringLiteral("could not import meet deadline ") + text(meet, "deadline") + QLatin1Char(' ')
                + text(meet, "deadlinetime"));
    }
    if (has(meet, "maxentries"))
        table.setField(QStringLiteral("MaxEntries"), lenex::WholeNumber(text(meet, "maxentries"), 0));
    // A Lenex meet number is a text and is kept as written.
    if (has(meet, "number"))
        table.setField(QStringLiteral("Number"), text(meet, "number"));
    for (const char* column : {"organizer", "promoter", "state"}) {
        if (has(meet, column))
            table.setField(QString::fromLatin1(column), text(meet, column));
    }
    inherited.timing = text(meet, "timing");

    const lenex::TLenexElement ageDate = meet.firstChildElement(QStringLiteral("AGEDATE"));
    if (has(ageDate, "value")) {
        if (const std::optional<QDate> date = lenex::DateOf(text(ageDate, "value")))
            table.setField(QStringLiteral("AgeDateValue"), *date);
        else
            Log(QStringLiteral("could not import AgeDateValue"));
    }
    if (has(ageDate, "type"))
        table.setField(QStringLiteral("AgeDateType"), text(ageDate, "type"));

    const lenex::TLenexElement contact = meet.firstChildElement(QStringLiteral("CONTACT"));
    const std::pair<const char*, const char*> contactColumns[] = {
        {"city", "ContactCity"},   {"email", "ContactEmail"},     {"fax", "ContactFax"},
        {"internet", "ContactInternet"}, {"name", "ContactName"}, {"state", "ContactState"},
        {"street", "ContactStreet"}, {"street2", "ContactStreet2"}, {"zip", "ContactZip"},
        {"phone", "ContactPhone"}, {"country", "ContactCountry"}, {"mobile", "ContactMobile"},
    };
    for (const auto& [attribute, column] : contactColumns) {
        if (!has(contact, attribute))
            continue;
        const QString value = text(contact, attribute);
        if (QLatin1String(attribute) == QLatin1String("country") && value.size() != 2) {
            Memo(Messages[20]);
            continue;
        }
        table.setField(QString::fromLatin1(column), value);
    }

    const lenex::TLenexElement pointTable = meet.firstChildElement(QStringLiteral("POINTTABLE"));
    if (has(pointTable, "name"))
        table.setField(QStringLiteral("PointTableName"), text(pointTable, "name"));
    if (has(pointTable, "version"))
        table.setField(QStringLiteral("PointTableVersion"), text(pointTable, "version"));

    const lenex::TLenexElement pool = meet.firstChildElement(QStringLiteral("POOL"));
    inherited.poolName = text(pool, "name");
    if (has(pool, "lanemax"))
        inherited.lanesMax = lenex::WholeNumber(text(pool, "lanemax"), -1);
    if (has(pool, "lanemin"))
        inherited.lanesMin = lenex::WholeNumber(text(pool, "lanemin"), -1);
    if (has(pool, "temperature"))
        inherited.waterTemp = lenex::WholeNumber(text(pool, "temperature"), -1);
    inherited.poolType = text(pool, "type");
    const lenex::TLenexElement fee = meet.firstChildElement(QStringLiteral("FEE"));
    inherited.feeCurrency = text(fee, "currency");
    inherited.feeType = text(fee, "type");
    if (has(fee, "value"))
        inherited.feeValue = lenex::WholeNumber(text(fee, "value"), -1);

    const bool newMeet = table.state() == platform::DataSetState::Insert;
    if (!PostRow(table, QStringLiteral("MeetADOTable")) && newMeet) {
        // Without its row the meet's sessions would land in another meet.
        ReportSkipped(QStringLiteral("Meeting"), name);
        return false;
    }

    const QList<lenex::TLenexElement> sessions =
        lenex::ChildElements(meet.firstChildElement(QStringLiteral("SESSIONS")), QStringLiteral("SESSION"));
    Log(QStringLiteral("Meeting imported, start now with import of %1 sessions").arg(sessions.size()));
    for (int i = 0; i < sessions.size(); ++i) {
        if (CancelImport)
            return true;
        Log(QStringLiteral("Import Session :") + QString::number(i));
        if (!ImportSession(sessions[i], inherited))
            continue;
        const StageEnd end = ImportEvents(sessions[i], inherited);
        if (end == StageEnd::Cancelled)
            return true;
        if (end == StageEnd::Failed)
            return false;
    }
    view_.ShowLabel(TLenexLabel::Session, QStringLiteral("Finished"));

    if (CancelImport)
        return true;
    const bool clubs = ImportClubs();
    view_.ShowLabel(TLenexLabel::Club, QStringLiteral("Finished"));
    return clubs;
}

bool TLenexImport::ImportSession(const lenex::TLenexElement& session, Inherited& inherited)
{
    platform::DataSet& table = tables_.SessionADOTable;
    const QString numberText = text(session, "number");
    const int number = has(session, "number") ? lenex::WholeNumber(numberText, -1) : -1;
    if (number == -1)
        Log(QStringLiteral("SessionNumber not correct:") + numberText);

    const int meetId = tables_.MeetADOTable.field(QStringLiteral("ID")).asInteger();
    const RowStep step = FindOrAdd(
        table, {"MeetID", "SessionNumber"}, {meetId, number}, &TLenexImport::AddSession, QStringLiteral("AddSession"),
        [&] {
            return QStringLiteral("Session already exist in database:%1 ID:%2")
                .arg(number)
                .arg(table.field(QStringLiteral("ID")).asInteger());
        },
        QStringLiteral("Session does not exist in database:") + QString::number(number));
    if (step == RowStep::Failed) {
        ReportSkipped(QStringLiteral("Session"), QString::number(number));
        return false;
    }
    BeginEdit(table);

    if (has(session, "course")) {
        table.setField(QStringLiteral("Course"), text(session, "course"));
    } else if (courseCodes().contains(inherited.course)) {
        table.setField(QStringLiteral("Course"), inherited.course);
    }
    if (has(session, "timing"))
        inherited.timing = text(session, "timing");
    if (has(session, "date")) {
        if (const std::optional<QDate> date = lenex::DateOf(text(session, "date")))
            table.setField(QStringLiteral("Date"), *date);
        else
            Log(QStringLiteral("could not import Date"));
    }
    if (has(session, "daytime")) {
        if (!WriteDayTime(table, text(session, "daytime")))
            ReportText(QStringLiteral("Wrong daytime attribut in session: ") + text(session, "daytime"));
    }

    QString sessionName;
    if (has(session, "name"))
        sessionName = text(session, "name");
    else if (!table.field(QStringLiteral("DayTime")).isNull())
        sessionName = lenex::LongTimeText(table.field(QStringLiteral("DayTime")).asTime());
    else
        sessionName = numberText;
    if (!sessionName.isEmpty()) {
        table.setField(QStringLiteral("SessionName"), sessionName);
        view_.ShowLabel(TLenexLabel::Session, sessionName);
    }
    if (has(session, "number"))
        table.setField(QStringLiteral("SessionNumber"), number);

    const std::pair<const char*, const char*> times[] = {
        {"officialmeeting", "OfficalMeeting"}, {"teamleadermeeting", "TeamleaderMeeting"},
        {"warmupfrom", "WarmUpFrom"},          {"warmupuntil", "WarmUpUntil"},
    };
    for (const auto& [attribute, column] : times) {
        if (!has(session, attribute))
            continue;
        if (const std::optional<QTime> time = lenex::TimeOf(text(session, attribute)))
            table.setField(QString::fromLatin1(column), *time);
        else
            Log(QStringLiteral("could not import session ") + QString::fromLatin1(attribute));
    }

    const lenex::TLenexElement pool = session.firstChildElement(QStringLiteral("POOL"));
    if (has(pool, "name"))
        table.setField(QStringLiteral("PoolName"), text(pool, "name"));
    else if (!inherited.poolName.isEmpty())
        table.setField(QStringLiteral("PoolName"), inherited.poolName);
    const std::tuple<const char*, const char*, int> numbers[] = {
        {"lanemax", "LanesMax", inherited.lanesMax},
        {"lanemin", "LanesMin", inherited.lanesMin},
        {"temperature", "WaterTemp", inherited.waterTemp},
    };
    for (const auto& [attribute, column, fallback] : numbers) {
        if (has(pool, attribute))
            table.setField(QString::fromLatin1(column), lenex::WholeNumber(text(pool, attribute), -1));
        else if (fallback >= 0)
            table.setField(QString::fromLatin1(column), fallback);
    }
    if (has(pool, "type"))
        table.setField(QStringLiteral("PoolType"), text(pool, "type"));
    else if (!inherited.poolType.isEmpty())
        table.setField(QStringLiteral("PoolType"), inherited.poolType);

    const bool newSession = table.state() == platform::DataSetState::Insert;
    if (!PostRow(table, QStringLiteral("SessionADOTable")) && newSession) {
        ReportSkipped(QStringLiteral("Session"), QString::number(number));
        return false;
    }
    return true;
}
