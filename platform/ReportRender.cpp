/*
 * Lays a filled report out on A4 pages and writes it to files. The ReportLayout constructor
 * measures the bands and gives each body band a page and a top; paint() then replays those
 * placements, so both must use the same page top and bottom. writeReportPdf runs this on a PDF
 * held in memory. The other exports do not paginate: HTML takes the report's own HTML, ODT the
 * joined band HTML, and CSV, RTF, ODS and XLSX the plain rows from reportRows. Each export ends in
 * saveWholeFile.
 */
#include "platform/ReportRender.h"

#include "platform/BandLayout.h"
#include "platform/WholeFileSave.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextFrame>
#include <QTextTable>

#include <memory>
#include <vector>

namespace platform {

// Keeps references to the report and the device, and footerBands points into the report's band
// list. Both objects must outlive the layout, and the bands must not be changed meanwhile.
struct ReportLayout::Impl {
    const FilledReport& report;
    QPagedPaintDevice& device;
    double width = 0;
    double height = 0;
    std::vector<std::unique_ptr<BandLayout>> title, header, body;
    std::vector<const ReportBand*> footerBands;
    double titleHeight = 0, headerHeight = 0, footerHeight = 0;
    int pages = 1;

    Impl(const FilledReport& r, QPagedPaintDevice& d)
        : report(r)
        , device(d)
    {
    }

    // Page numbers are put into the HTML before it is laid out, so the footer is built anew for
    // each page. All footer bands form one block.
    std::unique_ptr<BandLayout> footer(int page, int total) const
    {
        QString html;
        for (const ReportBand* band : footerBands)
            html += withPageNumbers(band->html, page, total);
        return BandLayout::create(html, device, width);
    }
};

ReportLayout::ReportLayout(const FilledReport& report, QPagedPaintDevice& device)
    : impl_(new Impl(report, device))
{
    // The page is set before anything is measured, because the paint rectangle and so the width of
    // every band follow from it.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, report.marginsMm,
                                     QPageLayout::Millimeter));
    // The page without its margins, in pixels at the device's resolution; all heights and tops
    // below use this unit.
    const QRect paintRect = device.pageLayout().paintRectPixels(device.logicalDpiX());
    impl_->width = paintRect.width();
    impl_->height = paintRect.height();

    for (const ReportBand& band : report.bands) {
        // Footers stay as HTML here, since their text depends on the page.
        if (band.kind == ReportBand::PageFooter) {
            impl_->footerBands.push_back(&band);
            continue;
        }
        auto layout = BandLayout::create(band.html, device, impl_->width);
        switch (band.kind) {
        case ReportBand::Title:
            impl_->titleHeight += layout->height();
            impl_->title.push_back(std::move(layout));
            break;
        case ReportBand::PageHeader:
            impl_->headerHeight += layout->height();
            impl_->header.push_back(std::move(layout));
            break;
        default:
            impl_->body.push_back(std::move(layout));
            break;
        }
    }
    // The footer with the widest page numbers the report can have.
    impl_->footerHeight = impl_->footer(9999, 9999)->height();

    // Counting pass: every body band gets its page.
    const double bottom = impl_->height - impl_->footerHeight;
    // The first page starts below title and header, later pages below the header alone. With
    // height 1000, title 200, header 100 and footer 50, the bottom is 950 and the first top 300.
    int page = 1;
    double top = impl_->titleHeight + impl_->headerHeight;
    size_t index = 0;
    for (const ReportBand& band : report.bands) {
        if (band.kind != ReportBand::Body)
            continue;
        const double bandHeight = impl_->body[index++]->height();
        const double pageTop = impl_->headerHeight;
        // A band that does not fit moves on whole; only one higher than a
        // page is split.
        const bool fits = top + bandHeight <= bottom;
        const bool fitsOnAPage = pageTop + bandHeight <= bottom;
        // In that example two bands of 400 give 300 to 700, then 700 + 400 = 1100 > 950, so the
        // second moves to page 2 at top 100. The test top > pageTop keeps a band already at the
        // top of a page from leaving that page empty, and a band too high for any page starts
        // where it is.
        if (!fits && top > pageTop && fitsOnAPage) {
            ++page;
            top = pageTop;
        }
        Placement placement{page, top, top + bandHeight > bottom};
        // Exactly one placement is added per body band, in order; paint() finds them by the same
        // index.
        placements_.append(placement);
        top += bandHeight;
        // A band higher than a page runs on over the following pages.
        while (top > bottom) {
            // Each turn takes off one page's room. A band of 2000 from top 300 ends at 2300, which
            // becomes 100 + 1350 = 1450 and then 100 + 500 = 600, two pages further on.
            ++page;
            top = pageTop + (top - bottom);
        }
    }
    impl_->pages = page;
}

ReportLayout::~ReportLayout()
{
    delete impl_;
}

int ReportLayout::pageCount() const
{
    return impl_->pages;
}

bool ReportLayout::paint()
{
    QPainter painter;
    if (!painter.begin(&impl_->device))
        return false;
    const double bottom = impl_->height - impl_->footerHeight;
    const int total = impl_->pages;

    const double width = impl_->width;
    // The clip is set before the translation, so it is in page coordinates while the band draws
    // from its own origin. Save and restore keep both from reaching the next band.
    auto drawAt = [&painter, width](const BandLayout& band, double top, double clipTop, double clipBottom) {
        painter.save();
        painter.setClipRect(QRectF(0, clipTop, width, clipBottom - clipTop));
        painter.translate(0, top);
        band.draw(painter);
        painter.restore();
    };
    // Adds up the same title and header heights as the constructor, so the body placements begin
    // right below them. The footer is clipped to the room reserved for it, measured with
    // four-digit page numbers.
    auto pageFrame = [&](int page) {
        double top = 0;
        if (page == 1)
            for (auto& band : impl_->title) {
                drawAt(*band, top, top, top + band->height());
                top += band->height();
            }
        for (auto& band : impl_->header) {
            drawAt(*band, top, top, top + band->height());
            top += band->height();
        }
        auto footer = impl_->footer(page, total);
        drawAt(*footer, impl_->height - impl_->footerHeight, bottom, impl_->height);
    };

    int current = 1;
    // Drawn before the loop, so a report without body bands still gives one page with its title,
    // header and footer.
    pageFrame(current);
    for (size_t i = 0; i < impl_->body.size(); ++i) {
        const Placement& placement = placements_[static_cast<int>(i)];
        // Only a band that was moved on needs this; after a split band, current already stands on
        // the page where that band ended.
        while (current < placement.page) {
            impl_->device.newPage();
            pageFrame(++current);
        }
        const BandLayout& band = *impl_->body[i];
        double top = placement.top;
        const double pageTop = impl_->headerHeight;
        const double bandHeight = band.height();
        double drawn = 0;
        while (true) {
            // The band of 2000 from top 300 is drawn in pieces of 650, 850 and 500. For the second
            // piece the band's origin lies at 100 - 650 = -550 and the clip shows 100 to 950, so
            // the part already drawn stays hidden above.
            const double visible = std::min(bandHeight - drawn, bottom - top);
            drawAt(band, top - drawn, top, top + visible);
            drawn += visible;
            // Half a pixel of tolerance keeps a rounding remainder from opening another page.
            if (drawn >= bandHeight - 0.5)
                break;
            impl_->device.newPage();
            pageFrame(++current);
            top = pageTop;
        }
    }
    painter.end();
    return true;
}

bool writeReportPdf(const FilledReport& report, const QString& path, const QString& title, const QString& creator)
{
    // Made in memory and saved whole, so a full disk leaves no part of a document.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the layout and then the writer it refers to before the buffer is
        // read.
        QPdfWriter writer(&pdf);
        // Must come before the layout, which measures in pixels at this resolution.
        writer.setResolution(300);
        writer.setTitle(title.isEmpty() ? report.name : title);
        writer.setCreator(creator);
        ReportLayout layout(report, writer);
        if (!layout.paint())
            return false;
    }
    QString error;
    // The error text goes no further; callers learn only whether the save succeeded.
    return saveWholeFile(path, pdf.data(), error);
}

} // namespace platform

// --- exports ------------------------------------------------------------------

#include <xlsxwriter.h>
#include <zip.h>

namespace platform {

namespace {

QString bodyHtml(const FilledReport& report)
{
    QString html;
    // Bands are gathered by kind, not in the report's order. The page header comes once, and the
    // page footers are left out.
    for (ReportBand::Kind kind : {ReportBand::Title, ReportBand::PageHeader, ReportBand::Body})
        for (const ReportBand* band : report.bandsOf(kind))
            html += band->html + QLatin1Char('\n');
    return html;
}

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QString error;
    return saveWholeFile(path, bytes, error);
}

// Walks the document in reading order. Each table row becomes one row, text outside tables becomes
// a row of one cell per line, and other frames are entered recursively. Blank lines outside tables
// are dropped, but blank table rows stay.
void collectRows(QTextFrame* frame, QList<QStringList>& rows)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child)) {
                for (int r = 0; r < table->rows(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < table->columns(); ++c) {
                        // A merged cell is returned for every position it covers, so its text
                        // repeats: a cell spanning two columns fills both.
                        const QTextTableCell cell = table->cellAt(r, c);
                        QTextCursor cursor = cell.firstCursorPosition();
                        cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                        // Paragraphs in a selection are joined by a separator character, which
                        // becomes a blank here: a cell with the paragraphs "A" and "B" gives "A
                        // B".
                        cells << cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char(' ')).trimmed();
                    }
                    rows << cells;
                }
            } else {
                collectRows(child, rows);
            }
        } else {
            const QTextBlock block = it.currentBlock();
            // A line break inside a paragraph is a separator within one block, so its lines become
            // rows of their own.
            for (const QString& line : block.text().split(QChar::LineSeparator)) {
                const QString text = line.trimmed();
                if (!text.isEmpty())
                    rows << QStringList(text);
            }
        }
    }
}

QString xmlEscaped(const QString& text)
{
    // Escapes <, >, & and the double quote, so the result fits both element text and the quoted
    // table name. All four entities are also defined in XML.
    QString out = text.toHtmlEscaped();
    return out;
}

} // namespace

QList<QStringList> reportRows(const FilledReport& report)
{
    // The HTML is parsed into Qt's document model and only text is taken from it, so the
    // formatting is lost.
    QTextDocument document;
    document.setHtml(bodyHtml(report));
    QList<QStringList> rows;
    collectRows(document.rootFrame(), rows);
    return rows;
}

bool exportReportHtml(const FilledReport& report, const QString& path)
{
    return writeWhole(path, report.html().toUtf8());
}

bool exportReportCsv(const FilledReport& report, const QString& path)
{
    QString text;
    for (const QStringList& row : reportRows(report)) {
        QStringList cells;
        for (QString cell : row) {
            // The semicolon separates cells, so A;B becomes "A;B", and 5" becomes "5""" with its
            // quote doubled. A comma needs no quoting.
            if (cell.contains(QLatin1Char(';')) || cell.contains(QLatin1Char('"')))
                cell = QLatin1Char('"') + cell.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            cells << cell;
        }
        text += cells.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    return writeWhole(path, text.toUtf8());
}

bool exportReportOdt(const FilledReport& report, const QString& path)
{
    QTextDocument document;
    document.setHtml(bodyHtml(report));
    document.setMetaInformation(QTextDocument::DocumentTitle, report.name);
    QBuffer odt;
    odt.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&odt, "odf");
    // The target is touched only after the whole document has been written to memory.
    return writer.write(&document) && writeWhole(path, odt.data());
}

bool exportReportRtf(const FilledReport& report, const QString& path)
{
    auto escaped = [](const QString& text) {
        QByteArray out;
        for (QChar c : text) {
            const ushort u = c.unicode();
            if (c == u'\\' || c == u'{' || c == u'}')
                out += '\\' + QByteArray(1, static_cast<char>(u));
            else if (u < 0x20)
                out += ' ';
            else if (u < 0x80)
                out += static_cast<char>(u);
            else
                out += "\\u" + QByteArray::number(static_cast<short>(u)) + '?';
        }
        return out;
    };
    // RTF counts font sizes in half points, so \fs18 is 9 points.
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\info{\\title " + escaped(report.name)
        + "}{\\doccomm Tarvelon RTF Export}}\\f0\\fs18\n";
    for (const QStringList& row : reportRows(report)) {
        QByteArray line;
        // The tab goes before every cell but the first; the blank after \tab ends the control word
        // and is not shown.
        for (int i = 0; i < row.size(); ++i)
            line += (i ? "\\tab " : "") + escaped(row[i]);
        rtf += line + "\\par\n";
    }
    rtf += "}\n";
    return writeWhole(path, rtf);
}

bool exportReportOds(const FilledReport& report, const QString& path)
{
    // Builds the spreadsheet package by hand: one table, every cell a string, so numbers arrive as
    // text. An empty report name becomes "Report".
    QString content = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
        "<office:body><office:spreadsheet><table:table table:name=\"%1\">")
                          .arg(xmlEscaped(report.name.isEmpty() ? QStringLiteral("Report") : report.name));
    for (const QStringList& row : reportRows(report)) {
        content += QStringLiteral("<table:table-row>");
        for (const QString& cell : row)
            content += QStringLiteral("<table:table-cell office:value-type=\"string\"><text:p>") + xmlEscaped(cell)
                + QStringLiteral("</text:p></table:table-cell>");
        content += QStringLiteral("</table:table-row>");
    }
    content += QStringLiteral("</table:table></office:spreadsheet></office:body></office:document-content>\n");
    // Names the content and meta entries packed below; another content entry would have to be
    // listed here too.
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "<manifest:file-entry manifest:full-path=\"meta.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>\n";
    const QByteArray meta =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-meta xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" office:version=\"1.2\"><office:meta>"
        "<meta:generator>Tarvelon ODS Export</meta:generator></office:meta></office:document-meta>\n";
    const QByteArray mimetype = "application/vnd.oasis.opendocument.spreadsheet";

    // The archive is made in memory and saved whole.
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, nullptr);
    if (!memory)
        return false;
    // On success the archive takes over the memory source. On failure it still belongs to this
    // function, which therefore frees it.
    zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, nullptr);
    if (!archive) {
        zip_source_free(memory);
        return false;
    }
    // The archive gives the memory back when it closes; it is read after that.
    zip_source_keep(memory);
    // Drops the reference kept above on every way out from here.
    const auto freeMemory = qScopeGuard([memory] { zip_source_free(memory); });
    // The archive does not copy entry data but reads it when it closes, so this array, like the
    // other three, must live until zip_close.
    const QByteArray contentBytes = content.toUtf8();
    bool ok = true;
    // Entries keep the order in which they are added; OpenDocument wants mimetype first.
    const std::pair<const char*, const QByteArray*> entries[] = {
        {"mimetype", &mimetype}, {"META-INF/manifest.xml", &manifest}, {"meta.xml", &meta}, {"content.xml", &contentBytes}};
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes->constData(), static_cast<zip_uint64_t>(bytes->size()), 0);
        const zip_int64_t index = source ? zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // zip_file_add takes over the source only when it succeeds, so after a failure it is
            // freed here.
            if (source)
                zip_source_free(source);
            ok = false;
            break;
        }
        // The mimetype entry stays uncompressed, as the format asks.
        if (std::string_view(name) == "mimetype")
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    if (!ok) {
        zip_discard(archive);
        return false;
    }
    // The entries are compressed and written only now, so errors in doing so show up here.
    if (zip_close(archive) != 0)
        return false;
    zip_stat_t made;
    zip_stat_init(&made);
    // The size counts only if its valid flag is set, and the source must be open before it is
    // read.
    if (zip_source_stat(memory, &made) != 0 || !(made.valid & ZIP_STAT_SIZE) || zip_source_open(memory) != 0)
        return false;
    QByteArray bytes(static_cast<qsizetype>(made.size), Qt::Uninitialized);
    const zip_int64_t read = zip_source_read(memory, bytes.data(), made.size);
    zip_source_close(memory);
    // A failed or short read does not match the size, and then nothing is saved.
    return read == static_cast<zip_int64_t>(made.size) && writeWhole(path, bytes);
}

bool exportReportXlsx(const FilledReport& report, const QString& path)
{
    // The library writes only to a file of its own: a temporary one, saved whole to the target.
    const QTemporaryDir work;
    // The folder and the workbook in it are removed on every return. The file opened below is
    // declared later, so it is closed before that.
    if (!work.isValid())
        return false;
    const QString made = work.filePath(QStringLiteral("export.xlsx"));
    lxw_workbook* workbook = workbook_new(QFile::encodeName(made).constData());
    if (!workbook)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    const QList<QStringList> rows = reportRows(report);
    // Every cell is written as a string, so 12.50 keeps its zero but is no number to the
    // spreadsheet.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                   rows[r][c].toUtf8().constData(), nullptr);
    // The workbook file is put together only here, and the call also frees the workbook.
    if (workbook_close(workbook) != LXW_NO_ERROR)
        return false;
    QFile file(made);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // readAll reports no failure itself, so the file's error state is checked before anything
    // reaches the target.
    return file.error() == QFileDevice::NoError && writeWhole(path, bytes);
}

} // namespace platform
