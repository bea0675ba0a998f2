#pragma once

#include "language/FormLanguage.h"
#include "language/SectionLoader.h"

#include <QString>

class QWidget;
class TMainTexts;

// The per-form loaders of the language file. Each reads the whole file and
// loads its form's section: the result is the line after the section, or -1
// when the file is too short (nothing changed). A file that cannot be read or
// a control the form lacks raises an exception to the caller.
namespace language {

// The main window's section: lines 0 to 412, the first 210 the message table.
const Section& Form1Section();
int LoadLanguageCodeForm1(QWidget* Form, TMainTexts* Messages, const QString& FileName);

// The Lenex export's window: lines 1331 to 1368, no message table.
const Section& ExportLenFormSection();
// The Lenex import window's section: lines 1445 to 1513, the first 30 its messages.
const Section& ImportLenFormSection();
int LoadLanguageCodeImportLenForm(QWidget* Form, std::span<QString> Messages, const QString& FileName);
// The about box's section: lines 614 to 648, the first 12 its messages.
const Section& AboutFormSection();
int LoadLanguageCodeAboutForm(QWidget* Form, std::span<QString> Messages, const QString& FileName);
// The intermission control: lines 1722 to 1752, the first 3 its messages.
const Section& LumarControlSection();
int LoadLanguageCodeLumarControl(QWidget* Form, std::span<QString> Messages, const QString& FileName);
// The communication-state dialog: lines 649 to 657, no message table.
const Section& CommdialogSection();
// The sync-time dialog: lines 1704 to 1712, no message table.
const Section& SyncFormSection();
// The start-list import windows, none with a message table: WinGrodan lines
// 1753 to 1759, the Hy-Tek event schedule 1760 to 1766, the Hy-Tek
// scoreboard start list 1767 to 1773.
const Section& WinGrodanImportFormSection();
const Section& GenericEventScheduleImportFormSection();
const Section& GenericScoreboardStartlistImportFormSection();
// The classification window: lines 1774 to 1781, the first 6 its messages
// (the window builds its labels itself and takes their hints from these).
const Section& ClassFormSection();
int LoadLanguageCodeClassForm(QWidget* Form, std::span<QString> Messages, const QString& FileName);

} // namespace language
