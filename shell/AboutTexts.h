#pragma once

#include <QString>
#include <QStringList>

// What the about box shows and where its links lead.
namespace about {

// The maker's addresses.
inline const QString kSupportMailAddress = QStringLiteral("support@orsk-timing.example");
inline const QString kHomePageAddress = QStringLiteral("https://www.orsk-timing.example/");
inline const QString kSupportPageAddress = QStringLiteral("https://www.orsk-timing.example/support/");
inline const QString kRemoteMaintenanceAddress = QStringLiteral("https://www.orsk-timing.example/download/remote-maintenance/");

// The name of a hand-held timer program by its number ("Quib Unkown" for any
// number not in the table).
QString handTimerProgramName(int program);

// "mailto:" link to the address with the subject and the body lines
// (separated by CR LF); subject and body are percent-encoded, so no text can
// add a header or end the link.
QString mailLink(const QString& address, const QString& subject, const QStringList& bodyLines);

} // namespace about
