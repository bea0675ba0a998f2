#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <optional>
#include <variant>

// The markup of a report band as a few plain blocks: paragraphs, tables of
// one-paragraph cells and horizontal rules. It is the HTML the built-in
// report templates write; a band with any other markup has no blocks here and
// is laid out as a whole text document instead.
namespace platform {

// Text with its character formats; a line break is QChar::LineSeparator.
struct BandText {
    QString text;
    QList<QTextLayout::FormatRange> formats;
};

struct BandParagraph {
    BandText content;
    Qt::Alignment alignment = Qt::AlignLeft;
    double pointSize = 0; // 0: the report's font size
};

struct BandCell {
    BandText content;
    double widthPercent = 0;
    QColor background; // invalid: none
    bool noWrap = false;
};

struct BandTable {
    double paddingPx = 0; // in pixels of 1/96 inch, on every side of a cell
    QColor background;
    double pointSize = 0;
    QList<QList<BandCell>> rows; // the first row has every column and its width
};

struct BandRule {};

using BandBlock = std::variant<BandParagraph, BandTable, BandRule>;

// The blocks of a band's HTML, or nothing when it uses markup outside them:
// another element or attribute, a style property other than background-color,
// color, font-size in pt and (on a cell) white-space:nowrap, nested or
// unclosed elements, text outside a paragraph or cell, a table not of the
// full width without cell spacing, cells without widths or whose widths do
// not make up the table, an empty paragraph. A table without rows is left out.
std::optional<QList<BandBlock>> parseBandMarkup(const QString& html);

} // namespace platform
