#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>

class QComboBox;
class QWidget;

// Free helpers of the utility library. They report failure through their
// result (false, 0, -1 or an empty text) and never show a message themselves.

// The program's modal message box (platform::messageBoxService()); returns the
// id of the pressed button (IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7, ...).
int ShowMessageBox(const QString& text, const QString& caption, unsigned flags);
// The same for Windows-1252 texts.
int ShowMessageBoxAnsi(const QByteArray& text, const QByteArray& caption, unsigned flags);

// printf into an 8-bit text. The format must be a literal of the program:
// the compiler refuses anything else, so outside text can only ever be an
// argument ("%s"), never the format.
QByteArray FormatAnsiString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Deletes a folder with everything in it; true when it is gone (or was never
// there). Stops at the first entry that cannot be deleted.
bool DeleteDirTree(const QString& folder);
// Copies a file, replacing an existing target.
bool CopyFileTo(const QString& source, const QString& target);

// The length of an open stream in bytes; its position is unchanged.
int64_t GetFileLength(FILE* stream);
int64_t FileSizeOf(FILE* stream);
// The size of a file in bytes, 0 when it cannot be opened.
int64_t FileSizeByName(const QString& fileName);

// Widens a combo box's drop-down list to its longest item (plus a scroll
// bar when the list scrolls, plus 10 pixels); returns that width.
int FitComboDropDown(QComboBox* combo);
// FitComboDropDown for every named QComboBox (exact class) of a form.
void FitComboDropDowns(QWidget* owner);

bool IsLeapYear(unsigned year);
// 0 (Sunday) to 6 (Saturday); -1 for a day outside 1-31, a month outside
// 1-12 or year 0. A day beyond the month's length is accepted.
int DayOfWeekOf(unsigned day, unsigned month, unsigned year);
