#include "platform/ReportTemplate.h"

#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace platform {

namespace {

const QString kDoctype = QStringLiteral("<!DOCTYPE tarvelon-report>");

QString attribute(const QString& attributes, const QString& name)
{
    const QRegularExpression pattern(QStringLiteral("\\b") + name + QStringLiteral("\\s*=\\s*\"([^\"]*)\""));
    const QRegularExpressionMatch match = pattern.match(attributes);
    return match.hasMatch() ? match.captured(1) : QString();
}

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

// Which row of each data set is current while a band is filled.
struct Scope {
    std::map<QString, int> rows;
    int line = 0;
};

class Filler {
public:
    Filler(const ReportData& data, const ReportStyleRules& rules)
        : data_(data)
        , rules_(rules)
    {
    }

    QString fill(const QString& text, const Scope& scope) const
    {
        static const QRegularExpression detail(QStringLiteral("<detail\\b([^>]*)>(.*?)</detail>"),
                                               QRegularExpression::DotMatchesEverythingOption);
        QString out;
        qsizetype from = 0;
        for (auto it = detail.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            out += flat(text.mid(from, match.capturedStart() - from), scope);
            const int columns = attribute(match.captured(1), QStringLiteral("columns")).toInt();
            out += details(attribute(match.captured(1), QStringLiteral("dataset")), match.captured(2), std::max(1, columns),
                           scope);
            from = match.capturedEnd();
        }
        out += flat(text.mid(from), scope);
        return out;
    }

private:
    // The linked rows of a detail. With columns above 1 the inner text holds
    // the cells of one row of the detail, and that many rows share a table row.
    QString details(const QString& name, const QString& inner, int columns, const Scope& scope) const
    {
        const RowSet* rows = data_.rows(name);
        if (!rows)
            return {};
        const ReportData::Link* link = data_.link(name);
        QList<int> linked;
        if (link) {
            const auto& groups = groupsOf(name, *rows, link->column);
            const auto found = groups.constFind(value(link->master + QLatin1Char('.') + link->column, scope));
            if (found != groups.constEnd())
                linked = *found;
        } else {
            for (int row = 0; row < rows->rowCount(); ++row)
                linked.append(row);
        }
        QString out;
        Scope sub = scope;
        int line = 0;
        for (int row : linked) {
            sub.rows[name] = row;
            sub.line = ++line;
            if (columns > 1 && line % columns == 1)
                out += QStringLiteral("<tr>");
            out += flat(inner, sub);
            if (columns > 1 && line % columns == 0)
                out += QStringLiteral("</tr>");
        }
        if (columns > 1 && line % columns != 0)
            out += QStringLiteral("</tr>");
        return out;
    }

    QString flat(const QString& text, const Scope& scope) const
    {
        static const QRegularExpression condition(QStringLiteral("<if\\s+test=\"([^\"]*)\"\\s*>(.*?)</if>"),
                                                  QRegularExpression::DotMatchesEverythingOption);
        QString shown;
        qsizetype from = 0;
        for (auto it = condition.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            shown += text.mid(from, match.capturedStart() - from);
            if (holds(match.captured(1), scope))
                shown += match.captured(2);
            from = match.capturedEnd();
        }
        shown += text.mid(from);
        return placeholders(shown, scope);
    }

    bool holds(const QString& test, const Scope& scope) const
    {
        for (const QString& op : {QStringLiteral("!="), QStringLiteral("==")}) {
            const qsizetype at = test.indexOf(op);
            if (at < 0)
                continue;
            const bool equal = value(test.left(at).trimmed(), scope) == test.mid(at + 2).trimmed();
            return op == u"==" ? equal : !equal;
        }
        return !value(test.trimmed(), scope).isEmpty();
    }

    QString placeholders(const QString& text, const Scope& scope) const
    {
        static const QRegularExpression placeholder(QStringLiteral("\\{\\{([^{}]*)\\}\\}"));
        QString out;
        qsizetype from = 0;
        for (auto it = placeholder.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            out += text.mid(from, match.capturedStart() - from);
            const QString key = match.captured(1).trimmed();
            if (key == u"Page" || key == u"TotalPages")
                out += match.captured(0);
            else if (key.startsWith(QStringLiteral("style:")))
                out += style(key.mid(6), scope).toHtmlEscaped();
            else if (key.startsWith(QStringLiteral("text:")))
                out += style(key.mid(5), scope).toHtmlEscaped();
            else
                out += value(key, scope).toHtmlEscaped();
            from = match.capturedEnd();
        }
        out += text.mid(from);
        return out;
    }

    QString style(const QString& call, const Scope& scope) const
    {
        const qsizetype colon = call.indexOf(QLatin1Char(':'));
        const QString rule = colon < 0 ? call : call.left(colon);
        const QString field = colon < 0 ? QString() : call.mid(colon + 1);
        const auto found = rules_.find(rule);
        if (found == rules_.end() || !found->second)
            return {};
        const QString dataSet = field.section(QLatin1Char('.'), 0, 0);
        return found->second(field.isEmpty() ? QString() : value(field, scope), dataSet,
                             [this, &scope](const QString& key) { return value(key, scope); });
    }

    QString value(const QString& key, const Scope& scope) const
    {
        if (key == u"Line")
            return QString::number(scope.line);
        const qsizetype dot = key.indexOf(QLatin1Char('.'));
        if (dot < 0)
            return {};
        const QString name = key.left(dot);
        const RowSet* rows = data_.rows(name);
        if (!rows)
            return {};
        const auto current = scope.rows.find(name);
        const int row = current == scope.rows.end() ? 0 : current->second;
        const int column = rows->fieldIndex(key.mid(dot + 1));
        if (row < 0 || row >= rows->rowCount() || column < 0)
            return {};
        return rows->value(row, column).asString();
    }

    // The rows of a detail by the text of their link column, in row order;
    // grouped at the first band that needs them, once per fill.
    const QHash<QString, QList<int>>& groupsOf(const QString& name, const RowSet& rows, const QString& column) const
    {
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
};

} // namespace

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
    if (margins.size() == 4)
        result.margins_ = QMarginsF(margins[0].toDouble(), margins[1].toDouble(), margins[2].toDouble(), margins[3].toDouble());

    static const QRegularExpression band(QStringLiteral("<band\\b([^>]*)>(.*?)</band>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    for (auto it = band.globalMatch(text, header.capturedEnd()); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        BandTemplate b;
        b.kind = bandKind(attribute(match.captured(1), QStringLiteral("type")), sourceName);
        b.dataSet = attribute(match.captured(1), QStringLiteral("dataset"));
        b.keepTogether = attribute(match.captured(1), QStringLiteral("keep")) == u"together";
        b.body = match.captured(2);
        result.bands_.append(b);
    }
    return result;
}

FilledReport ReportTemplate::fill(const ReportData& data, const ReportStyleRules& rules) const
{
    FilledReport report;
    report.name = name_;
    report.marginsMm = margins_;
    const Filler filler(data, rules);
    for (const BandTemplate& band : bands_) {
        if (band.dataSet.isEmpty()) {
            report.bands.append({band.kind, filler.fill(band.body, Scope{}), band.keepTogether});
            continue;
        }
        const RowSet* rows = data.rows(band.dataSet);
        for (int row = 0; rows && row < rows->rowCount(); ++row) {
            Scope scope;
            scope.rows[band.dataSet] = row;
            scope.line = row + 1;
            report.bands.append({band.kind, filler.fill(band.body, scope), band.keepTogether});
        }
    }
    return report;
}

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
    layout_ = ReportTemplate::parse(QString::fromUtf8(file.readAll()), path);
}

bool ReportObject::loadIfExists(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    loadFromFile(path);
    return true;
}

} // namespace platform
