/*
 * Checks the path of a record list from raw bytes to database rows. The lowest layer decodes a
 * four-byte time into ten-thousandths of a second. Above it, files put together from 120-byte
 * blocks go through Read, which yields a course, a list name and records, or an error text. The
 * last test passes such a result on to Write and counts and compares the rows in a temporary
 * competition database. The block helpers are shared by all tests of the file reader, so an offset
 * changed there shifts the input of every one of them.
 */
#include "exchange/HyTekRecordFile.h"
#include "exchange/MBFSingle.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// One decoder case: status is the expected return value, result the expected content of the output
// variable afterwards.
struct MbfCase {
    const char* name;
    unsigned char bytes[4];
    int status;
    int result;
};

class DecodeMBFSingleTest : public ::testing::TestWithParam<MbfCase> {};

TEST_P(DecodeMBFSingleTest, DecodesToTenThousandths)
{
    const MbfCase& c = GetParam();
    // A start value that the successful cases do not produce, so a result of 4711 shows that the
    // decoder left the variable alone.
    int result = 4711;
    EXPECT_EQ(DecodeMBFSingle(c.bytes, &result), c.status);
    EXPECT_EQ(result, c.result);
}

// Results are seconds times 10000: 59.87 s becomes 598700 and 0.05 s becomes 500. A zero exponent
// still counts as success and writes 0, whatever the other bytes hold. The names become part of
// the test names, where a dot is not allowed, hence the underscores.
INSTANTIATE_TEST_SUITE_P(
    Bytes, DecodeMBFSingleTest,
    ::testing::Values(MbfCase{"s59_87", {0xE1, 0x7A, 0x6F, 0x86}, 1, 598700},
                      MbfCase{"s21_3", {0x66, 0x66, 0x2A, 0x85}, 1, 213000},
                      MbfCase{"s0_05", {0xCD, 0xCC, 0x4C, 0x7C}, 1, 500},
                      MbfCase{"s125_44", {0x48, 0xE1, 0x7A, 0x87}, 1, 1254400},
                      MbfCase{"zeroExponent", {0x12, 0x34, 0x56, 0x00}, 1, 0},
                      MbfCase{"negative", {0x00, 0x00, 0xC0, 0x81}, 1, -15000},
                      // The product is rounded to single precision before the half is added.
                      MbfCase{"singlePrecisionRounding", {0xFE, 0x03, 0x20, 0x85}, 1, 200020},
                      // Out of range either way: the result stays as it was.
                      MbfCase{"tooLarge", {0x17, 0xB7, 0x51, 0x92}, -1, 4711},
                      MbfCase{"tooSmall", {0x17, 0xB7, 0xD1, 0x92}, -1, 4711}),
    [](const auto& info) { return std::string(info.param.name); });

// With no source the result keeps its 7; with no result pointer the call must return -1 instead of
// writing.
TEST(DecodeMBFSingle, MissingPointerIsRefused)
{
    const unsigned char bytes[4] = {0xE1, 0x7A, 0x6F, 0x86};
    int result = 7;
    EXPECT_EQ(DecodeMBFSingle(nullptr, &result), -1);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(DecodeMBFSingle(bytes, nullptr), -1);
}

// One 120-byte block with the given texts at their offsets, blanks elsewhere.
class Block {
public:
    Block() : bytes_(HyTekRecordFile::BlockSize, ' ') {}
    Block& at(int offset, const QByteArray& text)
    {
        // Replaces as many bytes as the text has, so the block keeps its length as long as offset
        // plus text stays within it. A later call may overwrite an earlier one, which the import
        // test uses to change the codes of a finished record.
        bytes_.replace(offset, text.size(), text);
        return *this;
    }
    // Lets blocks be joined with + into the bytes of a whole file.
    operator QByteArray() const { return bytes_; }

private:
    QByteArray bytes_;
};

// The count is four characters wide, right-aligned, and includes the header block itself: "   4"
// announces three records and "   1" none.
QByteArray header(const QByteArray& count, char course = 'L', const QByteArray& list = "Club records")
{
    return Block().at(3, count).at(14, QByteArray(1, course)).at(15, list);
}

// Encoded times named after their seconds: Read turns the first into 667200, and the second has
// the same bytes as the decoder case s59_87.
const QByteArray k66_72 = QByteArray::fromHex("a4700587");
const QByteArray k59_87 = QByteArray::fromHex("e17a6f86");

// The first character is the gender code and the second the stroke code, so "13" reads as M and
// BREAST. The blanks after the distance are the two age limits, which read as -1.
Block individual(const QByteArray& name, const QByteArray& date, const QByteArray& time,
                      const QByteArray& club = "SV Musterstadt")
{
    // date: month, day, year, century ("07211920").
    return Block()
        .at(0, "13 100    I")
        .at(11, name)
        .at(41, club)
        .at(91, date.left(6))
        .at(97, time)
        .at(103, "SVM")
        .at(109, date.mid(6, 2));
}

TEST(HyTekRecordFile, ReadsHeaderAndRecordFields)
{
    // A relay uses the same offsets with other meanings: the text at 11 becomes the club name and
    // the text at 41 the athlete's last name.
    const QByteArray relay = Block()
                                 .at(0, "25400   99R")
                                 .at(11, "SV Musterstadt I")
                                 .at(41, "Team names")
                                 .at(91, "031521")
                                 .at(97, k59_87)
                                 .at(109, "20");
    const QByteArray file = header("   4") + individual("Anna Maria Muster", "07211920", k66_72) +
                            individual("Einwort", "01022020", k59_87) + relay;
    HyTekRecordFile::TRecFile rec;
    QString error;
    ASSERT_TRUE(HyTekRecordFile::Read(file, rec, error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(rec.Course, "LCM");
    EXPECT_EQ(rec.ListName, "Club records");
    ASSERT_EQ(rec.Records.size(), 3);

    const TRecord& anna = rec.Records[0];
    EXPECT_EQ(anna.AgeMin, -1);
    EXPECT_EQ(anna.AgeMax, -1);
    EXPECT_EQ(anna.Distance, 100);
    EXPECT_EQ(anna.RelayCount, 1);
    EXPECT_EQ(anna.Stroke, "BREAST");
    EXPECT_EQ(anna.Gender, "M");
    EXPECT_EQ(anna.AthleteGender, "M");
    EXPECT_EQ(anna.AthleteFirstName, "Anna");
    // The name is split at its first blank, so what follows "Anna" stays together as the last
    // name.
    EXPECT_EQ(anna.AthleteLastName, "Maria Muster");
    EXPECT_EQ(anna.ClubName, "SV Musterstadt");
    EXPECT_EQ(anna.ClubCode, "SVM");
    EXPECT_EQ(anna.MeetDate.date(), QDate(2019, 7, 21));
    EXPECT_EQ(anna.RecordTime, 667200);

    // A single word is the last name, with no first name left from the record before.
    EXPECT_EQ(rec.Records[1].AthleteFirstName, "");
    EXPECT_EQ(rec.Records[1].AthleteLastName, "Einwort");

    const TRecord& team = rec.Records[2];
    EXPECT_EQ(team.Gender, "F");
    EXPECT_EQ(team.Stroke, "MEDLEY");
    EXPECT_EQ(team.Distance, 400);
    EXPECT_EQ(team.AgeMin, -1); // "  " is no number
    EXPECT_EQ(team.AgeMax, 99);
    // The "R" at offset 10 stands where an individual record has "I"; it gives four swimmers
    // instead of one.
    EXPECT_EQ(team.RelayCount, 4);
    EXPECT_EQ(team.ClubName, "SV Musterstadt I");
    EXPECT_EQ(team.AthleteLastName, "Team names");
    EXPECT_EQ(team.AthleteFirstName, "");
    EXPECT_EQ(team.MeetDate.date(), QDate(2021, 3, 15));
}

TEST(HyTekRecordFile, CourseAndCodeTables)
{
    const struct {
        char course;
        const char* expected;
    } courses[] = {{'L', "LCM"}, {'S', "SCM"}, {'Y', "SCY"}, {' ', "OPEN"}, {'x', "OPEN"}};
    for (const auto& c : courses) {
        HyTekRecordFile::TRecFile rec;
        QString error;
        ASSERT_TRUE(HyTekRecordFile::Read(header("   1", c.course), rec, error));
        EXPECT_EQ(rec.Course, c.expected) << c.course;
        EXPECT_TRUE(rec.Records.isEmpty());
    }
    const struct {
        const char* codes;
        const char* gender;
        const char* stroke;
    } codes[] = {{"01", "X", "FREE"}, {"22", "F", "BACK"}, {"14", "M", "FLY"}, {"96", "A", "UNKNOWN"}};
    for (const auto& c : codes) {
        HyTekRecordFile::TRecFile rec;
        QString error;
        ASSERT_TRUE(HyTekRecordFile::Read(header("   2") + Block().at(0, c.codes), rec, error));
        ASSERT_EQ(rec.Records.size(), 1);
        EXPECT_EQ(rec.Records[0].Gender, c.gender) << c.codes;
        EXPECT_EQ(rec.Records[0].Stroke, c.stroke) << c.codes;
    }
}

TEST(HyTekRecordFile, UnreadableFilesGiveAReason)
{
    // The count of 3 stands for the header and two records, but just one record follows.
    const QByteArray twoRecords = header("   3") + individual("A B", "07211920", k66_72);
    const struct {
        const char* name;
        QByteArray bytes;
        bool read;
        int records;
    } cases[] = {
        {"count with trailing blanks", header("4   ") + individual("A B", "07211920", k66_72), false, 0},
        {"shorter than a header", header("   4").left(119), false, 0},
        {"empty", QByteArray(), false, 0},
        // Announces two, holds one and a half: the whole block is read.
        {"cut file", twoRecords + QByteArray(60, ' '), true, 1},
    };
    for (const auto& c : cases) {
        HyTekRecordFile::TRecFile rec;
        QString error;
        EXPECT_EQ(HyTekRecordFile::Read(c.bytes, rec, error), c.read) << c.name;
        // An error text is expected in all four cases, so a caller cannot take a true from Read as
        // proof that the file was complete.
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_EQ(rec.Records.size(), c.records) << c.name;
    }
}

// A copy of the template database.
class RecordsRig : public ::testing::Test {
protected:
    int Count(const QString& where = QString())
    {
        QSqlQuery query("SELECT COUNT(*) FROM Records " + where, db);
        // -1 marks a query that failed, which keeps it apart from a table with no matching rows.
        return query.next() ? query.value(0).toInt() : -1;
    }
    bool Import(const QByteArray& bytes, int& written)
    {
        HyTekRecordFile::TRecFile rec;
        QString error;
        EXPECT_TRUE(HyTekRecordFile::Read(bytes, rec, error)) << error.toStdString();
        // Returns the outcome of Write alone; a failed Read is reported by the expectation above
        // and does not stop the import. The log collects lines over all imports of a test.
        return HyTekRecordFile::Write(db, rec, [this](const QString& line) { log << line; }, written, error);
    }

    // file must stay declared before db, because db is initialised from it.
    testsupport::TemporaryCompetitionDb file;
    QSqlDatabase& db = file.db();
    QStringList log;
};

TEST_F(RecordsRig, ImportsUpdatesByKeyAndSkipsRecordsWithoutTime)
{
    // The count of 5 is the header and four records. The changed codes give the records different
    // genders or strokes, so none of them updates another. "Kein Zeit" has four zero bytes as its
    // time and is the one left out, so three are written.
    const QByteArray file = header("   5") + individual("Anna Maria Muster", "07211920", k66_72) +
                            QByteArray(individual("Blank Date", "        ", k59_87).at(0, "2")) +
                            QByteArray(individual("Kein Zeit", "07211920", QByteArray(4, '\0')).at(0, "21")) +
                            QByteArray(individual("Bad Month", "13011920", k59_87).at(0, "24"));
    int written = 0;
    ASSERT_TRUE(Import(file, written));
    EXPECT_EQ(written, 3);
    EXPECT_EQ(Count(), 3);
    EXPECT_TRUE(log.contains("Can't Import Records with no time Kein Zeit"));

    QSqlQuery anna(db);
    anna.prepare("SELECT RecordListName, Course, AgeMin, AgeMax, Distance, RelayCount, Stroke, Gender, "
                 "AthleteFirstName, AthleteLastName, MeetDate, Tarvelon, RecordListType, MeetCity "
                 "FROM Records WHERE AthleteLastName='Maria Muster'");
    ASSERT_TRUE(anna.exec() && anna.next());
    // Values are compared as text, so the number types the driver returns do not matter. The list
    // covers columns 0 to 11; the two after it are not filled by the import and stay NULL.
    const QVariantList expected = {"Club records", "LCM", -1,     -1,           100,          1,
                                   "BREAST",       "M",   "Anna", "Maria Muster", "2019-07-21", 667200};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(anna.value(i).toString(), expected[i].toString()) << i;
    EXPECT_TRUE(anna.value(12).isNull());
    EXPECT_TRUE(anna.value(13).isNull());
    // Blank digits and month 13 both end as NULL: a date that cannot be read does not cost the
    // record.
    EXPECT_EQ(Count("WHERE MeetDate IS NULL"), 2);

    // The same file again, with a new time for Anna: rows are updated, none added.
    db.exec("UPDATE Records SET RecordListType='National' WHERE AthleteLastName='Maria Muster'");
    QByteArray again = file;
    // Anna's block follows the 120-byte header and her time is at offset 97 in it, so bytes 217 to
    // 220 are exchanged. Her key fields stay the same, and her row goes from 667200 to 598700.
    again.replace(120 + 97, 4, k59_87);
    ASSERT_TRUE(Import(again, written));
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(Count("WHERE AthleteLastName='Maria Muster' AND Tarvelon=598700 AND RecordListType='National'"), 1);
}

} // namespace
