/*
 * Decodes the fixed-width blocks of a Hy-Tek record file into records and stores these in table
 * Records. Read takes the list name and course from the header and copies them into each record,
 * where they form part of the key Write looks up. Records and TimeDecoded are parallel lists,
 * filled together by Read and indexed together by Write. An error text does not by itself mean
 * failure: Read also returns one with true for a file that ends early.
 */
#include "exchange/HyTekRecordFile.h"

#include "exchange/MBFSingle.h"
#include "platform/CodePages.h"

#include <QSqlError>
#include <QSqlQuery>

namespace HyTekRecordFile {
namespace {

// Offsets count from 0 within a block. A whole block covers all the offsets used here; the
// furthest field ends before byte 111.
QByteArray field(const QByteArray& block, int offset, int length)
{
    return block.mid(offset, length);
}

QByteArray trimRight(QByteArray bytes)
{
    while (!bytes.isEmpty() && bytes.back() == ' ')
        bytes.chop(1);
    return bytes;
}

// Trimming before decoding is sound because Windows-1252 uses one byte per character, so a blank
// byte is a blank.
QString text(const QByteArray& block, int offset, int length)
{
    return platform::fromWindows1252(trimRight(field(block, offset, length)));
}

// A blank field is no number either and gives the fallback.
int numberOr(const QByteArray& bytes, int fallback)
{
    int value = 0;
    return ToInt(bytes, value) ? value : fallback;
}

// An unknown code becomes "OPEN" and does not stop the import. Course is part of the record's key,
// so this choice decides which row is updated.
QString courseOf(char code)
{
    switch (code) {
    case 'L':
        return QStringLiteral("LCM");
    case 'S':
        return QStringLiteral("SCM");
    case 'Y':
        return QStringLiteral("SCY");
    default:
        return QStringLiteral("OPEN");
    }
}

QString genderOf(char code)
{
    switch (code) {
    case '0':
        return QStringLiteral("X");
    case '1':
        return QStringLiteral("M");
    case '2':
        return QStringLiteral("F");
    default:
        return QStringLiteral("A");
    }
}

QString strokeOf(char code)
{
    switch (code) {
    case '1':
        return QStringLiteral("FREE");
    case '2':
        return QStringLiteral("BACK");
    case '3':
        return QStringLiteral("BREAST");
    case '4':
        return QStringLiteral("FLY");
    case '5':
        return QStringLiteral("MEDLEY");
    default:
        return QStringLiteral("UNKNOWN");
    }
}

// Turns one whole block into a record. The file's ListName and Course must already be set, and
// timeDecoded tells a missing time from a decoded one.
TRecord recordOf(const QByteArray& block, const TRecFile& file, bool& timeDecoded)
{
    TRecord record;
    record.RecordListName = file.ListName;
    record.Course = file.Course;
    record.Gender = genderOf(block[0]);
    record.AthleteGender = record.Gender;
    record.Stroke = strokeOf(block[1]);
    // Trimmed on the right because ToInt refuses trailing blanks: "50  " becomes "50" and gives
    // 50.
    record.Distance = numberOr(trimRight(field(block, 2, 4)), 0);
    // The ages are not trimmed: " 8" gives 8, but "8 " gives -1, as does a blank field.
    record.AgeMin = numberOr(field(block, 6, 2), -1);
    record.AgeMax = numberOr(field(block, 8, 2), -1);
    // Any byte other than 'I' makes the record a relay of four.
    const bool individual = block[10] == 'I';
    record.RelayCount = individual ? 1 : 4;
    const QString name = text(block, 11, 30);
    const QString second = text(block, 41, 50);
    record.AthleteFirstName.clear();
    // The two name fields swap roles: an individual block holds athlete then club, a relay block
    // club then athletes.
    if (individual) {
        // Splits at the first blank, so "Anna Maria Berg" gives first name "Anna" and last name
        // "Maria Berg".
        const qsizetype blank = name.indexOf(QLatin1Char(' '));
        if (blank >= 0) {
            record.AthleteFirstName = name.left(blank);
            record.AthleteLastName = name.mid(blank + 1);
        } else {
            record.AthleteLastName = name;
        }
        record.ClubName = second;
    } else {
        record.AthleteLastName = second;
        record.ClubName = name;
    }
    const int month = numberOr(field(block, 91, 2), 0);
    const int day = numberOr(field(block, 93, 2), 0);
    const int year = numberOr(field(block, 95, 2), 0);
    const int century = numberOr(field(block, 109, 2), 0);
    // The century is stored apart from the year: 19 and 98 give 1998. An unreadable month or day
    // counts as 0, which makes the date invalid.
    const QDate date(century * 100 + year, month, day);
    record.MeetDate = date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
    record.ClubCode = text(block, 103, 5);
    int time = 0;
    // The time is a Microsoft Binary Format single, four bytes starting at offset 97, so it is
    // decoded from raw bytes and not as text.
    timeDecoded =
        DecodeMBFSingle(reinterpret_cast<const unsigned char*>(block.constData()) + 97, &time) == 1;
    record.RecordTime = timeDecoded ? time : 0;
    return record;
}

// Values are bound by position, so their order must follow the question marks. Stops at the first
// failure with the driver's text in error.
bool exec(QSqlQuery& query, const QString& statement, const QVariantList& values, QString& error)
{
    if (!query.prepare(statement)) {
        error = query.lastError().text();
        return false;
    }
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        error = query.lastError().text();
        return false;
    }
    return true;
}

} // namespace

bool ToInt(const QByteArray& field, int& value)
{
    qsizetype start = 0;
    while (start < field.size() && field[start] == ' ')
        ++start;
    bool ok = false;
    const QByteArray digits = field.mid(start);
    // Only an optional sign and digits: no blank, no hexadecimal prefix.
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const char c = digits[i];
        if (!(c >= '0' && c <= '9') && !(i == 0 && (c == '-' || c == '+')))
            return false;
    }
    // Also fails for an empty field, a lone sign or a number too large for int; value then keeps
    // what the caller put in it.
    const int parsed = digits.toInt(&ok);
    if (ok)
        value = parsed;
    return ok;
}

bool Read(const QByteArray& bytes, TRecFile& file, QString& error)
{
    file = TRecFile();
    error.clear();
    if (bytes.size() < BlockSize) {
        error = QStringLiteral("The file is shorter than the header of a record file.");
        return false;
    }
    const QByteArray header = bytes.left(BlockSize);
    int count = 0;
    if (!ToInt(field(header, 3, 4), count)) {
        error = QStringLiteral("The record count of the file cannot be read.");
        return false;
    }
    file.Course = courseOf(header[14]);
    file.ListName = text(header, 15, 20);
    // The count includes the header: 13 announces 12 records, and 0 or less announces none.
    file.Announced = std::max(0, count - 1);
    // Integer division drops a partial last block: 300 bytes hold two whole blocks, the header and
    // one record.
    const int present = static_cast<int>(bytes.size() / BlockSize) - 1;
    // Blocks beyond the announced count are ignored, and announced ones that are absent are not
    // read.
    const int blocks = std::min(file.Announced, present);
    for (int i = 0; i < blocks; ++i) {
        bool decoded = false;
        file.Records << recordOf(bytes.mid(qsizetype(BlockSize) * (i + 1), BlockSize), file, decoded);
        file.TimeDecoded << decoded;
    }
    if (blocks < file.Announced)
        error = QStringLiteral("The file ends early: it holds %1 of the %2 records it announces.")
                    .arg(blocks)
                    .arg(file.Announced);
    return true;
}

bool Write(const QSqlDatabase& connection, const TRecFile& file, const LogSink& log, int& written, QString& error)
{
    written = 0;
    error.clear();
    // A copy is needed because transaction() is not const; it refers to the same connection.
    QSqlDatabase db = connection;
    if (!db.transaction()) {
        error = db.lastError().text();
        return false;
    }
    QSqlQuery query(db);
    bool ok = true;
    for (qsizetype i = 0; ok && i < file.Records.size(); ++i) {
        const TRecord& r = file.Records[i];
        // Skipping leaves ok true, so a record without a time does not undo the others.
        if (!file.TimeDecoded[i] || r.RecordTime <= 0) {
            if (log)
                log(QStringLiteral("Can't Import Records with no time ") + r.AthleteFirstName + " " +
                    r.AthleteLastName);
            continue;
        }
        if (!r.MeetDate.isValid() && log)
            log(QStringLiteral("Record imported without its date, which does not exist: ") + r.AthleteFirstName +
                " " + r.AthleteLastName);
        // A typed null is bound for a missing date, so the column becomes NULL and not an empty
        // text.
        const QVariant date = r.MeetDate.isValid() ? QVariant(r.MeetDate.date().toString(Qt::ISODate))
                                                   : QVariant(QMetaType(QMetaType::QString));
        // The order here must match both the WHERE clause and the first eight columns of the
        // INSERT.
        const QVariantList key = {r.RecordListName, r.Course, r.AgeMin, r.AgeMax,
                                  r.Distance, r.RelayCount, r.Stroke, r.Gender};
        const QString where = QStringLiteral(" WHERE RecordListName=? AND Course=? AND AgeMin=? AND AgeMax=? AND "
                                             "Distance=? AND RelayCount=? AND Stroke=? AND Gender=?");
        ok = exec(query, QStringLiteral("SELECT COUNT(*) FROM Records") + where, key, error) && query.next();
        if (!ok)
            break;
        const bool exists = query.value(0).toInt() > 0;
        if (exists) {
            // The new values come first and the key last, as the SET part precedes WHERE. If the
            // file holds the same key twice, the later record overwrites the earlier one and both
            // count in written.
            ok = exec(query,
                      QStringLiteral("UPDATE Records SET Tarvelon=?, MeetDate=?, AthleteFirstName=?, "
                                     "AthleteLastName=?, AthleteGender=?, ClubCode=?, ClubName=?") +
                          where,
                      QVariantList{r.RecordTime, date, r.AthleteFirstName, r.AthleteLastName, r.AthleteGender,
                                   r.ClubCode, r.ClubName} +
                          key,
                      error);
        } else {
            ok = exec(query,
                      QStringLiteral("INSERT INTO Records (RecordListName, Course, AgeMin, AgeMax, Distance, "
                                     "RelayCount, Stroke, Gender, AthleteGender, Tarvelon, MeetDate, "
                                     "AthleteFirstName, AthleteLastName, ClubCode, ClubName) VALUES "
                                     "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      key + QVariantList{r.AthleteGender, r.RecordTime, date, r.AthleteFirstName,
                                         r.AthleteLastName, r.ClubCode, r.ClubName},
                      error);
        }
        if (ok)
            ++written;
    }
    // Releases the statement before the commit, which some drivers refuse while a query is active.
    query.finish();
    if (ok && db.commit())
        return true;
    if (ok)
        error = db.lastError().text();
    // Reached after a failed statement or a failed commit. The rows go back to their former state
    // and written to 0, but lines already logged remain.
    db.rollback();
    written = 0;
    return false;
}

} // namespace HyTekRecordFile
