#pragma once

#include "platform/AppException.h"
#include "platform/RowSet.h"

#include <QList>
#include <QMarginsF>
#include <QString>

#include <functional>
#include <map>
#include <memory>

// The report engine's filling half: a report template of our own format is
// filled with the rows of named data sets and becomes a list of bands, each a
// piece of HTML that the layout places on pages.
//
// A template is an HTML file that begins with <!DOCTYPE tarvelon-report>:
//
//   <report name="Heat Result" margins="20 10 15 15">   left top right bottom, mm; A4 portrait
//   <band type="title">...</band>                       first page only
//   <band type="pageheader">...</band>                  top of every page
//   <band type="body" dataset="Rows" keep="together">   once per row of Rows (or once without dataset)
//     {{Rows.Column}} {{Line}}                          values, escaped; Line counts the band's rows
//     <detail dataset="Sub">...{{Sub.Column}}...</detail>  the rows of Sub linked to the current row
//     <detail dataset="Sub" columns="2"><td>..</td></detail>  cells of two rows of Sub per table row
//     <if test="Rows.Column">...</if>                   shown when the value is not empty
//     <if test="Rows.Column != T">...</if>              also == and !=
//     <td style="{{style:rule:Rows.Column}}">           a cell style from a rule of the program
//     {{text:rule:Rows.Column}}                         a text from a rule of the program
//   </band>
//   <band type="pagefooter">Page {{Page}} of {{TotalPages}}</band>
//   </report>
//
// Values from the data sets never become markup: every value is escaped.
namespace platform {

class EReportError : public AppException {
public:
    explicit EReportError(QString message, std::source_location where = std::source_location::current())
        : AppException(std::move(message), "EReportError", where)
    {
    }
};

// The data sets a report sees by name. A data set outside its own band is
// read at its first row (the current row of a single-row table).
class ReportData {
public:
    void setRows(const QString& name, RowSet rows);
    // Rows of a detail: in a band over master, only the rows whose
    // linkColumn equals the master row's linkColumn.
    void setDetail(const QString& name, RowSet rows, const QString& master, const QString& linkColumn);

    const RowSet* rows(const QString& name) const;
    struct Link {
        QString master;
        QString column;
    };
    const Link* link(const QString& name) const;

private:
    std::map<QString, RowSet> sets_;
    std::map<QString, Link> links_;
};

// A cell style from the program: the cell's value, the data set it comes
// from, and a reader of any other value in scope ("Set.Column", "Line").
using ReportStyleRule =
    std::function<QString(const QString& value, const QString& dataSet, const std::function<QString(const QString&)>& lookup)>;
using ReportStyleRules = std::map<QString, ReportStyleRule>;

struct ReportBand {
    enum Kind { Title, PageHeader, Body, PageFooter };
    Kind kind = Body;
    QString html;
    bool keepTogether = false;
};

struct FilledReport {
    QString name;
    QMarginsF marginsMm{10, 10, 10, 10};
    QList<ReportBand> bands;

    // The bands of one kind.
    QList<const ReportBand*> bandsOf(ReportBand::Kind kind) const;
    // The whole report as one HTML document (title, header, body, footer once).
    QString html(int page = 1, int totalPages = 1) const;
};

// Replaces {{Page}} and {{TotalPages}} of a band.
QString withPageNumbers(const QString& html, int page, int totalPages);

class ReportTemplate {
public:
    ReportTemplate() = default;

    // Reads a template; a text of another format raises EReportError naming sourceName.
    static ReportTemplate parse(const QString& text, const QString& sourceName);
    static bool isTemplateText(const QString& text);

    const QString& name() const { return name_; }
    const QString& text() const { return text_; }
    bool isEmpty() const { return text_.isEmpty(); }

    FilledReport fill(const ReportData& data, const ReportStyleRules& rules = {}) const;

    // A band's text as the filler reads it: its details, conditions and
    // placeholders found once when the template is read, not for every row.
    struct CompiledBody;

private:
    struct BandTemplate {
        ReportBand::Kind kind = ReportBand::Body;
        QString dataSet;
        bool keepTogether = false;
        std::shared_ptr<const CompiledBody> body;
    };

    QString text_;
    QString name_;
    QMarginsF margins_{10, 10, 10, 10};
    QList<BandTemplate> bands_;
};

// A report object of the program: its built-in layout and the layout loaded
// into it last, which it keeps until another is loaded.
class ReportObject {
public:
    ReportObject(QString objectName, QString builtInText);

    const QString& objectName() const { return objectName_; }
    const ReportTemplate& layout() const { return layout_; }

    // Loads a template file, replacing the layout; raises EReportError when
    // the file cannot be read or holds another format.
    void loadFromFile(const QString& path);
    // Loads it when the file exists; a missing file keeps the layout.
    bool loadIfExists(const QString& path);

private:
    QString objectName_;
    ReportTemplate layout_;
};

// Reads a template compiled into the program (":/reports/...").
QString builtInReportTemplate(const QString& resourceName);

} // namespace platform
