/*
 * Sends a filled report to a modal preview, the default printer or an export file. The preview
 * lays the report out again for each paint request and adds an Export menu, whose entries go
 * through exportReport to the writer of the chosen format.
 */
#include "platform/ReportOutput.h"

#include "platform/FileDialogs.h"
#include "platform/MessageBoxService.h"
#include "platform/ReportRender.h"
#include "platform/ShellOpen.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>
#include <QToolButton>

namespace platform {

namespace {

// These names are the menu texts and also the keys exportReport compares, so a new format needs an
// entry in both places.
const QStringList kExportFormats{QStringLiteral("PDF"), QStringLiteral("HTML"), QStringLiteral("CSV"), QStringLiteral("ODT"),
                                 QStringLiteral("RTF"), QStringLiteral("ODS"),  QStringLiteral("XLSX")};

class PrintPreviewOutput final : public ReportOutputService {
public:
    void preview(const FilledReport& report, const QString& exportName) override
    {
        QPrinter printer;
        QPrintPreviewDialog dialog(&printer);
        dialog.setWindowTitle(report.name);
        // ReportLayout measures for one device and sets its page, so it is built anew for the
        // target of each request. The reference to the report holds because exec() returns only
        // when the dialog has closed.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&report](QPrinter* target) {
            ReportLayout layout(report, *target);
            layout.paint();
        });
        // Without a tool bar in the dialog the preview still opens, just without the Export menu.
        if (QToolBar* bar = dialog.findChild<QToolBar*>()) {
            auto* button = new QToolButton(bar);
            button->setText(QStringLiteral("Export"));
            button->setPopupMode(QToolButton::InstantPopup);
            auto* menu = new QMenu(button);
            for (const QString& format : kExportFormats) {
                QAction* action = menu->addAction(format);
                QObject::connect(action, &QAction::triggered, &dialog, [&dialog, &report, format, exportName] {
                    // For PDF and the export name "results" this offers results.pdf in the
                    // documents folder, with the filter "PDF (*.pdf)".
                    const QString path = QFileDialog::getSaveFileName(
                        &dialog, QStringLiteral("Export"),
                        QDir(documentsFolder()).filePath(exportName + QLatin1Char('.') + exportSuffix(format)),
                        format + QStringLiteral(" (*.") + exportSuffix(format) + QLatin1Char(')'));
                    // An empty path means the operator cancelled, which is no error.
                    if (!path.isEmpty() && !exportReport(report, format, path))
                        messageBoxService().show(QStringLiteral("Could not export the report to ") + path,
                                                 dialog.windowTitle(), MB_OK | MB_ICONERROR);
                });
            }
            button->setMenu(menu);
            bar->addWidget(button);
        }
        dialog.exec();
    }

    bool print(const FilledReport& report) override
    {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return false;
        QPrinter printer(info);
        ReportLayout layout(report, printer);
        return layout.paint();
    }
};

ReportOutputService* installedReportOutput = nullptr;

} // namespace

ReportOutputService& reportOutputService()
{
    static PrintPreviewOutput preview;
    // The pointer is read at each call, so an installed service takes effect from the next call
    // on.
    return installedReportOutput ? *installedReportOutput : preview;
}

void setReportOutputService(ReportOutputService* service)
{
    installedReportOutput = service;
}

QString exportSuffix(const QString& format)
{
    return format.toLower();
}

bool exportReport(const FilledReport& report, const QString& format, const QString& path)
{
    if (format == u"PDF") {
        if (!writeReportPdf(report, path, QStringLiteral("Event Results"), QStringLiteral("Tarvelon PDF Export")))
            return false;
        // The file is opened only once it is written, and the outcome of opening it does not
        // change the result.
        shellOpenService().open(path);
        return true;
    }
    if (format == u"HTML")
        return exportReportHtml(report, path);
    if (format == u"CSV")
        return exportReportCsv(report, path);
    if (format == u"ODT")
        return exportReportOdt(report, path);
    if (format == u"RTF")
        return exportReportRtf(report, path);
    if (format == u"ODS")
        return exportReportOds(report, path);
    if (format == u"XLSX")
        return exportReportXlsx(report, path);
    // The comparison is exact, so "pdf" in small letters ends here and writes nothing.
    return false;
}

} // namespace platform
