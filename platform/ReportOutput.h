#pragma once

#include "platform/ReportTemplate.h"

#include <QString>

// Where a prepared report goes: the modal preview (from which the operator
// prints or exports) or straight to the default printer. The desktop
// installs the print preview; tests install a recorder.
namespace platform {

class ReportOutputService {
public:
    virtual ~ReportOutputService() = default;
    // The modal preview; its Export menu offers exportName as the file name.
    virtual void preview(const FilledReport& report, const QString& exportName) = 0;
    // Prints on the default printer without a dialog; false when no printer is installed.
    virtual bool print(const FilledReport& report) = 0;
};

ReportOutputService& reportOutputService();
// Installs a service (not owned); nullptr restores the print preview.
void setReportOutputService(ReportOutputService* service);

// The exports of the preview by name: PDF, HTML, CSV, ODT, RTF, ODS, XLSX.
// The PDF is opened by the desktop afterwards.
bool exportReport(const FilledReport& report, const QString& format, const QString& path);
// The file suffix of an export ("pdf" ...).
QString exportSuffix(const QString& format);

} // namespace platform
