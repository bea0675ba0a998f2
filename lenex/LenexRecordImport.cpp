/*
 * Stores the records of one Lenex record list in the Records table. The attributes of the list and
 * its age group are read once and apply to each of its records; the loop then collects the style,
 * meet, swimmer and club of a record, looks for a row with the same key and edits that row or
 * appends a new one. Individual swims and relays take their names and club from different elements
 * but are written by the same code. A database error is reported and costs that one record, while
 * the loop goes on with the next.
 */
#include "lenex/LenexImport.h"
#include "lenex/LenexElements.h"

#include "foundations/KeTools.h"
#include "lenex/LenexValues.h"

using lenex::has;
using lenex::text;
using lenex::idOf;

namespace {
// The absent value stands in for a missing attribute alone. One that is present goes to
// WholeNumber with -1, so a SWIMSTYLE without relaycount counts as 1, an individual swim.
int wholeOr(const lenex::TLenexElement& element, const char* name, int absent)
{
    return has(element, name) ? lenex::WholeNumber(text(element, name), -1) : absent;
}

} // namespace

bool TLenexImport::ImportRecordList()
{
    const lenex::TLenexElement list = RecordListNode;
    platform::DataSet& table = tables_.RecordsADOTable;
    const QString course = text(list, "course");
    // Gender is part of the key a record is found by, so a list without one is stored and looked
    // up under "U".
    const QString gender = has(list, "gender") ? text(list, "gender") : QStringLiteral("U");
    const QString listName = text(list, "name");
    const QString listNation = text(list, "nation");
    const QString listType = text(list, "type");
    const lenex::TLenexElement ageGroup = list.firstChildElement(QStringLiteral("AGEGROUP"));
    const int ageMax = wholeOr(ageGroup, "agemax", -1);
    const int ageMin = wholeOr(ageGroup, "agemin", -1);

    const QList<lenex::TLenexElement> records =
        lenex::ChildElements(list.firstChildElement(QStringLiteral("RECORDS")), QStringLiteral("RECORD"));
    for (const lenex::TLenexElement& record : records) {
        const QString swimTime = text(record, "swimtime");
        const lenex::TLenexElement style = record.firstChildElement(QStringLiteral("SWIMSTYLE"));
        const int distance = wholeOr(style, "distance", 1);
        const int relayCount = wholeOr(style, "relaycount", 1);
        const QString stroke = text(style, "stroke");

        const lenex::TLenexElement meetInfo = record.firstChildElement(QStringLiteral("MEETINFO"));
        // A date that is no date is left out; the record is still kept.
        std::optional<QDate> meetDate = QDate(1899, 12, 30);
        // There are three outcomes: a readable date is stored, a missing one leaves the start
        // value 1899-12-30 to be stored, and an unreadable one empties meetDate, so that the
        // MeetDate column is not written at all and an existing row keeps what it had.
        if (has(meetInfo, "date")) {
            meetDate = lenex::DateOf(text(meetInfo, "date"));
            if (!meetDate)
                Log(QStringLiteral("Record meet date is no date, not imported: ") + text(meetInfo, "date"));
        }

        QString firstNames;
        QString lastNames;
        QString athleteNation;
        std::optional<QDate> birthDate;
        lenex::TLenexElement club;
        // Anything below 2 is read as an individual swim, including a -1 from wholeOr.
        if (relayCount < 2) {
            const lenex::TLenexElement athlete = record.firstChildElement(QStringLiteral("ATHLETE"));
            firstNames = text(athlete, "firstname");
            lastNames = text(athlete, "lastname");
            athleteNation = text(athlete, "nation");
            if (has(athlete, "birthdate")) {
                birthDate = lenex::DateOf(text(athlete, "birthdate"));
                if (!birthDate)
                    Log(QStringLiteral("Record birthdate is no date, not imported: ") + text(athlete, "birthdate"));
            }
            club = athlete.firstChildElement(QStringLiteral("CLUB"));
        } else {
            // A relay has no single athlete, so the nation of its club also serves as the athlete
            // nation, and birthDate stays empty.
            const lenex::TLenexElement relay = record.firstChildElement(QStringLiteral("RELAY"));
            club = relay.firstChildElement(QStringLiteral("CLUB"));
            athleteNation = text(club, "nation");
            QStringList first;
            QStringList last;
            const QList<lenex::TLenexElement> positions = lenex::ChildElements(
                relay.firstChildElement(QStringLiteral("RELAYPOSITIONS")), QStringLiteral("RELAYPOSITION"));
            // First and last names are gathered in two separate lists. Members Anna Berg and Eva
            // Lind become "Anna, Eva" and "Berg, Lind", which fill the same two columns as the
            // names of a single swimmer.
            for (const lenex::TLenexElement& position : positions) {
                const lenex::TLenexElement member = position.firstChildElement(QStringLiteral("ATHLETE"));
                if (has(member, "firstname"))
                    first << text(member, "firstname");
                if (has(member, "lastname"))
                    last << text(member, "lastname");
            }
            firstNames = first.join(QStringLiteral(", "));
            lastNames = last.join(QStringLiteral(", "));
        }
        const QString clubNation = text(club, "nation");
        // A club without a name is shown by its nation instead.
        const QString clubName = has(club, "name") ? text(club, "name") : clubNation;
        const QString who = firstNames + QLatin1Char(' ') + lastNames;

        try {
            try {
                // These seven values identify a record, compared without regard to case. AgeMin is
                // not among them and is overwritten further down. The swim times are not compared:
                // a row that matches takes the time from the file.
                if (table.locate(QStringList{"RecordListName", "Course", "Gender", "AgeMax", "Distance", "RelayCount",
                                             "Stroke"},
                                 QVariantList{listName, course, gender, ageMax, distance, relayCount, stroke},
                                 platform::LocateCaseInsensitive)) {
                    Log(QStringLiteral("Record already exist in database:") + who);
                    BeginEdit(table);
                } else {
                    Log(QStringLiteral("Record does not exist in database:") + who);
                    // The key columns are set just for a new row. A matching row has them already
                    // and keeps its own spelling where the case differs.
                    table.append();
                    table.setField(QStringLiteral("Course"), course);
                    table.setField(QStringLiteral("Gender"), gender);
                    table.setField(QStringLiteral("AgeMax"), ageMax);
                    table.setField(QStringLiteral("Distance"), distance);
                    table.setField(QStringLiteral("RelayCount"), relayCount);
                    table.setField(QStringLiteral("Stroke"), stroke);
                    table.setField(QStringLiteral("RecordListName"), listName);
                }
            } catch (const std::exception&) {
                Log(QStringLiteral("Exception at record time:") + swimTime);
            }
            // From here on, new and existing rows are treated alike.
            table.setField(QStringLiteral("AgeMin"), ageMin);
            table.setField(QStringLiteral("RecordListNation"), listNation);
            table.setField(QStringLiteral("RecordListType"), listType);
            table.setField(QStringLiteral("Tarvelon"), KeTools::ParseTime(swimTime.toLatin1()));
            table.setField(QStringLiteral("MeetCity"), text(meetInfo, "city"));
            if (meetDate)
                table.setField(QStringLiteral("MeetDate"), QDateTime(*meetDate, QTime(0, 0)));
            table.setField(QStringLiteral("MeetName"), text(meetInfo, "name"));
            table.setField(QStringLiteral("MeetNation"), text(meetInfo, "nation"));
            // Here the count must be exactly 1, which is stricter than the test that chose the
            // ATHLETE element. A birthdate of 1899-12-30 or earlier is taken as none, and the
            // column is then left untouched.
            if (relayCount == 1 && birthDate && *birthDate > QDate(1899, 12, 30))
                table.setField(QStringLiteral("AthleteBirthdate"), QDateTime(*birthDate, QTime(0, 0)));
            table.setField(QStringLiteral("AthleteFirstName"), firstNames);
            table.setField(QStringLiteral("AthleteLastname"), lastNames);
            // The gender comes from the list, as it is not read from the athlete.
            table.setField(QStringLiteral("AthleteGender"), gender);
            table.setField(QStringLiteral("AthleteNation"), athleteNation);
            table.setField(QStringLiteral("ClubCode"), text(club, "code"));
            table.setField(QStringLiteral("ClubNation"), clubNation);
            table.setField(QStringLiteral("ClubName"), clubName);
            // A failed post is handled here so that the pending edit is dropped and the table
            // reread before the next record is located.
            try {
                Memo(QStringLiteral("Importing record for: ") + who + QStringLiteral(" time: ") + swimTime);
                table.post();
            } catch (const std::exception& error) {
                ReportError(error, QStringLiteral("Exception occured at RecordsADOTable->Post:"));
                table.cancel();
                table.refresh();
            }
        } catch (const std::exception& error) {
            // Errors from setting the fields end up here; cancelling keeps a half-filled row from
            // lingering into the next record.
            ReportError(error, QStringLiteral("Exception occured: Locate/Record "));
            table.cancel();
        }
    }
    // True means that the list was worked through, not that each record was stored; failures show
    // up in the reports alone.
    return true;
}
