/*
 * Lays out one band of report markup and paints it, by one of two routes. The markup is first
 * parsed into blocks for BlockBand to place; when the parser turns it down, or a cell's text does
 * not fit, the same HTML goes to DocumentBand instead. BlockBand measures once, in layOut, which
 * collects fills, rules and placed texts in device units. Its height and draw only read those
 * lists, so layOut has to succeed before either is used.
 */
#include "platform/BandLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QTextDocument>
#include <QTextLayout>

#include <map>
#include <vector>

namespace platform {

namespace {

// The report's text size, and the room above and below a paragraph in
// pixels of 1/96 inch, as the text document has them.
constexpr double kReportPointSize = 9;
constexpr double kParagraphMarginPx = 12;

// A size of zero or less stands for "not given" and yields 9 pt.
QFont reportFont(double pointSize)
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(pointSize > 0 ? pointSize : kReportPointSize);
    return font;
}

class DocumentBand final : public BandLayout {
public:
    DocumentBand(const QString& html, QPaintDevice& device, double width)
    {
        // The document measures its fonts at this device's resolution, so the height comes out in
        // the device's units.
        document_.documentLayout()->setPaintDevice(&device);
        document_.setDocumentMargin(0);
        document_.setDefaultFont(reportFont(kReportPointSize));
        // The width first: the document is then laid out once, at its width.
        document_.setTextWidth(width);
        document_.setHtml(html);
    }

    double height() const override { return document_.size().height(); }
    void draw(QPainter& painter) const override { document_.drawContents(&painter); }

private:
    mutable QTextDocument document_; // drawing is not const
};

// The blocks of a band laid out as the text document would: paragraphs a
// margin apart (none before a table), tables of fixed column widths whose
// rows are as high as their highest cell, rules one empty line high.
class BlockBand final : public BandLayout {
public:
    // The device is kept by reference and must outlive the band. The scale turns 1/96 inch pixels
    // into device units: at 600 dpi it is 6.25, so the 12 pixel paragraph margin becomes 75 units.
    BlockBand(QPaintDevice& device, double width)
        : device_(device)
        , width_(width)
        , scale_(device.logicalDpiY() / 96.0)
    {
    }

    // False when a cell's text does not fit its column.
    bool layOut(const QList<BandBlock>& blocks)
    {
        double y = 0;
        double marginBelow = 0;
        bool first = true;
        for (const BandBlock& block : blocks) {
            const auto* paragraph = std::get_if<BandParagraph>(&block);
            const auto* table = std::get_if<BandTable>(&block);
            // A paragraph's margin above and below; a table follows the
            // block before it without one.
            const double margin = paragraph ? kParagraphMarginPx * scale_ : 0;
            // Neighbouring margins collapse to the larger one instead of adding up: two paragraphs
            // at 600 dpi lie 75 units apart, not 150. The first block starts at 0.
            if (!first && !table)
                y += std::max(marginBelow, margin);
            first = false;
            if (paragraph) {
                y += layOutParagraph(*paragraph, y);
            } else if (table) {
                // On failure the lists may already hold parts of this table, so the band must be
                // dropped, as fromBlocks does.
                const std::optional<double> height = layOutTable(*table, y);
                if (!height)
                    return false;
                y += *height;
            } else {
                const double height = emptyLineHeight(kReportPointSize);
                rules_.push_back(QLineF(0, y + height / 2, width_, y + height / 2));
                y += height;
            }
            marginBelow = margin;
        }
        height_ = y;
        return true;
    }

    double height() const override { return height_; }

    void draw(QPainter& painter) const override
    {
        // Fills come first because they would otherwise cover the rules and texts.
        for (const Fill& fill : fills_)
            painter.fillRect(fill.rect, fill.colour);
        const QPalette palette = QGuiApplication::palette();
        if (!rules_.empty()) {
            painter.setPen(palette.color(QPalette::Dark));
            for (const QLineF& rule : rules_)
                painter.drawLine(rule);
        }
        painter.setPen(palette.color(QPalette::Text));
        for (const PlacedText& text : texts_)
            text.layout->draw(&painter, text.position);
    }

private:
    struct Fill {
        QRectF rect;
        QColor colour;
    };
    // The position is the text's top left corner in the band; the lines inside the layout are
    // placed relative to it.
    struct PlacedText {
        QPointF position;
        std::unique_ptr<QTextLayout> layout;
    };

    double layOutParagraph(const BandParagraph& paragraph, double top)
    {
        auto layout = textLayout(paragraph.content, paragraph.pointSize);
        QTextOption option(paragraph.alignment);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        // Lines may break anywhere here and mustFit is false, so a height always comes back and
        // can be dereferenced.
        const double height = *layOutLines(*layout, option, width_, false);
        texts_.push_back({QPointF(0, top), std::move(layout)});
        return height;
    }

    std::optional<double> layOutTable(const BandTable& table, double top)
    {
        const double padding = table.paddingPx * scale_;
        // The first row alone sets the columns, so the table needs at least one row, and no row
        // may have more cells than the first. The parser's wellFormed check ensures both.
        const QList<BandCell>& columns = table.rows.first();
        double total = 0;
        for (const BandCell& cell : columns)
            total += cell.widthPercent;
        std::vector<double> edges{0};
        double sum = 0;
        for (const BandCell& cell : columns) {
            sum += cell.widthPercent;
            // Each edge is rounded from the running sum, not from a single column's width, so
            // rounding errors do not add up. Three columns of 33.3 in a width of 1000 give the
            // edges 0, 333, 667 and 1000.
            edges.push_back(qRound(sum / total * width_));
        }

        const size_t tableFill = fills_.size();
        double y = top;
        for (const QList<BandCell>& row : table.rows) {
            // A row is at least one empty line high, even when none of its cells has text.
            double content = emptyLineHeight(table.pointSize);
            for (qsizetype column = 0; column < row.size(); ++column) {
                const BandText& text = row[column].content;
                if (text.text.isEmpty())
                    continue;
                const double width = edges[column + 1] - edges[column] - 2 * padding;
                auto layout = textLayout(text, table.pointSize);
                QTextOption option(Qt::AlignLeft);
                // WordWrap breaks only between words, so one word wider than its column makes the
                // layout below fail.
                option.setWrapMode(row[column].noWrap ? QTextOption::NoWrap : QTextOption::WordWrap);
                const std::optional<double> height = layOutLines(*layout, option, width, true);
                if (!height)
                    return std::nullopt;
                content = std::max(content, *height);
                texts_.push_back({QPointF(edges[column] + padding, y + padding), std::move(layout)});
            }
            const double rowHeight = qRound(content + 2 * padding);
            for (qsizetype column = 0; column < row.size(); ++column)
                if (row[column].background.isValid())
                    fills_.push_back({QRectF(edges[column], y, edges[column + 1] - edges[column], rowHeight),
                                      row[column].background});
            y += rowHeight;
        }
        // The table's background goes in front of the cell fills added since tableFill, so it is
        // painted beneath them. It can only be added now, when the table's height is known.
        if (table.background.isValid())
            fills_.insert(fills_.begin() + static_cast<std::ptrdiff_t>(tableFill),
                          Fill{QRectF(0, top, width_, y - top), table.background});
        return y - top;
    }

    std::unique_ptr<QTextLayout> textLayout(const BandText& text, double pointSize)
    {
        auto layout = std::make_unique<QTextLayout>(text.text, QFont(reportFont(pointSize), &device_), &device_);
        // Formats have to be set before the lines are made, since bold text, for one, changes
        // their widths.
        layout->setFormats(text.formats);
        return layout;
    }

    // The height of the text's lines at a width; nothing when a line must
    // fit and does not.
    static std::optional<double> layOutLines(QTextLayout& layout, const QTextOption& option, double width, bool mustFit)
    {
        layout.setTextOption(option);
        // QTextLayout creates lines only between beginLayout and endLayout, so the loop runs to
        // the end of the text even after a line has failed to fit.
        layout.beginLayout();
        double y = 0;
        bool fits = true;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
            fits = fits && line.naturalTextWidth() <= width;
        }
        layout.endLayout();
        if (mustFit && !fits)
            return std::nullopt;
        return y;
    }

    double emptyLineHeight(double pointSize)
    {
        const auto known = emptyLines_.find(pointSize);
        if (known != emptyLines_.end())
            return known->second;
        // An empty text still yields one line, with the height of its font. The result is cached
        // because every table row asks for it.
        QTextLayout layout(QString(), QFont(reportFont(pointSize), &device_), &device_);
        const double height = *layOutLines(layout, QTextOption(), width_, false);
        emptyLines_[pointSize] = height;
        return height;
    }

    QPaintDevice& device_;
    double width_;
    double scale_;
    double height_ = 0;
    std::vector<Fill> fills_;
    std::vector<QLineF> rules_;
    std::vector<PlacedText> texts_;
    std::map<double, double> emptyLines_;
};

} // namespace

std::unique_ptr<BandLayout> BandLayout::fromBlocks(const QList<BandBlock>& blocks, QPaintDevice& device, double width)
{
    // The blocks are expected to come from parseBandMarkup, whose checks layOutTable relies on.
    auto band = std::make_unique<BlockBand>(device, width);
    return band->layOut(blocks) ? std::move(band) : nullptr;
}

std::unique_ptr<BandLayout> BandLayout::create(const QString& html, QPaintDevice& device, double width)
{
    if (const std::optional<QList<BandBlock>> blocks = parseBandMarkup(html))
        if (auto band = fromBlocks(*blocks, device, width))
            return band;
    return std::make_unique<DocumentBand>(html, device, width);
}

} // namespace platform
