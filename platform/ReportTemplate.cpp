/*
 * Turns template text into compiled bands and fills those bands from named data sets. Parsing
 * finds bands, details, conditions and placeholders with regular expressions once; filling then
 * walks the compiled parts for each row, carrying a scope that says which row of which set is
 * current. Lookups that repeat across rows (columns, linked rows, texts left by conditions) are
 * cached in a filler that lives for one fill. The result is a list of HTML bands in which the page
 * number placeholders are still open, to be replaced once the page and the total are known.
 */
#include "platform/ReportTemplate.h"

#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {

const QString kDoctype = QStringLiteral("<!DOCTYPE tarvelon-report>");

// Reads a double-quoted attribute value. A missing attribute and an empty one both give empty
// text, so callers can't tell them apart. The name goes into the pattern as it is, so it must hold
// no characters special to regular expressions.
QString attribute(const QString& attributes, const QString& name)
{
    const QRegularExpression pattern(QStringLiteral("\\b") + name + QStringLiteral("\\s*=\\s*\"([^\"]*)\""));
    const QRegularExpressionMatch match = pattern.match(attributes);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The match is case-sensitive, and a band without a type counts as body. Throwing here ends the
// whole parse, so no partly read template reaches the caller.
ReportBand::Kind bandKind(const QString& type, const QString& sourceName)
{
    if (type == u"title")
        return ReportBand::Title;
    if (type == u"pageheader")
        return ReportBand::PageHeader;
    if (type == u"pagefooter")
        return ReportBand::PageFooter;
    if (type.isEmpty() || type == u"body")
        return ReportBand::Body;
    throw EReportError(QStringLiteral("Unknown band type \"%1\" in the report template %2").arg(type, sourceName));
}

} // namespace

// The parts of a compiled band and the filler that reads them.
namespace reportfill {

// Which row of each data set is current while a band is filled.
struct Scope {
    // A set with no entry here is read at row 0, see Filler::value.
    std::map<QString, int> rows;
    int line = 0;
};

// A text with its placeholders found: each part is a literal run and the
// placeholder after it ({{Page}} and {{TotalPages}} stay in the literal for
// the layout to number).
struct PlaceholderText {
    struct Part {
        enum Kind { End, Value, Rule };
        QString literal;
        Kind kind = End;
        QString key;       // Value: "Set.Column" or "Line"
        QString rule;      // Rule: the rule's name, the field it is given and that field's data set
        QString field;
        QString dataSet;
    };
    // The last part is an End part carrying the text after the last placeholder, so the list has
    // at least one part even for an empty text.
    QList<Part> parts;

    explicit PlaceholderText(const QString& text = QString())
    {
        static const QRegularExpression placeholder(QStringLiteral("\\{\\{([^{}]*)\\}\\}"));
        QString literal;
        qsizetype from = 0;
        for (auto it = placeholder.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            literal += text.mid(from, match.capturedStart() - from);
            from = match.capturedEnd();
            const QString key = match.captured(1).trimmed();
            if (key == u"Page" || key == u"TotalPages") {
                // No part is made here: the page placeholder joins the literal run, which goes on
                // growing until the next real placeholder or the end.
                literal += match.captured(0);
                continue;
            }
            Part part;
            // Hands the run to this part and leaves literal empty, so the next part starts with
            // just the text after this placeholder.
            part.literal = std::exchange(literal, QString());
            if (key.startsWith(QStringLiteral("style:")) || key.startsWith(QStringLiteral("text:"))) {
                // Drops the prefix and splits at the next colon: "style:mark:Rows.Amount" gives
                // the rule "mark", the field "Rows.Amount" and the data set "Rows". Without a
                // second colon the field and the data set stay empty, and the rule is called with
                // an empty value.
                const QString call = key.mid(key.indexOf(QLatin1Char(':')) + 1);
                const qsizetype colon = call.indexOf(QLatin1Char(':'));
                part.kind = Part::Rule;
                part.rule = colon < 0 ? call : call.left(colon);
                part.field = colon < 0 ? QString() : call.mid(colon + 1);
                part.dataSet = part.field.section(QLatin1Char('.'), 0, 0);
            } else {
                part.kind = Part::Value;
                part.key = key;
            }
            parts.append(std::move(part));
        }
        Part end;
        end.literal = literal + text.mid(from);
        parts.append(std::move(end));
    }
};

// <if test="Set.Column">, <if test="Set.Column == T"> or with !=.
struct Condition {
    enum Op { NotEmpty, Equal, NotEqual };
    QString key;
    Op op = NotEmpty;
    QString operand;
    QString inner;

    Condition(const QString& test, QString shown)
        : inner(std::move(shown))
    {
        // The first sign found, with != tried before ==, splits the test: "Rows.Kind != T" has it
        // at 10, so the key is "Rows.Kind" and the operand, from 12 on, is "T" after trimming.
        // Without a sign the whole test is the key and op stays NotEmpty.
        for (const QString& sign : {QStringLiteral("!="), QStringLiteral("==")}) {
            const qsizetype at = test.indexOf(sign);
            if (at < 0)
                continue;
            key = test.left(at).trimmed();
            op = sign == u"==" ? Equal : NotEqual;
            operand = test.mid(at + 2).trimmed();
            return;
        }
        key = test.trimmed();
    }
};

// A text outside details (or a detail's inner text): without conditions its
// placeholders are found once; with them, the text between the conditions.
// The conditions are weighed for each row, and the text they leave is what
// the placeholders are found in.
struct FlatText {
    PlaceholderText text;
    QStringList between;  // one more than the conditions
    QList<Condition> conditions;

    explicit FlatText(const QString& body = QString())
    {
        // The lazy match ends at the first closing tag, so conditions can't be nested. The dot
        // also matches line breaks, which lets a condition span several lines.
        static const QRegularExpression condition(QStringLiteral("<if\\s+test=\"([^\"]*)\"\\s*>(.*?)</if>"),
                                                  QRegularExpression::DotMatchesEverythingOption);
        qsizetype from = 0;
        for (auto it = condition.globalMatch(body); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            between.append(body.mid(from, match.capturedStart() - from));
            conditions.append(Condition(match.captured(1), match.captured(2)));
            from = match.capturedEnd();
        }
        // Added even when empty, which keeps between one longer than conditions; Filler::flat
        // relies on this when it reads between.at(i + 1).
        between.append(body.mid(from));
        if (conditions.isEmpty())
            text = PlaceholderText(body);
    }
};

struct Detail {
    QString dataSet;
    int columns = 1;
    FlatText inner;
};

} // namespace reportfill

// The text between the details and the details, in turn: segments[0],
// details[0], segments[1], ... segments[n].
struct ReportTemplate::CompiledBody {
    // Details are cut out first, and conditions are then looked for in each piece separately. A
    // condition therefore has to open and close within one segment or within one detail's inner
    // text.
    QList<reportfill::FlatText> segments;
    QList<reportfill::Detail> details;

    explicit CompiledBody(const QString& body)
    {
        static const QRegularExpression detail(QStringLiteral("<detail\\b([^>]*)>(.*?)</detail>"),
                                               QRegularExpression::DotMatchesEverythingOption);
        qsizetype from = 0;
        for (auto it = detail.globalMatch(body); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            segments.append(reportfill::FlatText(body.mid(from, match.capturedStart() - from)));
            // A missing or non-numeric columns attribute reads as 0 and is raised to 1, which
            // means no table rows are added around the cells.
            const int columns = attribute(match.captured(1), QStringLiteral("columns")).toInt();
            details.append(reportfill::Detail{attribute(match.captured(1), QStringLiteral("dataset")),
                                              std::max(1, columns), reportfill::FlatText(match.captured(2))});
            from = match.capturedEnd();
        }
        segments.append(reportfill::FlatText(body.mid(from)));
    }
};

namespace reportfill {

// Evaluates compiled bodies against the data. Its caches are filled on demand from const methods,
// so one filler must not be used from several threads at once. They also hold pointers into the
// data, which must not change while the filler is in use.
class Filler {
public:
    Filler(const ReportData& data, const ReportStyleRules& rules)
        : data_(data)
        , rules_(rules)
    {
    }

    QString fill(const ReportTemplate::CompiledBody& body, const Scope& scope) const
    {
        QString out;
        for (qsizetype i = 0; i < body.details.size(); ++i) {
            out += flat(body.segments.at(i), scope);
            out += details(body.details.at(i), scope);
        }
        // There is one more segment than details, so last() is valid even for a body without
        // details.
        out += flat(body.segments.last(), scope);
        return out;
    }

private:
    // The linked rows of a detail. With columns above 1 the inner text holds
    // the cells of one row of the detail, and that many rows share a table row.
    QString details(const Detail& detail, const Scope& scope) const
    {
        const QString& name = detail.dataSet;
        const int columns = detail.columns;
        // An unknown data set leaves the detail empty instead of failing the report.
        const RowSet* rows = data_.rows(name);
        if (!rows)
            return {};
        const ReportData::Link* link = data_.link(name);
        QList<int> linked;
        if (link) {
            // Takes the master's current value of the link column and looks up the detail rows
            // with the same text. No match leaves linked empty, and the detail yields nothing.
            const auto& groups = groupsOf(name, *rows, link->column);
            const auto found = groups.constFind(value(link->master + QLatin1Char('.') + link->column, scope));
            if (found != groups.constEnd())
                linked = *found;
        } else {
            for (int row = 0; row < rows->rowCount(); ++row)
                linked.append(row);
        }
        QString out;
        // A copy, so the inner text still sees the outer rows while this set's row and the line
        // number change. Line restarts at 1 for each run of the detail and counts linked rows, not
        // row indexes.
        Scope sub = scope;
        int line = 0;
        for (int row : linked) {
            sub.rows[name] = row;
            sub.line = ++line;
            if (columns > 1 && line % columns == 1)
                out += QStringLiteral("<tr>");
            out += flat(detail.inner, sub);
            if (columns > 1 && line % columns == 0)
                out += QStringLiteral("</tr>");
        }
        if (columns > 1 && line % columns != 0)
            out += QStringLiteral("</tr>");
        return out;
    }

    // Conditions are decided first and placeholders filled afterwards, so a placeholder inside a
    // condition that fails is never evaluated.
    QString flat(const FlatText& text, const Scope& scope) const
    {
        if (text.conditions.isEmpty())
            return placeholders(text.text, scope);
        // The text the conditions leave, found once for each set of
        // conditions that hold.
        std::vector<bool> holding;
        holding.reserve(static_cast<size_t>(text.conditions.size()));
        for (const Condition& condition : text.conditions)
            holding.push_back(holds(condition, scope));
        // Keyed by the text's address, which is stable because the template holds its compiled
        // bodies during the fill. Two conditions lead to at most four cached texts, however many
        // rows there are.
        auto& known = shown_[&text];
        auto found = known.find(holding);
        if (found == known.end()) {
            QString shown = text.between.first();
            for (qsizetype i = 0; i < text.conditions.size(); ++i) {
                if (holding[static_cast<size_t>(i)])
                    shown += text.conditions.at(i).inner;
                // Text between conditions is kept whatever the conditions say; with one condition,
                // "a", inner "b" and "c" give "abc" or "ac".
                shown += text.between.at(i + 1);
            }
            found = known.emplace(holding, PlaceholderText(shown)).first;
        }
        return placeholders(found->second, scope);
    }

    // Compares the value before HTML escaping, exactly and case-sensitively. An unknown column
    // reads as empty, so it fails NotEmpty and equals an empty operand.
    bool holds(const Condition& condition, const Scope& scope) const
    {
        const QString shown = value(condition.key, scope);
        switch (condition.op) {
        case Condition::Equal: return shown == condition.operand;
        case Condition::NotEqual: return shown != condition.operand;
        case Condition::NotEmpty: break;
        }
        return !shown.isEmpty();
    }

    QString placeholders(const PlaceholderText& text, const Scope& scope) const
    {
        QString out;
        for (const PlaceholderText::Part& part : text.parts) {
            out += part.literal;
            // Values and rule results are both escaped as they are inserted, while the literals
            // are template markup and go out unchanged.
            if (part.kind == PlaceholderText::Part::Value)
                out += value(part.key, scope).toHtmlEscaped();
            else if (part.kind == PlaceholderText::Part::Rule)
                out += style(part, scope).toHtmlEscaped();
        }
        return out;
    }

    QString style(const PlaceholderText::Part& part, const Scope& scope) const
    {
        // A rule the program didn't supply, or one registered with an empty function, gives empty
        // text rather than an error.
        const auto found = rules_.find(part.rule);
        if (found == rules_.end() || !found->second)
            return {};
        // The lookup refers to this filler and to the current scope, so a rule may call it while
        // it runs but must not keep it for later.
        return found->second(part.field.isEmpty() ? QString() : value(part.field, scope), part.dataSet,
                             [this, &scope](const QString& key) { return value(key, scope); });
    }

    QString value(const QString& key, const Scope& scope) const
    {
        if (key == u"Line")
            return QString::number(scope.line);
        auto known = columns_.constFind(key);
        // A key that can't be resolved is cached too, so it is looked up once and reads as empty
        // from then on.
        if (known == columns_.constEnd())
            known = columns_.insert(key, columnOf(key));
        const Column& column = *known;
        if (!column.rows || column.index < 0)
            return {};
        const auto current = scope.rows.find(column.dataSet);
        // A set that is not in scope is read at its first row, which lets a band use a single-row
        // set without looping over it. The range check covers a set with no rows.
        const int row = current == scope.rows.end() ? 0 : current->second;
        if (row < 0 || row >= column.rows->rowCount())
            return {};
        return column.rows->value(row, column.index).asString();
    }

    // Where "Set.Column" is read: the data set and the column's index.
    struct Column {
        QString dataSet;
        const RowSet* rows = nullptr;
        int index = -1;
    };

    Column columnOf(const QString& key) const
    {
        // Splits at the first dot, so anything after it, further dots included, is the column
        // name. A key without a dot gives a column with no rows, which value() reads as empty.
        const qsizetype dot = key.indexOf(QLatin1Char('.'));
        if (dot < 0)
            return {};
        Column column{key.left(dot)};
        column.rows = data_.rows(column.dataSet);
        if (column.rows)
            column.index = column.rows->fieldIndex(key.mid(dot + 1));
        return column;
    }

    // The rows of a detail by the text of their link column, in row order;
    // grouped at the first band that needs them, once per fill.
    const QHash<QString, QList<int>>& groupsOf(const QString& name, const RowSet& rows, const QString& column) const
    {
        // The set's name is enough as a key because ReportData keeps one link per name. Grouping
        // once spares a scan of all detail rows for each master row.
        const auto known = groups_.find(name);
        if (known != groups_.end())
            return known->second;
        QHash<QString, QList<int>>& groups = groups_[name];
        for (int row = 0; row < rows.rowCount(); ++row)
            groups[rows.value(row, column).asString()].append(row);
        return groups;
    }

    const ReportData& data_;
    const ReportStyleRules& rules_;
    mutable std::map<QString, QHash<QString, QList<int>>> groups_;
    mutable QHash<QString, Column> columns_;
    // A std::map keeps its elements in place when others are added, so references into it and into
    // groups_ stay valid as the caches grow.
    mutable std::map<const FlatText*, std::map<std::vector<bool>, PlaceholderText>> shown_;
};

} // namespace reportfill

// Also drops a link left by an earlier setDetail under this name; otherwise the new rows would
// still be filtered by the old master.
void ReportData::setRows(const QString& name, RowSet rows)
{
    sets_[name] = std::move(rows);
    links_.erase(name);
}

void ReportData::setDetail(const QString& name, RowSet rows, const QString& master, const QString& linkColumn)
{
    sets_[name] = std::move(rows);
    links_[name] = Link{master, linkColumn};
}

// The pointer refers to the stored set, so a later setRows or setDetail for the same name changes
// what it points to.
const RowSet* ReportData::rows(const QString& name) const
{
    const auto found = sets_.find(name);
    return found == sets_.end() ? nullptr : &found->second;
}

const ReportData::Link* ReportData::link(const QString& name) const
{
    const auto found = links_.find(name);
    return found == links_.end() ? nullptr : &found->second;
}

// The pointers refer to elements of bands and are valid only as long as that list is neither
// changed nor destroyed.
QList<const ReportBand*> FilledReport::bandsOf(ReportBand::Kind kind) const
{
    QList<const ReportBand*> found;
    for (const ReportBand& band : bands)
        if (band.kind == kind)
            found.append(&band);
    return found;
}

QString withPageNumbers(const QString& html, int page, int totalPages)
{
    QString out = html;
    out.replace(QStringLiteral("{{Page}}"), QString::number(page));
    out.replace(QStringLiteral("{{TotalPages}}"), QString::number(totalPages));
    return out;
}

// Bands come out grouped by kind in the order listed here, whatever their order in the template;
// within a kind the filled order is kept.
QString FilledReport::html(int page, int totalPages) const
{
    QString body;
    for (ReportBand::Kind kind : {ReportBand::Title, ReportBand::PageHeader, ReportBand::Body, ReportBand::PageFooter})
        for (const ReportBand* band : bandsOf(kind))
            body += withPageNumbers(band->html, page, totalPages) + QLatin1Char('\n');
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + name.toHtmlEscaped()
        + QStringLiteral("</title></head>\n<body>\n") + body + QStringLiteral("</body></html>\n");
}

bool ReportTemplate::isTemplateText(const QString& text)
{
    // Leading white space and the letter case of the doctype are ignored.
    return text.trimmed().startsWith(kDoctype, Qt::CaseInsensitive);
}

ReportTemplate ReportTemplate::parse(const QString& text, const QString& sourceName)
{
    if (!isTemplateText(text))
        throw EReportError(QStringLiteral("The file %1 is no Tarvelon report template").arg(sourceName));
    ReportTemplate result;
    result.text_ = text;
    static const QRegularExpression report(QStringLiteral("<report\\b([^>]*)>"));
    const QRegularExpressionMatch header = report.match(text);
    if (!header.hasMatch())
        throw EReportError(QStringLiteral("The report template %1 has no report element").arg(sourceName));
    result.name_ = attribute(header.captured(1), QStringLiteral("name"));
    const QStringList margins = attribute(header.captured(1), QStringLiteral("margins")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Four numbers are taken as left, top, right and bottom; with any other count the default
    // margins stay.
    if (margins.size() == 4)
        result.margins_ = QMarginsF(margins[0].toDouble(), margins[1].toDouble(), margins[2].toDouble(), margins[3].toDouble());

    static const QRegularExpression band(QStringLiteral("<band\\b([^>]*)>(.*?)</band>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    // The search starts after the report tag, and text outside the bands is not used for filling.
    for (auto it = band.globalMatch(text, header.capturedEnd()); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        BandTemplate b;
        b.kind = bandKind(attribute(match.captured(1), QStringLiteral("type")), sourceName);
        b.dataSet = attribute(match.captured(1), QStringLiteral("dataset"));
        b.keepTogether = attribute(match.captured(1), QStringLiteral("keep")) == u"together";
        // Copies of a template share this body, which is const and so can't be changed through one
        // of them. The shared pointer also allows the type to stay incomplete in the header.
        b.body = std::make_shared<const CompiledBody>(match.captured(2));
        result.bands_.append(b);
    }
    return result;
}

FilledReport ReportTemplate::fill(const ReportData& data, const ReportStyleRules& rules) const
{
    FilledReport report;
    report.name = name_;
    report.marginsMm = margins_;
    // Made anew for each fill, since its caches are valid for this data only.
    const reportfill::Filler filler(data, rules);
    for (const BandTemplate& band : bands_) {
        if (band.dataSet.isEmpty()) {
            report.bands.append({band.kind, filler.fill(*band.body, reportfill::Scope{}), band.keepTogether});
            continue;
        }
        const RowSet* rows = data.rows(band.dataSet);
        // A band whose data set is missing or has no rows yields no bands at all. Otherwise each
        // row gives a band of its own, with Line running from 1.
        for (int row = 0; rows && row < rows->rowCount(); ++row) {
            reportfill::Scope scope;
            scope.rows[band.dataSet] = row;
            scope.line = row + 1;
            report.bands.append({band.kind, filler.fill(*band.body, scope), band.keepTogether});
        }
    }
    return report;
}

// The layout is parsed with objectName_, because the parameter has been moved from by then. This
// needs objectName_ to be declared before layout_ in the class, since members are initialized in
// that order.
ReportObject::ReportObject(QString objectName, QString builtInText)
    : objectName_(std::move(objectName))
    , layout_(ReportTemplate::parse(builtInText, objectName_))
{
}

void ReportObject::loadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EReportError(QStringLiteral("Could not read the report template %1: %2").arg(path, file.errorString()));
    // The layout is replaced only after parsing succeeds; if the parse throws, the previous layout
    // stays in use.
    layout_ = ReportTemplate::parse(QString::fromUtf8(file.readAll()), path);
}

// False means that the path is empty or names no regular file. A file that exists but can't be
// read or parsed still raises EReportError from loadFromFile.
bool ReportObject::loadIfExists(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    loadFromFile(path);
    return true;
}

} // namespace platform
