/*
 * Holds the band layout against QTextDocument, which serves as the reference for heights and
 * painted pixels. The HTML first goes through parseBandMarkup, which gives blocks, or nothing for
 * markup it does not take. BandLayout::fromBlocks then lays the blocks out for a paint device and
 * a width, or gives null when a text does not fit its column. BandLayout::create starts from the
 * HTML itself and still gives a layout in that case, as high as the text document. Both sides must
 * get the same device and width, or their sizes cannot be compared.
 */
#include "platform/BandLayout.h"
#include "platform/BandMarkup.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using platform::BandLayout;
using platform::parseBandMarkup;

// The page of the event report at the printer's resolution.
struct Page {
    // Must stand before the writer, which takes its path from it. Members are destroyed in reverse
    // order, so the writer is gone before the folder is removed.
    QTemporaryDir folder;
    QPdfWriter writer{folder.filePath("page.pdf")};
    double width = 0;

    Page()
    {
        writer.setResolution(300);
        // A4 is 210 mm wide; less 8 mm on either side 194 mm remain, which is roughly 2290 pixels
        // at 300 dpi.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(8, 8, 8, 8),
                                         QPageLayout::Millimeter));
        width = writer.pageLayout().paintRectPixels(300).width();
    }

    // The height a text document gives the band.
    double documentHeight(const QString& html) { return textDocument(html, writer, width)->size().height(); }

    static std::unique_ptr<QTextDocument> textDocument(const QString& html, QPaintDevice& device, double width)
    {
        auto document = std::make_unique<QTextDocument>();
        // Point sizes are turned into pixels by the resolution of this device. Without it the
        // document would be measured for the screen and its height could not be compared with the
        // band's.
        document->documentLayout()->setPaintDevice(&device);
        // A text document has a margin of its own by default, which would add to the height.
        document->setDocumentMargin(0);
        QFont font = document->defaultFont();
        // The size of all text whose markup names none. The heights agree only as long as the band
        // layout starts from the same size.
        font.setPointSizeF(9);
        document->setDefaultFont(font);
        document->setTextWidth(width);
        document->setHtml(html);
        return document;
    }
};

// What a painted band shows: how many pixels of each colour, and which pixel
// rows hold anything but white.
struct Painted {
    std::map<QRgb, int> colours;
    std::vector<bool> inkRows;
};

// Calls paint with a white image and a painter on it, then counts the result. The image is passed
// along because the layouts need it as the device they measure for.
template <typename Paint>
Painted painted(int width, int height, Paint paint)
{
    QImage image(width, height, QImage::Format_RGB32);
    // 300 dots per 25.4 mm are 11811 dots per metre. This is set before anything is laid out,
    // since the point sizes depend on it.
    image.setDotsPerMeterX(11811); // 300 dpi
    image.setDotsPerMeterY(11811);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(image, painter);
    painter.end();
    Painted result;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            ++result.colours[pixel];
            // RGB32 pixels read back with full alpha, so white is 0xFFFFFFFF, and any other value,
            // however pale, counts as ink.
            ink = ink || pixel != 0xFFFFFFFFu;
        }
        result.inkRows.push_back(ink);
    }
    return result;
}

// The widths 66, 11, 11 and 12 add up to 100, which the parser asks for. The empty style of the RT
// span must be accepted as well.
const QString kResultRow = QStringLiteral(
    "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\" style=\"background-color:#C0FFC0\"><tr>\n"
    "<td width=\"66%\">12. First Swimmer 12, M, 2001, Club 12, NOR, Heat: 2, Lane: 4</td>\n"
    "<td width=\"11%\">FT: <span style=\"background-color:#FF9999\">-0.05</span></td>\n"
    "<td width=\"11%\">RT: <span style=\"\">0.61</span></td>\n"
    "<td width=\"12%\" style=\"background-color:#87CEEB\">4:05.22</td></tr></table>\n");

// Builds the table of intermediate times with two laps to a row: odd laps open a row and even ones
// close it. A lap has six cells of 8 + 9 + 8 + 8 + 8 + 9 = 50 percent, so two laps fill the width.
// An odd count leaves a half-filled last row, closed after the loop; a count of 0 gives a table
// without rows.
QString intermediates(int count)
{
    QString html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\">");
    for (int i = 1; i <= count; ++i) {
        if (i % 2 == 1)
            html += QStringLiteral("<tr>");
        // A lap is 50 m in 30 seconds: lap 3 reads 150 m and 1:30.10, lap 4 reads 200 m and
        // 2:00.10. The seconds are padded to two digits, so 0 becomes 00.
        html += QStringLiteral("<td width=\"8%\" style=\"white-space:nowrap\">%1 m</td><td width=\"9%\">%2</td>\n"
                               "<td width=\"8%\">30.10</td><td width=\"8%\"><span>TT: 0.21</span></td>\n"
                               "<td width=\"8%\"></td>\n<td width=\"9%\">Second Swimmer</td>")
                    .arg(i * 50)
                    .arg(QStringLiteral("%1:%2.10").arg(i / 2).arg(i % 2 * 30, 2, 10, QChar(u'0')));
        if (i % 2 == 0)
            html += QStringLiteral("</tr>");
    }
    if (count % 2)
        html += QStringLiteral("</tr>");
    return html + QStringLiteral("</table>\n");
}

TEST(BandLayoutTest, TheReportsMarkupIsAsHighAsInATextDocument)
{
    Page page;
    // The names only serve to tell in a failure which band it was.
    const QList<QPair<const char*, QString>> bands{
        {"event title", "<p align=\"center\" style=\"font-size:12pt\"><b><u>Open, NOR, 2026-05-01, Day 1</u></b></p>"},
        {"event row", kResultRow + intermediates(8)},
        {"short last row", kResultRow + intermediates(3)},
        {"no intermediates", kResultRow + intermediates(0)},
        {"heat title", "<p style=\"font-size:12pt\"><b>Official results:</b></p><hr/>"},
        {"heat header",
         "<p>Meet: Open, NOR, Date: 2026-05-01<br/>\nSession: Day 1, LCM<br/>\nEvent: 1, 100m Free<br/>\nHeat: 1</p>\n"
         "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr>\n<td width=\"8%\"><u>Rank</u></td>"
         "<td width=\"62%\"><u>Name</u></td><td width=\"30%\"><u>Time</u></td></tr></table>"},
        {"lane details",
         "<p>Lane: 1 &nbsp; Ash F &nbsp; End time: 1:02.00 &nbsp; Reaction time: <span "
         "style=\"background-color:#FF9999\">-0.02</span></p>\n"
         + intermediates(2)},
        {"line break first", "<p><br/><b>Details for each Lane:</b></p>"},
        {"after a table", kResultRow + "<p>after</p><p>and more</p>"},
        {"footer",
         "<p style=\"font-size:7pt\">RT = Reaction Time<br/>\nFT = Force Time<br/>\nTT = Turn Time.</p>\n<hr/>"
         "<p align=\"right\">Page 1 of 9</p>"},
        {"protocol header",
         "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\" style=\"font-size:10pt\"><tr>\n"
         "<td width=\"50%\"><u>Lane Nr.</u></td><td width=\"50%\"><u>Time</u></td></tr></table>"},
        {"wrapping cell",
         "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr><td width=\"10%\">Anna Maria Bergstrom "
         "Lindqvist of the Long Name Club</td><td width=\"90%\">x</td></tr></table>"},
        {"wrapping paragraph", "<p>" + QString("Heat results of the long event. ").repeated(40) + "</p>"},
    };
    for (const auto& [name, html] : bands) {
        const auto blocks = parseBandMarkup(html);
        // Both steps must accept the band before its height can be compared; the first one refused
        // ends the test.
        ASSERT_TRUE(blocks.has_value()) << name;
        const auto band = BandLayout::fromBlocks(*blocks, page.writer, page.width);
        ASSERT_TRUE(band) << name;
        // Half a pixel at 300 dpi is about 0.04 mm on paper.
        EXPECT_NEAR(band->height(), page.documentHeight(html), 0.5) << name;
    }
}

TEST(BandLayoutTest, ItPaintsWhatTheTextDocumentPaints)
{
    // Column edges may differ by a pixel; text, rules, backgrounds and their
    // rows may not.
    const QString html =
        "<p align=\"center\" style=\"font-size:12pt\"><b><u>Open, NOR, 2026-05-01, Day 1</u></b></p>" + kResultRow
        + intermediates(3)
        + "<p style=\"font-size:7pt\">RT = Reaction Time<br/>\nFT = Force Time</p><hr/><p align=\"right\">Page 1 of 9 "
          "<span style=\"background-color:#FFFF00\"><b>B</b></span> <span style=\"color:#FF0000\">red</span></p>";
    // The image must be high enough for the whole band, since whatever lies below it is cut off
    // and not compared.
    constexpr int Width = 2287, Height = 700;
    const Painted document = painted(Width, Height, [&](QImage& image, QPainter& painter) {
        Page::textDocument(html, image, Width)->drawContents(&painter);
    });
    const Painted blocks = painted(Width, Height, [&](QImage& image, QPainter& painter) {
        const auto band = BandLayout::fromBlocks(*parseBandMarkup(html), image, Width);
        // Inside the lambda a failed assertion leaves only the lambda. The image then stays white,
        // and the comparison of the rows fails too.
        ASSERT_TRUE(band);
        band->draw(painter);
    });
    // Compared exactly: a line of text or a rule that sits one pixel higher or lower already
    // fails.
    EXPECT_EQ(blocks.inkRows, document.inkRows);
    for (const auto& [colour, count] : document.colours) {
        // Colours with few pixels, such as the shades at the smoothed edges of letters, are not
        // compared.
        if (count < 200)
            continue;
        const int shown = blocks.colours.count(colour) ? blocks.colours.at(colour) : 0;
        // One percent of the count plus 70 pixels may differ, so a colour with 10000 pixels has
        // room for 170. The fixed part leaves room for a column edge that is off by a pixel over
        // some rows.
        EXPECT_NEAR(shown, count, count / 100 + Height / 10) << std::hex << colour;
    }
}

TEST(BandMarkupTest, WhatTheBlocksHoldAndWhatIsLeftToTheTextDocument)
{
    const auto blocks = parseBandMarkup(
        "\n<p align=\"right\">Lane:  1 &nbsp; <b>Ash &amp; Bo</b><br/>\n<u>End</u> </p>\n"
        "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr><td width=\"40%\" style=\"background-color:#87CEEB\">"
        "a</td><td width=\"60%\" style=\"white-space:nowrap\">b</td></tr>\n<tr><td>c</td></tr></table>"
        "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\"></table><hr/>");
    ASSERT_TRUE(blocks);
    ASSERT_EQ(blocks->size(), 3); // the table without rows takes no room
    const auto& paragraph = std::get<platform::BandParagraph>(blocks->at(0));
    EXPECT_EQ(paragraph.alignment, Qt::AlignRight);
    // Runs of blanks shrink to one, but the no-break space stays. The line break becomes U+2028,
    // and the newline after it and the blank before the closing tag are dropped.
    EXPECT_EQ(paragraph.content.text, QString::fromUtf16(u"Lane: 1 \u00A0 Ash & Bo\u2028End"));
    ASSERT_EQ(paragraph.content.formats.size(), 2);
    // "Lane: 1", a blank, the no-break space and another blank take positions 0 to 9, so the bold
    // text starts at 10. "Ash & Bo" has 8 characters, as the entity counts as one. Plain text gets
    // no format entry, which leaves two.
    EXPECT_EQ(paragraph.content.formats[0].start, 10);
    EXPECT_EQ(paragraph.content.formats[0].length, 8);
    EXPECT_EQ(paragraph.content.formats[0].format.fontWeight(), QFont::Bold);
    EXPECT_TRUE(paragraph.content.formats[1].format.fontUnderline());
    const auto& table = std::get<platform::BandTable>(blocks->at(1));
    EXPECT_EQ(table.paddingPx, 2);
    ASSERT_EQ(table.rows.size(), 2);
    EXPECT_EQ(table.rows[0][0].background, QColor(0x87, 0xCE, 0xEB));
    EXPECT_TRUE(table.rows[0][1].noWrap);
    // The second row has fewer cells and gives no width. That is allowed because the first row has
    // set the columns; in the first row itself a missing width is refused, as the list below
    // shows.
    EXPECT_EQ(table.rows[1][0].content.text, "c");
    EXPECT_TRUE(std::holds_alternative<platform::BandRule>(blocks->at(2)));

    // Markup a user's template may hold beyond that is laid out by the text
    // document: the band is refused as a whole.
    const QString cells = "<tr><td width=\"50%\">a</td><td width=\"50%\">b</td></tr>";
    // An accepted beginning of a table. The refused cases start from it or from cells and change
    // something: widths that add up to 90, a later row with another width for its column, a nested
    // table, or a missing end tag.
    const QString table100 = "<table width=\"100%\" cellspacing=\"0\">";
    // The font size is refused here only for its unit: 12px fails, while the bands above use 12pt.
    for (const QString& refused : {
             QString("plain text outside a paragraph"),
             QString("<div>a</div>"),
             QString("<p>an <img src=\"x.png\"/> image</p>"),
             QString("<p style=\"font-family:Serif\">a</p>"),
             QString("<p style=\"font-size:12px\">a</p>"),
             QString("<p>a <b>bold</p>"),
             QString("<p>a <b>b</u></b></p>"),
             QString("<p>an &unknown; entity</p>"),
             QString("<p></p>"),
             QString("<p>unclosed"),
             QString("<!-- note --><p>a</p>"),
             QString("<table width=\"100%\">" + cells + "</table>"),
             QString("<table width=\"50%\" cellspacing=\"0\">" + cells + "</table>"),
             QString(table100 + "<tr><td width=\"50%\">a</td><td width=\"40%\">b</td></tr></table>"),
             QString(table100 + "<tr><td width=\"50%\">a</td><td>b</td></tr></table>"),
             QString(table100 + cells + "<tr><td width=\"30%\">a</td></tr></table>"),
             QString(table100 + "<tr><td width=\"100%\"><p>a</p></td></tr></table>"),
             QString(table100 + "<tr><td width=\"100%\">" + table100 + cells + "</table></td></tr></table>"),
             QString(table100 + "<tr><th width=\"100%\">a</th></tr></table>"),
             QString(table100 + "text" + cells + "</table>"),
             QString(table100 + cells),
         })
        EXPECT_FALSE(parseBandMarkup(refused).has_value()) << refused.toStdString();
}

TEST(BandLayoutTest, ATextTheColumnCannotHoldIsLeftToTheTextDocument)
{
    Page page;
    // A word wider than its column: the text document widens the column.
    const QString html = "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr><td width=\"2%\">"
                         "Lindqvist-Bergstrom</td><td width=\"98%\">x</td></tr></table>";
    const auto blocks = parseBandMarkup(html);
    // The markup itself is fine. Whether a text fits is known only once it is measured for a
    // device and width, so the refusal comes from fromBlocks.
    ASSERT_TRUE(blocks);
    EXPECT_FALSE(BandLayout::fromBlocks(*blocks, page.writer, page.width));
    // Compared exactly, without the half pixel allowed above, since here create has to give the
    // text document's own height.
    EXPECT_EQ(BandLayout::create(html, page.writer, page.width)->height(), page.documentHeight(html));
    // With nowrap the text may not break at its blank, so all of "1500 m" has to fit on one line
    // of a column that is 2 percent of the page, some 46 pixels.
    const QString noWrap = "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr><td width=\"2%\" "
                           "style=\"white-space:nowrap\">1500 m</td><td width=\"98%\">x</td></tr></table>";
    EXPECT_FALSE(BandLayout::fromBlocks(*parseBandMarkup(noWrap), page.writer, page.width));
}

} // namespace
