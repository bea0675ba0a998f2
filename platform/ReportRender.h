#pragma once

#include "platform/ReportTemplate.h"

#include <QList>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;

// The report engine's layout half: the bands of a filled report are laid out
// (platform/BandLayout) on A4 pages of the report's margins. The title opens the
// first page, the page header and footer are on every page, a band that is
// kept together never breaks across pages (it moves to the next page), and
// the footer's "Page x of y" knows the total from a counting pass.
namespace platform {

class ReportLayout {
public:
    // Lays the report out for a device (its page layout is set to A4 with the
    // report's margins).
    ReportLayout(const FilledReport& report, QPagedPaintDevice& device);
    ~ReportLayout();
    ReportLayout(const ReportLayout&) = delete;
    ReportLayout& operator=(const ReportLayout&) = delete;

    int pageCount() const;
    // Paints every page on the device; false when the device cannot be painted on.
    bool paint();

    // Where each body band starts: page (from 1) and whether it was split.
    struct Placement {
        int page = 1;
        double top = 0;
        bool split = false;
    };
    const QList<Placement>& placements() const { return placements_; }

private:
    struct Impl;
    Impl* impl_;
    QList<Placement> placements_;
};

// Writes the report as a PDF file with the given document title and creator.
bool writeReportPdf(const FilledReport& report, const QString& path, const QString& title = QString(),
                    const QString& creator = QString());

// The report's cells, row by row: every table row of every band, and every
// paragraph outside a table as a row of one cell, without the page footer.
QList<QStringList> reportRows(const FilledReport& report);

// The exports of the preview. Each writes the whole file and answers whether it could.
bool exportReportHtml(const FilledReport& report, const QString& path);
bool exportReportCsv(const FilledReport& report, const QString& path);
bool exportReportOdt(const FilledReport& report, const QString& path);
bool exportReportRtf(const FilledReport& report, const QString& path);
bool exportReportOds(const FilledReport& report, const QString& path);
bool exportReportXlsx(const FilledReport& report, const QString& path);

} // namespace platform
