/*
 * Turns the HTML of a report band into paragraphs, tables and rules, or into nothing when it
 * leaves a small, strict subset. MarkupReader cuts the string into raw text and tags; BandParser
 * descends from blocks to tables, rows and cells and passes inline content to TextBuilder, which
 * collects characters and format runs. A nullopt or false at any depth travels straight up and
 * ends the parse, so no partial result gets out. The methods share the reader's single
 * forward-moving position, so each must leave it just behind what it consumed.
 */
#include "platform/BandMarkup.h"

#include <QTextCharFormat>

#include <cmath>
#include <utility>

namespace platform {

namespace {

// Attribute values stay as written: their case is kept and entities in them are not decoded.
struct Tag {
    QString name; // lower case
    bool closing = false;
    bool selfClosing = false;
    QList<std::pair<QString, QString>> attributes; // names in lower case
};

// Reads the band's HTML as text runs and tags, one at a time.
class MarkupReader {
public:
    // Only a reference is kept, so the string must outlive the reader.
    explicit MarkupReader(const QString& html)
        : html_(html)
    {
    }

    bool atEnd() const { return pos_ >= html_.size(); }
    // Reads the character at the position without a check, so atEnd must be ruled out first.
    bool atTag() const { return html_[pos_] == u'<'; }

    // Skips white space up to the next tag or the end; false at any other text.
    bool skipSpace()
    {
        // text() moves the position, so even text that makes this return false is consumed;
        // callers give up in that case. The raw text is tested, so "&nbsp;" counts as text, not as
        // white space.
        while (!atEnd() && !atTag())
            if (!text().trimmed().isEmpty())
                return false;
        return true;
    }

    // The raw text up to the next tag (entities not yet decoded).
    QStringView text()
    {
        const qsizetype start = pos_;
        while (pos_ < html_.size() && html_[pos_] != u'<')
            ++pos_;
        // A view into the band's string, not a copy.
        return QStringView(html_).mid(start, pos_ - start);
    }

    std::optional<Tag> tag()
    {
        // Expects the position on "<" and leaves it behind ">". From <td width="30%"> it returns
        // the name td and the attribute width with the value 30%.
        Tag tag;
        ++pos_; // '<'
        if (peek() == u'/') {
            tag.closing = true;
            ++pos_;
        }
        tag.name = name();
        // A comment or doctype ends up here, since "!" cannot start a name.
        if (tag.name.isEmpty())
            return std::nullopt;
        while (true) {
            skipSpaces();
            if (atEnd())
                return std::nullopt;
            const QChar c = html_[pos_];
            if (c == u'>') {
                ++pos_;
                return tag;
            }
            if (c == u'/') {
                ++pos_;
                // A slash is accepted only directly before ">", as in <br/>.
                if (peek() != u'>')
                    return std::nullopt;
                ++pos_;
                tag.selfClosing = true;
                return tag;
            }
            const QString attribute = name();
            // An empty name means a character that cannot start an attribute. Closing tags may
            // carry no attributes at all.
            if (attribute.isEmpty() || tag.closing)
                return std::nullopt;
            skipSpaces();
            QString value;
            // An attribute without "=" is kept with an empty value.
            if (peek() == u'=') {
                ++pos_;
                skipSpaces();
                const std::optional<QString> read = attributeValue();
                if (!read)
                    return std::nullopt;
                value = *read;
            }
            tag.attributes.append({attribute, value});
        }
    }

private:
    // At the end this gives a null character, which equals none of the characters it is compared
    // with, so callers need no bounds check of their own.
    QChar peek() const { return atEnd() ? QChar() : html_[pos_]; }

    void skipSpaces()
    {
        while (!atEnd() && html_[pos_].isSpace())
            ++pos_;
    }

    QString name()
    {
        // Takes letters, digits and hyphens. An empty result leaves the position unchanged and
        // tells the caller that no name starts here.
        const qsizetype start = pos_;
        while (!atEnd() && (html_[pos_].isLetterOrNumber() || html_[pos_] == u'-'))
            ++pos_;
        return html_.mid(start, pos_ - start).toLower();
    }

    std::optional<QString> attributeValue()
    {
        const QChar quote = peek();
        if (quote == u'"' || quote == u'\'') {
            // The value runs to the next quote of the same kind, so it may hold ">" or the other
            // quote. With the opening quote of "30%" at 0 the closing one is at 4: three
            // characters are taken from 1 and the position moves to 5.
            const qsizetype end = html_.indexOf(quote, pos_ + 1);
            if (end < 0)
                return std::nullopt;
            const QString value = html_.mid(pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
            return value;
        }
        const qsizetype start = pos_;
        while (!atEnd() && !html_[pos_].isSpace() && html_[pos_] != u'>' && html_[pos_] != u'/')
            ++pos_;
        // An unquoted value must have at least one character, whereas a quoted one may be empty.
        if (pos_ == start)
            return std::nullopt;
        return html_.mid(start, pos_ - start);
    }

    const QString& html_;
    qsizetype pos_ = 0;
};

std::optional<QChar> entity(QStringView name)
{
    if (name.startsWith(u'#')) {
        bool ok = false;
        // The name comes without "&" and ";". "#65" is read as decimal and "#x41" as hexadecimal,
        // and both give the letter A. The size is tested first because name[1] does not exist for
        // a bare "#".
        const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                                                  : name.mid(1).toUInt(&ok, 10);
        // Characters outside the basic plane and control characters are left
        // to the text document.
        if (!ok || code < 0x20 || code > 0xFFFF || QChar::isSurrogate(code))
            return std::nullopt;
        return QChar(static_cast<char16_t>(code));
    }
    static const std::pair<const char16_t*, char16_t> named[] = {
        {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", u'\u00A0'}};
    // Names are compared with their case, and an unlisted one makes the whole band fail to parse.
    for (const auto& [key, character] : named)
        if (name == QStringView(key))
            return QChar(character);
    return std::nullopt;
}

// One property of a style attribute.
struct StyleProperty {
    QString name;
    QString value;
};

std::optional<QList<StyleProperty>> styleProperties(const QString& style)
{
    QList<StyleProperty> properties;
    // "color: red; font-size: 8pt" gives the pairs color/red and font-size/8pt. White space left
    // after a last semicolon is passed over, but other text without a colon is refused.
    for (const QString& declaration : style.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype colon = declaration.indexOf(u':');
        if (colon < 0) {
            if (declaration.trimmed().isEmpty())
                continue;
            return std::nullopt;
        }
        properties.append({declaration.left(colon).trimmed().toLower(), declaration.mid(colon + 1).trimmed()});
    }
    return properties;
}

std::optional<QColor> colour(const QString& value)
{
    // Takes what QColor can read, such as a colour name or #RRGGBB.
    const QColor colour = QColor::fromString(value);
    return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
}

std::optional<double> pointSize(const QString& value)
{
    // Points are the only unit taken: "9pt" gives 9, "12px" is refused. Zero is refused as well,
    // because Style uses it for "not set".
    if (!value.endsWith(QLatin1String("pt"), Qt::CaseInsensitive))
        return std::nullopt;
    bool ok = false;
    const double size = value.chopped(2).trimmed().toDouble(&ok);
    return ok && size > 0 && size < 200 ? std::optional<double>(size) : std::nullopt;
}

// What the style attributes of one element may set.
struct Style {
    // An invalid colour and a point size of 0 both mean that the style did not set them.
    QColor background;
    QColor color;
    double pointSize = 0;
    bool noWrap = false;
};
// Bits to be combined. Each element passes those it can honour, and style() refuses any property
// outside them: a paragraph takes color and font-size, so background-color on it ends the parse.
enum StyleAllows { AllowsBackground = 1, AllowsColor = 2, AllowsFontSize = 4, AllowsNoWrap = 8 };

std::optional<Style> style(const QString& text, int allows)
{
    const auto properties = styleProperties(text);
    if (!properties)
        return std::nullopt;
    Style style;
    // When a property occurs twice, the later value replaces the earlier one.
    for (const StyleProperty& property : *properties) {
        const bool background = property.name == u"background-color" && (allows & AllowsBackground);
        if (background || (property.name == u"color" && (allows & AllowsColor))) {
            const auto read = colour(property.value);
            if (!read)
                return std::nullopt;
            (background ? style.background : style.color) = *read;
        } else if (property.name == u"font-size" && (allows & AllowsFontSize)) {
            const auto read = pointSize(property.value);
            if (!read)
                return std::nullopt;
            style.pointSize = *read;
        } else if (property.name == u"white-space" && (allows & AllowsNoWrap) && property.value == u"nowrap") {
            style.noWrap = true;
        } else {
            // Refusing an unknown property, rather than skipping it, keeps the result from
            // silently lacking something the markup asked for.
            return std::nullopt;
        }
    }
    return style;
}

// Builds the text of one paragraph or cell: whitespace collapses as in HTML,
// and each run keeps the formats of the inline elements around it.
class TextBuilder {
public:
    bool append(QStringView raw)
    {
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const QChar c = raw[i];
            if (c == u'&') {
                const qsizetype end = raw.indexOf(u';', i);
                // In "&amp;" at 0 the semicolon is at 4, so the three characters from 1 are looked
                // up. A bare "&" with no semicolon after it in this stretch of text is refused.
                const std::optional<QChar> decoded = end < 0 ? std::nullopt : entity(raw.mid(i + 1, end - i - 1));
                if (!decoded)
                    return false;
                // Decoded characters bypass the white space rule below, so a no-break space is
                // always kept.
                put(*decoded);
                i = end;
            } else if (c == u' ' || c == u'\n' || c == u'\t' || c == u'\r' || c == u'\f') {
                // White space is dropped at the start of the text, after a space and after a line
                // break. The test looks at the text collected so far, so it also works across
                // tags: "a <b> b</b>" keeps a single space.
                if (!text_.text.isEmpty() && text_.text.back() != u' ' && text_.text.back() != QChar::LineSeparator)
                    put(u' ');
            } else {
                put(c);
            }
        }
        return true;
    }
    // QTextLayout starts a new line at this character, so a break stays part of the paragraph's
    // one string.
    void lineBreak() { put(QChar::LineSeparator); }

    // An inline element opens and closes: the text in it has its format
    // merged with those around it.
    void push(const QTextCharFormat& format)
    {
        // Inside <b><i> the merged format is bold and italic; where both formats set a property,
        // the inner one wins.
        QTextCharFormat merged = formats_.isEmpty() ? QTextCharFormat() : formats_.back();
        merged.merge(format);
        formats_.append(merged);
        // The next character then starts a run of its own instead of extending one with another
        // format.
        runOpen_ = false;
    }
    void pop()
    {
        // Needs a matching push before it; inlineContent ensures this with its list of open
        // elements.
        formats_.removeLast();
        runOpen_ = false;
    }

    BandText take()
    {
        // Only plain spaces are trimmed; line breaks and no-break spaces at the end stay.
        while (!text_.text.isEmpty() && text_.text.back() == u' ')
            text_.text.chop(1);
        // Runs may reach into the spaces just removed. A run from 0 of length 3 over "ab " shrinks
        // to 2, and one that covered only the final space drops to 0 and is removed.
        for (QTextLayout::FormatRange& range : text_.formats)
            range.length = std::min(range.length, static_cast<int>(text_.text.size()) - range.start);
        text_.formats.removeIf([](const QTextLayout::FormatRange& range) { return range.length <= 0; });
        BandText done = std::move(text_);
        text_ = {};
        runOpen_ = false;
        return done;
    }

private:
    // Text under a format extends the run its element opened.
    void put(QChar c)
    {
        // Text outside any format, or in a span that sets nothing, gets no run. For "a<b>bc</b>"
        // the b opens a run at 1 with length 1 and the c extends it to 2.
        if (!formats_.isEmpty() && formats_.back().propertyCount() > 0) {
            if (runOpen_)
                ++text_.formats.back().length;
            else
                text_.formats.append({static_cast<int>(text_.text.size()), 1, formats_.back()});
            runOpen_ = true;
        }
        text_.text.append(c);
    }

    BandText text_;
    QList<QTextCharFormat> formats_;
    bool runOpen_ = false;
};

// Good for one parse, because its reader cannot go back.
class BandParser {
public:
    explicit BandParser(const QString& html)
        : reader_(html)
    {
    }

    std::optional<QList<BandBlock>> blocks()
    {
        QList<BandBlock> blocks;
        while (reader_.skipSpace()) {
            // Empty markup ends here with an empty list, which is a valid result and differs from
            // nullopt.
            if (reader_.atEnd())
                return blocks;
            const std::optional<Tag> tag = reader_.tag();
            if (!tag || tag->closing)
                return std::nullopt;
            // Both <hr> and <hr/> are taken, but an attribute on either ends the parse.
            if (tag->name == u"hr" && tag->attributes.isEmpty()) {
                blocks.append(BandRule{});
            } else if (tag->name == u"p" && !tag->selfClosing) {
                auto paragraph = this->paragraph(*tag);
                if (!paragraph)
                    return std::nullopt;
                blocks.append(std::move(*paragraph));
            } else if (tag->name == u"table" && !tag->selfClosing) {
                auto table = this->table(*tag);
                if (!table)
                    return std::nullopt;
                // A table without rows takes no room at all.
                if (!table->rows.isEmpty())
                    blocks.append(std::move(*table));
            } else {
                return std::nullopt;
            }
        }
        // Reached when text stands outside any block.
        return std::nullopt;
    }

private:
    std::optional<BandParagraph> paragraph(const Tag& tag)
    {
        BandParagraph paragraph;
        TextBuilder text;
        for (const auto& [name, value] : tag.attributes) {
            if (name == u"align") {
                if (value == u"left")
                    paragraph.alignment = Qt::AlignLeft;
                else if (value == u"center")
                    paragraph.alignment = Qt::AlignHCenter;
                else if (value == u"right")
                    paragraph.alignment = Qt::AlignRight;
                else
                    return std::nullopt;
            } else if (name == u"style") {
                const auto read = style(value, AllowsColor | AllowsFontSize);
                if (!read)
                    return std::nullopt;
                paragraph.pointSize = read->pointSize;
                if (read->color.isValid()) {
                    QTextCharFormat format;
                    format.setForeground(read->color);
                    // The paragraph's colour goes in below all inline formats, so a span inside
                    // can override it. It is never popped: inlineContent pops only what it pushed,
                    // and the builder ends with this paragraph.
                    text.push(format);
                }
            } else {
                return std::nullopt;
            }
        }
        if (!inlineContent(text, u"p"))
            return std::nullopt;
        paragraph.content = text.take();
        // An empty paragraph's height depends on what follows it.
        if (paragraph.content.text.isEmpty())
            return std::nullopt;
        return paragraph;
    }

    std::optional<BandTable> table(const Tag& tag)
    {
        BandTable table;
        bool fullWidth = false;
        bool noSpacing = false;
        for (const auto& [name, value] : tag.attributes) {
            bool ok = true;
            if (name == u"width") {
                // Both flags start as false, so a table that leaves out width or cellspacing is
                // refused after the loop, just like one with other values.
                fullWidth = value == u"100%";
            } else if (name == u"cellspacing") {
                noSpacing = value.toDouble(&ok) == 0 && ok;
            } else if (name == u"cellpadding") {
                table.paddingPx = value.toDouble(&ok);
                // The padding is in pixels of 1/96 inch; the layout scales it to the device.
                ok = ok && table.paddingPx >= 0 && table.paddingPx < 100;
            } else if (name == u"border") {
                ok = value.toDouble(&ok) == 0 && ok;
            } else if (name == u"style") {
                const auto read = style(value, AllowsBackground | AllowsFontSize);
                if (!read)
                    return std::nullopt;
                table.background = read->background;
                table.pointSize = read->pointSize;
            } else {
                ok = false;
            }
            if (!ok)
                return std::nullopt;
        }
        if (!fullWidth || !noSpacing)
            return std::nullopt;

        while (reader_.skipSpace() && !reader_.atEnd()) {
            const std::optional<Tag> next = reader_.tag();
            if (!next)
                return std::nullopt;
            // The widths can be checked only now, when all rows are known.
            if (next->closing && next->name == u"table")
                return wellFormed(table) ? std::optional<BandTable>(std::move(table)) : std::nullopt;
            // Rows must stand directly in the table and be plain: a tbody, or a tr with
            // attributes, ends the parse.
            if (next->closing || next->name != u"tr" || next->selfClosing || !next->attributes.isEmpty())
                return std::nullopt;
            auto row = this->row();
            if (!row)
                return std::nullopt;
            table.rows.append(std::move(*row));
        }
        // The markup ended, or text stood between the rows, before the closing tag.
        return std::nullopt;
    }

    std::optional<QList<BandCell>> row()
    {
        QList<BandCell> cells;
        while (reader_.skipSpace() && !reader_.atEnd()) {
            const std::optional<Tag> next = reader_.tag();
            if (!next)
                return std::nullopt;
            // A row without cells is passed on here; wellFormed refuses it later.
            if (next->closing && next->name == u"tr")
                return cells;
            if (next->closing || next->name != u"td" || next->selfClosing)
                return std::nullopt;
            auto cell = this->cell(*next);
            if (!cell)
                return std::nullopt;
            cells.append(std::move(*cell));
        }
        return std::nullopt;
    }

    std::optional<BandCell> cell(const Tag& tag)
    {
        BandCell cell;
        for (const auto& [name, value] : tag.attributes) {
            if (name == u"width" && value.endsWith(u'%')) {
                bool ok = false;
                cell.widthPercent = value.chopped(1).toDouble(&ok);
                // A width must lie above 0 and go no higher than 100. Whether it may be left out
                // depends on the row, which wellFormed decides.
                if (!ok || cell.widthPercent <= 0 || cell.widthPercent > 100)
                    return std::nullopt;
            } else if (name == u"style") {
                const auto read = style(value, AllowsBackground | AllowsNoWrap);
                if (!read)
                    return std::nullopt;
                cell.background = read->background;
                cell.noWrap = read->noWrap;
            } else {
                // Attributes the layout has no place for, such as colspan, end the parse.
                return std::nullopt;
            }
        }
        TextBuilder text;
        if (!inlineContent(text, u"td"))
            return std::nullopt;
        // Unlike a paragraph, a cell may be empty.
        cell.content = text.take();
        return cell;
    }

    // The inline content up to the closing tag of its block element.
    bool inlineContent(TextBuilder& text, QStringView block)
    {
        // Names of the inline elements still open, innermost last. Each entry matches one format
        // pushed to the builder.
        QStringList open;
        while (!reader_.atEnd()) {
            if (!reader_.atTag()) {
                if (!text.append(reader_.text()))
                    return false;
                continue;
            }
            const std::optional<Tag> tag = reader_.tag();
            if (!tag)
                return false;
            if (tag->closing) {
                // With nothing open, the closing tag must be that of the block itself, and it ends
                // the content.
                if (open.isEmpty())
                    return tag->name == block;
                // Elements must nest properly: in <b><i>x</b> the closing b meets an open i and is
                // refused.
                if (tag->name != open.back())
                    return false;
                open.removeLast();
                text.pop();
                continue;
            }
            // A break has no closing tag, so it adds nothing to the open elements.
            if (tag->name == u"br") {
                if (!tag->attributes.isEmpty())
                    return false;
                text.lineBreak();
                continue;
            }
            if (tag->selfClosing)
                return false;
            QTextCharFormat format;
            if ((tag->name == u"b" || tag->name == u"strong") && tag->attributes.isEmpty()) {
                format.setFontWeight(QFont::Bold);
            } else if ((tag->name == u"i" || tag->name == u"em") && tag->attributes.isEmpty()) {
                format.setFontItalic(true);
            } else if (tag->name == u"u" && tag->attributes.isEmpty()) {
                format.setFontUnderline(true);
            } else if (tag->name == u"span") {
                for (const auto& [name, value] : tag->attributes) {
                    // A span may have only style attributes; any other name yields nullopt here
                    // and ends the parse.
                    const auto read = name == u"style" ? style(value, AllowsBackground | AllowsColor) : std::nullopt;
                    if (!read)
                        return false;
                    if (read->background.isValid())
                        format.setBackground(read->background);
                    if (read->color.isValid())
                        format.setForeground(read->color);
                }
            } else {
                // Blocks inside inline content, such as a table in a cell, are refused here too.
                return false;
            }
            // Pushed even when the format is empty, as for a bare span, so that its closing tag
            // has something to pop.
            open.append(tag->name);
            text.push(format);
        }
        // The markup ended before the block was closed.
        return false;
    }

    // Widths on the first row that make up the table; a later row may have
    // fewer cells (the rest of it stays empty) but no other widths.
    static bool wellFormed(const BandTable& table)
    {
        // A table without rows passes, and blocks() then leaves it out.
        if (table.rows.isEmpty())
            return true;
        if (table.rows.first().isEmpty())
            return false;
        const QList<BandCell>& first = table.rows.first();
        double total = 0;
        for (const BandCell& cell : first) {
            if (cell.widthPercent <= 0)
                return false;
            total += cell.widthPercent;
        }
        // Allows for rounded percentages: three columns of 33.3 make 99.9 and pass, three of 33
        // make 99 and are refused. The layout divides by the actual total, so the columns still
        // fill the width.
        if (std::abs(total - 100) > 0.5)
            return false;
        for (const QList<BandCell>& row : table.rows) {
            if (row.isEmpty() || row.size() > first.size())
                return false;
            // A width of 0 means that the cell gave none. Any other must equal the first row's
            // exactly, because the layout takes its columns from that row alone.
            for (qsizetype column = 0; column < row.size(); ++column)
                if (row[column].widthPercent != 0 && row[column].widthPercent != first[column].widthPercent)
                    return false;
        }
        return true;
    }

    MarkupReader reader_;
};

} // namespace

std::optional<QList<BandBlock>> parseBandMarkup(const QString& html)
{
    return BandParser(html).blocks();
}

} // namespace platform
