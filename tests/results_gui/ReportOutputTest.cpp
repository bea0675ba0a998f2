/*
 * Prints heats, events and protocols from a database filled with chosen swimmers and reads the
 * results back through the preview list, exported files and outside programs. A test builds a
 * PrintWindow, opens it, triggers a menu action and then looks at window.output, window.boxes or
 * window.shell. With ShowPrintingDialog off a report goes to the printer, which here writes a PDF
 * to output.pdfPath; with it on the report lands in output.previews. Checks that need pdftotext,
 * pdftoppm, unzip or soffice are skipped where the program is not installed.
 */
#include "PrintWindowRig.h"

#include "foundations/KeDB.h"
#include "platform/BandLayout.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

namespace {

// Waits up to 30 seconds and returns the standard output as UTF-8. The exit code is not looked at:
// a program that does not start yields an empty string, and the failure then shows in what the
// caller expects of the text.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool installed(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// Creates the folder first, since opening a file for writing does not create missing directories.
// The ASSERT leaves only this helper, so the calling test goes on after a failure here.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The smallest layout that can be told apart from the built-in one: its name turns up as the name
// of the filled report.
QString templateNamed(const QString& name)
{
    return "<!DOCTYPE tarvelon-report>\n<report name=\"" + name
        + "\">\n<band type=\"body\" dataset=\"PrintResultTable\">{{PrintResultTable.LastName}}</band>\n</report>\n";
}

// Lanes follow the order of the list. Ash and Ann differ by 0.004 s but both read 1:02.00 in
// hundredths, so they tie for place 1 and Cole takes place 3. The name with markup characters
// shows whether texts are escaped on the way out.
const QList<QPair<QString, double>> kFixtureHeat{{"Cole", 62.15}, {"Ash", 62.004}, {"<b>Ann & Bo</b>", 62.008}};

// How many pixels of each colour a page shows, from the PDF drawn by pdftoppm.
std::map<QRgb, int> pageColours(const QString& pdf, const QString& prefix)
{
    run("pdftoppm", {"-r", "50", "-f", "1", "-l", "1", "-png", pdf, prefix});
    // pdftoppm adds the page number to the prefix, padded to the digits of the page count, so "-1"
    // fits documents of up to nine pages.
    const QImage page(prefix + "-1.png");
    std::map<QRgb, int> counts;
    // Forces the alpha bits on, so the keys can be compared with opaque 0xFF... colours. An image
    // that could not be loaded has height 0 and gives an empty map.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            ++counts[page.pixel(x, y) | 0xFF000000u];
    return counts;
}

TEST(HeatReportTest, PrintsTheFixtureHeatAsPdfWithoutAWindow)
{
    if (!installed("pdftotext") || !installed("pdftoppm"))
        GTEST_SKIP() << "poppler-utils are not installed";
    PrintWindow window(kFixtureHeat);
    ASSERT_TRUE(window.Open());
    // Manual buttons: lane 1 0.15 s from its end time, lane 2 0.45 s, lane 3 none.
    TRunLane::SetTouch(window.form->Runs.Lanes[1].ManualTime1, 2, PrintWindow::kStart + 623000);
    // 624500 is 62.45 s after the start, against an end time of 62.004 s for lane 2. Lane 1 has
    // 62.30 s against 62.15 s.
    TRunLane::SetTouch(window.form->Runs.Lanes[2].ManualTime1, 2, PrintWindow::kStart + 624500);
    // Has to be off before the trigger, as it decides between printer and preview.
    window.form->Settings.ShowPrintingDialog = false;
    window.output.pdfPath = window.folder.filePath("heat.pdf");

    window.form->ResultofCurrentHeat1->trigger();

    EXPECT_TRUE(window.output.previews.isEmpty());
    ASSERT_EQ(window.output.printed.size(), 1);
    // Ligatures ("ffi") come back as their own characters; compatibility
    // normalisation spells them out.
    const QString text =
        run("pdftotext", {"-layout", window.output.pdfPath, "-"}).normalized(QString::NormalizationForm_KC);
    for (const char* expected : {"Official results:", "Meet: Open, NOR, Date: 2026-05-01", "Session: Day 1, LCM",
                                 "Event: 1, 100m Free", "Heat: 1", "Details for each Lane:", "Reaction time: 0.68",
                                 "50 m", "Result ordered by lane:", "RT = Reaction Time", "Result of one Heat only",
                                 "Page 1 of 1"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    // Matches place, lane and name in printed order, and for lanes 2 and 1 the manual time as
    // well. The two tied swimmers both carry a 1, and the next place is 3.
    const QRegularExpression places("1 +2 +Ash F.*1:02.45.*\\n.*1 +3 +<b>Ann & Bo</b> F.*\\n.*3 +1 +Cole F.*1:02.30");
    EXPECT_TRUE(places.match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(window.boxes.shown().empty());

    const std::map<QRgb, int> colours = pageColours(window.output.pdfPath, window.folder.filePath("heat"));
    // At 50 dots per inch, more than 20 pixels of a colour stand for a filled area and not for a
    // few stray dots. A missing colour counts as 0.
    for (QRgb colour : {0xFFD3D3D3u, 0xFFFF0000u, 0xFF00FFFFu, 0xFF87CEEBu})  // grey, red, aqua, sky blue
        EXPECT_GT(colours.count(colour) ? colours.at(colour) : 0, 20) << std::hex << colour;
}

TEST(HeatReportTest, PreviewGetsTheReportWithTheExportName)
{
    PrintWindow window(kFixtureHeat);
    ASSERT_TRUE(window.Open());
    window.form->PrintCurrentEvent1->trigger();
    ASSERT_EQ(window.output.previews.size(), 1);
    EXPECT_EQ(window.output.previews[0].name, "Event Results");
    // The suggested file name is put together from the meet, the session and the event.
    EXPECT_EQ(window.output.exportNames[0], "Open-Day 1-100m Free");
    EXPECT_TRUE(window.output.previews[0].html().contains("1. F Ash"));
}

TEST(HeatReportTest, TemplateChoiceKeepsTheLayoutLoadedLast)
{
    PrintWindow window(kFixtureHeat);
    ASSERT_TRUE(window.Open());
    // Switches the event between single and relay, reloads the event table so the form sees it,
    // and prints. Returns the name of the report and takes it off the list, so an empty string
    // means this very call brought no preview.
    auto printEvent = [&](int relayCount) {
        window.form->SendSQLCmd("UPDATE Event SET RelayCount = ?", {relayCount});
        window.form->Database->EventADOTable.refresh();
        window.form->PrintCurrentEvent1->trigger();
        return window.output.previews.isEmpty() ? QString() : window.output.previews.takeLast().name;
    };
    EXPECT_EQ(printEvent(1), "Event Results");
    writeFile(window.form->Core().PrintTeamEventResultReportFileName, templateNamed("Team Layout").toUtf8());
    EXPECT_EQ(printEvent(4), "Team Layout");
    // A single event with no template file of its own does not go back to the built-in layout; the
    // team layout loaded by the call before stays in use.
    EXPECT_EQ(printEvent(1), "Team Layout");

    // Now the single event has a file, but one that is not in the expected report format. Loading
    // it must end in a message that names the file, and in no preview.
    writeFile(window.form->Core().PrintEventResultReportFileName, "object Report: TfrxReport\nend\n");
    window.boxes.expect(platform::IDOK);
    EXPECT_EQ(printEvent(1), "");
    ASSERT_EQ(window.boxes.shown().size(), 1u);
    const QString failure = window.boxes.shown().front().text;
    EXPECT_TRUE(failure.startsWith("Error while showing frxReportCurrentEvent: ")) << failure.toStdString();
    EXPECT_TRUE(failure.contains(window.form->Core().PrintEventResultReportFileName));
}

TEST(HeatReportTest, DirectPrintWithoutPrinterSaysSo)
{
    PrintWindow window(kFixtureHeat);
    ASSERT_TRUE(window.Open());
    window.form->Settings.ShowPrintingDialog = false;
    window.output.printerInstalled = false;
    // The box needs its answer queued before the print is started.
    window.boxes.expect(platform::IDOK);
    window.form->ResultofCurrentHeat1->trigger();
    ASSERT_EQ(window.boxes.shown().size(), 1u);
    EXPECT_TRUE(window.boxes.shown().front().text.contains("No printer"));
}

// The event printout numbers its lines by place: swimmers tied in one heat
// and across heats share the place, the next takes its position. The meet
// without its date is dated by its session.
TEST(EventReportTest, TiedSwimmersPrintTheSamePlaceAcrossHeats)
{
    if (!installed("pdftotext"))
        GTEST_SKIP() << "poppler-utils are not installed";
    QList<QPair<QString, double>> swimmers{{"Bea", 62.0}, {"Ada", 61.5}, {"Cy", 62.0}, {"Eve", 63.0}};
    // Fills the first heat to its last lane, which pushes the next swimmer into heat 2. The
    // fillers need 74 s or more and so stay behind the five swimmers that are checked.
    for (int i = static_cast<int>(swimmers.size()); i < PrintWindow::kLanesPerHeat; ++i)
        swimmers.append({QString("Slow%1").arg(i), 70.0 + i});
    swimmers.append({"Dan", 62.004});  // heat 2, the same hundredth
    PrintWindow window(swimmers);
    // Changes the database file before the window opens it, so the meet is loaded without a date
    // and the session's date has to take its place.
    ASSERT_TRUE(testsupport::runOnFile(window.fixture.path(), {"UPDATE Meet SET EntryDate = NULL",
                                                              "UPDATE Sessions SET Date = '2026-05-02'"}));
    ASSERT_TRUE(window.Open());
    window.form->Settings.ShowPrintingDialog = false;
    window.output.pdfPath = window.folder.filePath("event.pdf");

    window.form->PrintCurrentEvent1->trigger();

    ASSERT_EQ(window.output.printed.size(), 1);
    const QString text = run("pdftotext", {"-layout", window.output.pdfPath, "-"});
    EXPECT_TRUE(text.contains("Open, NOR, 2026-05-02, Day 1")) << text.toStdString();
    QStringList places;
    for (const QRegularExpressionMatch& line : QRegularExpression("(\\d+)\\. F (\\w+),.*Heat: (\\d)").globalMatch(text))
        places << line.captured(1) + " " + line.captured(2) + " " + line.captured(3);
    // Bea, Cy and Dan all read 1:02.00 and share place 2, though Dan swam in heat 2 with 62.004.
    // Eve is the fifth in order and gets 5, not 3.
    EXPECT_EQ(places.mid(0, 5), (QStringList{"1 Ada 1", "2 Bea 1", "2 Cy 1", "2 Dan 2", "5 Eve 1"}))
        << text.toStdString();
}

// The xml entry of an office file, checked to be well formed.
QString zippedXml(const QString& file, const QString& entry)
{
    const QString xml = run("unzip", {"-p", file, entry});
    QXmlStreamReader reader(xml);
    // The reader stops at the end or at the first error, so hasError answers for the whole entry.
    // Empty output from unzip is an error as well.
    while (!reader.atEnd())
        reader.readNext();
    EXPECT_FALSE(reader.hasError()) << entry.toStdString() << ": " << reader.errorString().toStdString();
    return xml;
}

TEST(HeatReportTest, AllSevenExportsReadBack)
{
    if (!installed("unzip"))
        GTEST_SKIP() << "unzip is not installed";
    PrintWindow window(kFixtureHeat);
    ASSERT_TRUE(window.Open());
    window.form->ResultofCurrentHeat1->trigger();
    ASSERT_EQ(window.output.previews.size(), 1);
    const platform::FilledReport& report = window.output.previews[0];
    // Gives each format its own file by its suffix, and the same format the same path every time
    // it is asked for.
    auto path = [&](const QString& format) { return window.folder.filePath("out." + platform::exportSuffix(format)); };
    for (const char* format : {"PDF", "HTML", "CSV", "ODT", "RTF", "ODS", "XLSX"})
        EXPECT_TRUE(platform::exportReport(report, format, path(format))) << format;
    // Of the seven exports only the PDF was handed to the shell to be opened.
    EXPECT_EQ(window.shell.opened, QStringList(path("PDF")));

    auto read = [](const QString& file) {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    };
    // Place 1, lane 2, and the time cut to hundredths from 62.004 s.
    EXPECT_TRUE(read(path("CSV")).contains("1;2;Ash F;Club;NOR;;1:02.00;")) << read(path("CSV")).toStdString();
    EXPECT_TRUE(read(path("HTML")).contains("&lt;b&gt;Ann &amp; Bo&lt;/b&gt;"));
    EXPECT_TRUE(read(path("RTF")).contains("1:02.15"));
    EXPECT_TRUE(read(path("RTF")).contains("Cole"));
    EXPECT_TRUE(zippedXml(path("ODT"), "content.xml").contains("Ash"));
    const QString ods = zippedXml(path("ODS"), "content.xml");
    // Either order of first and last name is accepted in the spreadsheet cell.
    EXPECT_TRUE(ods.contains("<text:p>Ash F</text:p>") || ods.contains("<text:p>F Ash</text:p>")) << ods.toStdString();
    EXPECT_TRUE(ods.contains("&lt;b&gt;Ann &amp; Bo&lt;/b&gt;"));
    // An XLSX file keeps its cell texts in a shared table apart from the sheets, so names and
    // times are looked up there.
    const QString strings = zippedXml(path("XLSX"), "xl/sharedStrings.xml");
    EXPECT_TRUE(strings.contains("1:02.15") && strings.contains("Cole"));

    if (installed("soffice")) {
        for (const char* format : {"ODT", "ODS", "XLSX", "RTF"}) {
            // Text documents are converted to txt and spreadsheets to csv. Each format has its own
            // output folder, because ODT and RTF would both write the same txt name and one would
            // replace the other.
            run("soffice", {"--headless", "--convert-to", format == QString("ODT") || format == QString("RTF") ? "txt" : "csv",
                            "--outdir", window.folder.filePath(format), path(format)});
            const QDir out(window.folder.filePath(format));
            const QStringList files = out.entryList(QDir::Files);
            ASSERT_EQ(files.size(), 1) << format;
            EXPECT_TRUE(read(out.filePath(files[0])).contains("Cole")) << format;
        }
    }
}

TEST(ReportLayoutTest, FortyResultEventNeverSplitsABand)
{
    QList<QPair<QString, double>> swimmers;
    // Every time is 0.37 s slower than the one before, so there are no ties and the number in the
    // name equals the place: Swimmer40 swims 60.0 + 39 * 0.37 = 74.43 s and is printed as 40.
    for (int i = 0; i < 40; ++i)
        swimmers.append({QString("Swimmer%1").arg(i + 1, 2, 10, QChar('0')), 60.0 + i * 0.37});
    PrintWindow window(swimmers);
    ASSERT_TRUE(window.Open());
    window.form->PrintCurrentEvent1->trigger();
    ASSERT_EQ(window.output.previews.size(), 1);
    const platform::FilledReport& report = window.output.previews[0];
    ASSERT_EQ(report.bandsOf(platform::ReportBand::Body).size(), 40);

    const QString pdf = window.folder.filePath("event.pdf");
    QPdfWriter writer(pdf);
    writer.setResolution(300);
    platform::ReportLayout layout(report, writer);
    // With a single page there would be no page break for a band to be split at, and the check
    // below would prove nothing.
    EXPECT_GT(layout.pageCount(), 1);
    ASSERT_EQ(layout.placements().size(), 40);
    for (const auto& placement : layout.placements())
        EXPECT_FALSE(placement.split);
    // The last result stands on the last page, so no page without results follows it.
    EXPECT_EQ(layout.placements().last().page, layout.pageCount());
    ASSERT_TRUE(layout.paint());
    if (installed("pdftotext")) {
        const QString text = run("pdftotext", {"-layout", pdf, "-"});
        // Each page has to carry the total page count, which is known only after the whole layout
        // is done.
        EXPECT_EQ(text.count(QRegularExpression("Page \\d+ of " + QString::number(layout.pageCount()))), layout.pageCount());
        EXPECT_TRUE(text.contains(QRegularExpression("40\\. F Swimmer40, , , Club, NOR, Heat: 5, Lane: 8")));
        // Every page but the first opens with the event's header, and each
        // band's intermediates stand on the page of its result.
        const QStringList pages = text.split(QChar('\f'), Qt::SkipEmptyParts);
        // pdftotext ends each page with a form feed. The empty part behind the last one is
        // skipped, or the count would be one too high.
        ASSERT_EQ(pages.size(), layout.pageCount());
        for (const QString& page : pages) {
            EXPECT_TRUE(page.contains("1. 100m Free M"));
            // The header writes "100m" without a blank and so does not add to the count of "100
            // m", which appears in the intermediates of a result.
            EXPECT_EQ(page.count(QRegularExpression("Heat: \\d, Lane:")), page.count("100 m"));
        }
    }
}

TEST(ReportLayoutTest, EveryBandOfTheBuiltInReportsIsLaidOutLineByLine)
{
    // A band outside the markup the quick layout knows would fall back to a
    // text document of its own: correct, but several times slower.
    PrintWindow window(kFixtureHeat);
    ASSERT_TRUE(window.Open());
    // The preview has to be on, since the bands are taken from the filled reports in
    // output.previews.
    window.form->Settings.ShowPrintingDialog = true;
    window.form->ResultofCurrentHeat1->trigger();
    window.form->PrintCurrentEvent1->trigger();
    window.form->ProtocolOfCurrentHeat1->trigger();
    ASSERT_EQ(window.output.previews.size(), 3);
    QPdfWriter writer(window.folder.filePath("bands.pdf"));
    writer.setResolution(300);
    for (const platform::FilledReport& report : window.output.previews) {
        // Margins differ by report, and the width on the next lines depends on them, so the page
        // is set up again for each one.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, report.marginsMm,
                                         QPageLayout::Millimeter));
        const double width = writer.pageLayout().paintRectPixels(300).width();
        for (const platform::ReportBand& band : report.bands) {
            // The page numbers are filled in before parsing, so the markup is tested in the form
            // in which it is printed.
            const QString html = platform::withPageNumbers(band.html, 1, 1);
            const auto blocks = platform::parseBandMarkup(html);
            // Stops the test here, because the next line dereferences the result.
            ASSERT_TRUE(blocks.has_value()) << html.toStdString();
            EXPECT_TRUE(platform::BandLayout::fromBlocks(*blocks, writer, width)) << html.toStdString();
        }
    }
}

TEST(ReportDesignerTest, HeatDesignerOnANewDatabaseBuildsTablesAndOpensTheBuiltInTemplate)
{
    PrintWindow window(kFixtureHeat);
    ASSERT_TRUE(window.Open());
    // No heat was printed before this, so the tables checked below can only come from the designer
    // item itself.
    window.form->PrintHeat1->trigger();

    KeDB tables;
    tables.Connection = window.form->Database->connection();
    EXPECT_TRUE(tables.TableExists("PrintResults"));
    EXPECT_TRUE(tables.TableExists("PrintResultsOrderedByLane"));
    EXPECT_TRUE(window.output.previews.isEmpty());
    EXPECT_TRUE(window.output.printed.isEmpty());
    const QString path = window.form->Core().PrintHeatResultReportFileName;
    // The template file did not have to exist before: the item writes the built-in template to
    // this path and then has it opened. What is on disk must equal the built-in text.
    EXPECT_EQ(window.shell.opened, QStringList(path));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), platform::builtInReportTemplate("PrintResultHeat"));
    EXPECT_TRUE(window.boxes.shown().empty());

    // Where nothing opens the template, the operator hears where it is.
    window.shell.accepts = false;
    // The shell refuses from here on, and the box needs its answer ready before the next trigger.
    window.boxes.expect(platform::IDOK);
    window.form->PrintEvent1->trigger();
    ASSERT_EQ(window.boxes.shown().size(), 1u);
    EXPECT_TRUE(window.boxes.shown().front().text.contains(window.form->Core().PrintEventResultReportFileName))
        << window.boxes.shown().front().text.toStdString();
}

TEST(ProtocolReportTest, ProtocolOfTheRunHeatAndOfAHeatWithoutStart)
{
    PrintWindow window(kFixtureHeat);
    ASSERT_TRUE(window.Open());
    // A block time of lane 1 invalidated by a false start, just before the start.
    window.form->SendSQLCmd("INSERT INTO Times (LaneID, RelayNr, DayTime, Channel, Side, Invers, Status) "
                            "SELECT ID, 0, ?, 'B', 'S', 'N', 'I' FROM Lanes WHERE HeatID = ? AND LaneNr = 1",
                            {PrintWindow::kStart - 5000, window.heat});
    // Triggered after the insert, so the protocol includes the extra block time 5000 units, or
    // 0.50 s, before the start.
    window.form->ProtocolOfCurrentHeat1->trigger();
    ASSERT_EQ(window.output.previews.size(), 1);
    const platform::FilledReport& report = window.output.previews[0];
    EXPECT_EQ(report.name, "Heat Protocol");
    EXPECT_TRUE(report.html().contains("Protocol of Heat: Heat 1 1"));
    EXPECT_EQ(window.output.exportNames[0], "Open-Day 1-100m Free-Heat 1-1");
    // The false start, the start, a reaction and two touches per lane.
    const QList<QStringList> rows = platform::reportRows(report);
    // The 11 body rows are the false start, the start, and three times for each of the three
    // lanes. With four rows ahead of them, the first body row has index 4.
    ASSERT_EQ(rows.size(), 3 + 1 + 11);  // three title lines and the column headings first
    // The time is relative to the start, hence negative, and the status 'I' is printed as Invalid.
    // The false start comes before the start because the rows run in order of time.
    EXPECT_EQ(rows[4], QStringList({"1", "", "-0.50", "Startblock", "Start", "Invalid"}));
    EXPECT_EQ(rows[5], QStringList({"", "", "10:00:00.00", "Internal Start", "", ""}));
    EXPECT_EQ(rows[6], QStringList({"1", "", "0.68", "Startblock", "Start", ""}));
    // Cole on lane 1 has the slowest end time of the heat, so the second touch there closes the
    // protocol.
    EXPECT_EQ(rows.last(), QStringList({"1", "2", "1:02.15", "Touchpad", "Start", ""}));

    // Without a valid start only the title and the header are printed.
    window.form->SendSQLCmd("UPDATE Times SET Status = 'I' WHERE Channel = 'I'");
    window.form->ProtocolOfCurrentHeat1->trigger();
    ASSERT_EQ(window.output.previews.size(), 2);
    // All other times are still stored, but without a start they have nothing to be measured from,
    // and the body stays empty without any message.
    EXPECT_TRUE(window.output.previews[1].bandsOf(platform::ReportBand::Body).isEmpty());
    EXPECT_EQ(window.output.previews[1].bandsOf(platform::ReportBand::Title).size(), 1);
    EXPECT_TRUE(window.boxes.shown().empty());
}

} // namespace
