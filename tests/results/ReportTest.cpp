/*
 * Checks the path from a report layout to finished HTML bands, and the data that result reports
 * put into it. The template tests parse a layout text, fill it from hand-made row sets and compare
 * the HTML of the bands. The later tests run on the competition database of ResultsFixture: they
 * date a meet by its sessions and build the heat protocol, which is read back from the
 * PrintProtocol table as one joined text per row. A protocol test stores its time records and
 * adjusts the run store and settings first, since Protocol() builds from what is there when it is
 * called.
 */
#include "ResultsFixture.h"

#include "platform/ReportTemplate.h"
#include "results/HeatProtocol.h"
#include "results/ResultReports.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Values are matched to columns by position, so a row has to list them in the order of the column
// names. Every field is declared as Text, even where the values are numbers such as a LaneID.
platform::RowSet rowsOf(const QStringList& columns, const QList<QVariantList>& values)
{
    QList<platform::FieldDef> fields;
    for (const QString& column : columns)
        fields.append({column, platform::FieldKind::Text});
    platform::RowSet rows(fields);
    for (const QVariantList& row : values)
        rows.appendRow(row);
    return rows;
}

// The body band is repeated for each row of R, and the nested detail repeats its list item over
// the rows of D. The two conditions differ in kind: one compares a field with a fixed value, the
// other asks whether a field has any text.
const QString kTemplate = QStringLiteral(
    "<!DOCTYPE tarvelon-report>\n<report name=\"Test\" margins=\"1 2 3 4\">\n"
    "<band type=\"title\"><p>{{Meet.Name}}</p></band>\n"
    "<band type=\"body\" dataset=\"R\" keep=\"together\"><p>{{Line}}. {{R.Name}}<if test=\"R.Mark != T\"> B</if>"
    "<if test=\"R.Note\"> ({{R.Note}})</if></p><ul><detail dataset=\"D\"><li>{{D.Split}}</li></detail></ul>"
    "<span style=\"{{style:flag:R.Name}}\"></span></band>\n"
    "<band type=\"pagefooter\">Page {{Page}} of {{TotalPages}}</band>\n</report>\n");

TEST(ReportTemplateTest, FillsRowsDetailsConditionsAndRulesWithoutMarkupFromData)
{
    platform::ReportData data;
    data.setRows("Meet", rowsOf({"Name"}, {{"Open"}}));
    data.setRows("R", rowsOf({"LaneID", "Name", "Mark", "Note"},
                             {{1, "<b>Ann & Bo</b>", "T", ""}, {2, "Cy", "C", "late"}}));
    // D is joined to R through LaneID, and its rows keep their own order within a lane: lane 2
    // gets 31.00 and 1:02.00 although the row of lane 1 stands between them.
    data.setDetail("D", rowsOf({"LaneID", "Split"}, {{2, "31.00"}, {1, "30.50"}, {2, "1:02.00"}}), "R", "LaneID");
    platform::ReportStyleRules rules;
    // The rule receives the raw field value, and its result is escaped afterwards. For row 1
    // left(2) takes the opening angle bracket and the b, and the bracket then appears in the HTML
    // as an entity. Cutting an already escaped value would take the ampersand and the l instead.
    rules["flag"] = [](const QString& value, const QString& set, const auto& lookup) {
        return set + ":" + value.left(2) + ":" + lookup("Line");
    };
    const platform::FilledReport report = platform::ReportTemplate::parse(kTemplate, "test").fill(data, rules);

    EXPECT_EQ(report.name, "Test");
    EXPECT_EQ(report.marginsMm, QMarginsF(1, 2, 3, 4));
    // One title, two body bands for the two rows of R and one footer make 4.
    ASSERT_EQ(report.bands.size(), 4);
    EXPECT_EQ(report.bands[0].html, "<p>Open</p>");
    EXPECT_EQ(report.bands[1].html, "<p>1. &lt;b&gt;Ann &amp; Bo&lt;/b&gt;</p><ul><li>30.50</li></ul>"
                                    "<span style=\"R:&lt;b:1\"></span>");
    EXPECT_EQ(report.bands[2].html, "<p>2. Cy B (late)</p><ul><li>31.00</li><li>1:02.00</li></ul>"
                                    "<span style=\"R:Cy:2\"></span>");
    EXPECT_TRUE(report.bands[1].keepTogether);
    // The page placeholders survive the filling; withPageNumbers replaces them in a later step,
    // given the page and the total.
    EXPECT_EQ(platform::withPageNumbers(report.bands[3].html, 1, 2), "Page 1 of 2");
}

TEST(ReportTemplateTest, DetailInColumnsSharesTableRowsAndClosesTheLastOne)
{
    platform::ReportData data;
    data.setRows("R", rowsOf({"LaneID"}, {{1}, {2}}));
    // With two columns the three splits of lane 1 fill one table row and begin a second, which has
    // to be closed although it holds one cell. The two splits of lane 2 end exactly with a row, so
    // no empty row may follow.
    data.setDetail("D", rowsOf({"LaneID", "Split"}, {{1, "a"}, {1, "b"}, {1, "c"}, {2, "d"}, {2, "e"}}), "R", "LaneID");
    const QString text = "<!DOCTYPE tarvelon-report>\n<report name=\"T\"><band dataset=\"R\">"
                         "<table><detail dataset=\"D\" columns=\"2\"><td>{{D.Split}}</td></detail></table></band></report>";
    const platform::FilledReport report = platform::ReportTemplate::parse(text, "test").fill(data);
    ASSERT_EQ(report.bands.size(), 2);
    EXPECT_EQ(report.bands[0].html, "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>");
    EXPECT_EQ(report.bands[1].html, "<table><tr><td>d</td><td>e</td></tr></table>");
}

// A layout is read once and filled again and again, each time with rows of
// their own: columns in another order, a condition that holds for other rows.
TEST(ReportTemplateTest, ALayoutReadOnceFillsEachReportFromItsOwnRows)
{
    const platform::ReportTemplate layout = platform::ReportTemplate::parse(kTemplate, "test");
    platform::ReportData first;
    // No Meet rows, no D rows and no flag rule are given here. The fill accepts that: the detail
    // yields an empty list and the style an empty attribute.
    first.setRows("R", rowsOf({"Name", "Mark", "Note"}, {{"Ann", "T", ""}, {"Bo", "C", ""}}));
    platform::ReportData second;
    // The same fields in other positions: a column index kept from the first fill would put the
    // Note where the Name belongs.
    second.setRows("R", rowsOf({"Note", "Mark", "Name"}, {{"late", "C", "Cy"}, {"", "T", "Di"}}));

    QStringList bands;
    for (const platform::ReportData* data : {&first, &second}) {
        const platform::FilledReport report = layout.fill(*data);
        // Title and footer are left out of the comparison. The line number starts again at 1 for
        // the second report.
        for (const platform::ReportBand* band : report.bandsOf(platform::ReportBand::Body))
            bands << band->html;
    }
    EXPECT_EQ(bands, QStringList({"<p>1. Ann</p><ul></ul><span style=\"\"></span>",
                                  "<p>2. Bo B</p><ul></ul><span style=\"\"></span>",
                                  "<p>1. Cy B (late)</p><ul></ul><span style=\"\"></span>",
                                  "<p>2. Di</p><ul></ul><span style=\"\"></span>"}));
}

TEST(ReportTemplateTest, ForeignFileIsALoadFailureNamingIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("PrintResultHeat-EN.fr3");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?><TfrxReport Version=\"4.15\"/>");
    // Closed before loading, so that the buffered text is on disk when loadFromFile reads it.
    file.close();
    // Starts from a built-in layout, so that there is one in use which a failed load could
    // replace.
    platform::ReportObject report("frxReportCurrentHeat", platform::builtInReportTemplate("PrintResultHeat"));
    try {
        report.loadFromFile(path);
        // Reached when loadFromFile returns without throwing.
        FAIL() << "loaded a foreign file";
    } catch (const platform::EReportError& error) {
        EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
    }
    EXPECT_EQ(report.layout().name(), "Heat Result");  // the layout in use is kept
    // A missing file gives a plain false from loadIfExists, not an exception.
    EXPECT_FALSE(report.loadIfExists(dir.filePath("missing.fr3")));
}

TEST(ReportTemplateTest, BuiltInLayoutsParse)
{
    for (const char* name : {"PrintResultHeat", "PrintResultEvent", "HeatProtocol"})
        EXPECT_FALSE(platform::ReportTemplate::parse(platform::builtInReportTemplate(name), name).name().isEmpty()) << name;
}

TEST(ResultReportsTest, ExportNameAndBackupColours)
{
    EXPECT_EQ(ReportExportName({"Open", "Day 1", "100m Free"}), "Open-Day 1-100m Free");
    // Slash, tab and backslash each become an underscore, while the parts themselves are joined by
    // hyphens.
    EXPECT_EQ(ReportExportName({"A/B", "x\ty", "c\\d"}), "A_B-x_y-c_d");

    const QString grey = "background-color:#D3D3D3", red = "background-color:#FF0000", aqua = "background-color:#00FFFF";
    // Each case pairs a backup time with an end time, both as texts. A gap of 0.15 or 0.16 s is
    // grey, 0.41 s is red in either direction, and an empty backup is aqua. The pairs 1:59.95 with
    // 2:00.10 and 59.95 with 1:00.10 are 0.15 s apart across a full minute, so the texts have to
    // be compared as times.
    const struct {
        const char* backup;
        const char* end;
        QString style;
    } cases[] = {
        {"1:02.45", "1:02.61", grey}, {"", "1:02.61", aqua},       {"1:02.20", "1:02.61", red},
        {"1:59.95", "2:00.10", grey}, {"59.95", "1:00.10", grey},  {"1:02.61", "1:02.20", red},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackupCellStyle(c.backup, c.end), c.style) << c.backup << " " << c.end;
}

class MeetDateTest : public ResultsFixture {};

// An imported or new meet has no EntryDate: the reports date it by its
// first dated session.
TEST_F(MeetDateTest, AMeetWithoutItsDateIsDatedByItsFirstSession)
{
    const auto dateOf = [this](int meetId) { return MeetWithItsDate(db.sql(), meetId).value(0, "EntryDate").asString(); };
    EXPECT_EQ(dateOf(meet), "2026-05-01");

    const int imported = db.AddMeet("Imported");
    EXPECT_EQ(dateOf(imported), "") << "no session at all";
    db.AddSession(imported, 1, "Heats");
    // Runs while the meet has a single session, because the update goes by MeetID and would date
    // later sessions too.
    db.Exec("UPDATE Sessions SET Date = '2026-06-03' WHERE MeetID = ?", {imported});
    const int finals = db.AddSession(imported, 2, "Finals");
    db.Exec("UPDATE Sessions SET Date = '2026-06-02' WHERE ID = ?", {finals});
    db.AddSession(imported, 3, "Undated");
    // Session 2 is a day earlier than session 1, so the earliest date counts and not the lowest
    // session number. The undated third session does not disturb the result.
    EXPECT_EQ(dateOf(imported), "2026-06-02");
    EXPECT_EQ(MeetWithItsDate(db.sql(), imported).value(0, "Name").asString(), "Imported");
}

class ProtocolTest : public ResultsFixture {
protected:
    // Rows() reads in ID order, so the expected lists also check the order in which the protocol
    // was written. The start of the heat is a row of its own without a lane number and reads
    // NULL|0.
    QStringList Protocol(const QString& stroke = "FREE", int relayCount = 1)
    {
        THeatProtocol protocol(db.sql(), db.db());
        protocol.Build(runs, stroke, relayCount, settings);
        return Rows("PrintProtocol", "LaneNr, RelayNr, TimeString, Channel, Side, Status");
    }
};

TEST_F(ProtocolTest, StartReactionTurnsAndFalseStartTimes)
{
    const int lane = Swimmer(heat, 3, "Ash");
    db.AddTime(lane, 0, At(-5), "B", "S", "N", "I");    // long before the start: not listed
    db.AddTime(lane, 0, At(-0.5), "B", "S", "N", "I");  // invalidated by a false start
    db.AddTime(lane, 0, At(0.68), "B", "S", "N", "V");
    db.AddTime(lane, 1, At(31.0), "T", "T");
    db.AddTime(lane, 1, At(31.2), "2", "T");
    db.AddTime(lane, 2, At(62.004), "T", "S");
    // Seconds mode also applies to the start's time of day: 10:00:00 becomes 36000.00. The record
    // at -0.50 stands ahead of the start row because the list runs in time order.
    settings.TimeInSecondsMode = true;
    EXPECT_EQ(Protocol(), QStringList({"3|0|-0.50|B|S|I", "NULL|0|36000.00|I|R|V", "3|0|0.68|B|S|V",
                                       "3|1|31.00|T|T|V", "3|1|31.20|2|T|V", "3|2|62.00|T|S|V"}));
}

TEST_F(ProtocolTest, BackstrokeReactionIsAValidTouchInBlockPrecision)
{
    // With three digits 0.4567 s is listed as 0.456: the fourth digit is dropped, not rounded. The
    // record is stored with status I, but the protocol shows V.
    settings.PrecisionStartblock = 3;
    const int lane = Swimmer(heat, 1, "Ash");
    db.AddTime(lane, 0, At(0.4567), "T", "S", "I", "I");
    EXPECT_EQ(Protocol("BACK"), QStringList({"NULL|0|10:00:00.00|I|R|V", "1|0|0.456|T|S|V"}));
}

TEST_F(ProtocolTest, TakeoversAgainstTheRunStoresTouches)
{
    const int lane = db.AddLane(heat, 2, true);
    db.AddTime(lane, 1, At(30.0), "T", "S");
    db.AddTime(lane, 1, At(29.95), "B", "S");
    db.AddTime(lane, 2, At(61.0), "B", "S");  // the run store holds no touch 2
    // In a relay the block time is measured against the touch held in the run store, whose lanes
    // are indexed by lane number: 29.95 - 30.00 gives -0.05. Nothing is stored for touch 2, so the
    // block time there reads as three dashes. The pad touch itself keeps its race time of 30.00.
    TRunLane::SetTouch(runs.Lanes[2].TouchpadTime, 1, At(30.0));
    EXPECT_EQ(Protocol("FREE", 4), QStringList({"NULL|0|10:00:00.00|I|R|V", "2|1|-0.05|B|S|V", "2|1|30.00|T|S|V",
                                                 "2|2|---|B|S|V"}));
}

TEST_F(ProtocolTest, HeatAcrossMidnightIsCompleteAndInOrder)
{
    const int late = db.AddHeat(event.id, 2);
    const int start = 23 * 36000000 + 59 * 600000 + 50 * 10000;  // 23:59:50
    Start(late, start);
    runs.HeatID = late;
    const int lane = Swimmer(late, 1, "Ash");
    db.AddTime(lane, 0, start + 6500, "B", "S");
    // A day has 864000000 units of 0.1 ms, and the start lies 100000 units before midnight. start
    // + 310000 wraps to 210000, which is 00:00:21 and smaller than the start. The protocol has to
    // allow for the new day to get 31.00; sorted by the stored values, this row would come before
    // the start.
    db.AddTime(lane, 1, (start + 310000) % 864000000, "T", "T");
    db.AddTime(lane, 2, (start + 620000) % 864000000, "T", "S");
    EXPECT_EQ(Protocol(), QStringList({"NULL|0|23:59:50.00|I|R|V", "1|0|0.65|B|S|V", "1|1|31.00|T|T|V",
                                       "1|2|1:02.00|T|S|V"}));
}

TEST_F(ProtocolTest, WithoutValidStartTheProtocolIsEmpty)
{
    const int unstarted = db.AddHeat(event.id, 2);
    runs.HeatID = unstarted;
    // The lane has a touch, but the heat has no start record on lane 0 to measure it from, so not
    // even the touch is listed.
    db.AddTime(Swimmer(unstarted, 1, "Ash"), 1, At(31), "T", "T");
    EXPECT_TRUE(Protocol().isEmpty());
}

} // namespace
