#pragma once

#include "foundations/KeFunctions.h"
#include "foundations/TimeValue.h"
#include "platform/AppException.h"

#include <QByteArray>
#include <QString>
#include <QTime>

class QWidget;

// A text that is not a valid time (hours of 24 or more, minutes or seconds of
// 60 or more) handed to KeTools::ParseDayTime.
class EConvertError : public AppException {
public:
    explicit EConvertError(QString message, std::source_location where = std::source_location::current())
        : AppException(std::move(message), "EConvertError", where)
    {
    }
};

// The general utility class: time values and their texts, number texts, the
// lane-board line, folders, versions and the form scaling. Only the stopwatch
// keeps state (StopwatchStart); every other method is static and may be called
// either on an object or on the class.
//
// 8-bit texts (QByteArray) are Windows-1252: they go to serial lines, boards,
// printers and file names. Separator and fill characters are single 8-bit
// characters.
class KeTools {
public:
    // ---- Time texts ----

    // The time as text. precision: 0-4 decimals, negative = as many as needed,
    // above 4 = 4. width 0 or less = no width. Digits are cut, never rounded.
    // In a fixed width the minus replaces the first character when that is a
    // blank or "0"; leading zeros fill only positions that the width asks for.
    static QByteArray FormatTime(TTimeValue value, int precision, int width, char timeSeparator,
                                 char decimalChar, bool leadingZeros);
    // FormatTime with the operator's time and decimal separators, no leading zeros.
    static QByteArray FormatTimeLocal(TTimeValue value, int precision, int width);
    // FormatTime, or with secondsMode the total seconds ("3600.00");
    // seconds mode with a precision outside 0-4 gives "Wrong Precision".
    static QByteArray FormatTimeMode(TTimeValue value, int precision, int width, char timeSeparator,
                                     char decimalChar, bool zeroFill, bool secondsMode);
    // A signed difference: "+", "-" or a blank (when the difference cut to
    // the shown unit is 0) in front of the local text of its absolute value.
    static QByteArray FormatTimeDiff(TTimeValue value, int precision, int width);
    static QByteArray FormatTimeDiffMode(TTimeValue value, int precision, int width, char timeSeparator,
                                         char decimalChar, bool zeroFill, bool secondsMode);

    // ---- Time parsers ----

    // A time typed by the operator or held by the settings: ":" or the locale
    // time separator, the locale decimal separator (else "."). Fields are read
    // at fixed positions counted back from the decimal separator; a text that
    // is no time gives 0, an hour count above 59 gives kTimeOverflow.
    static TTimeValue ParseTime(const QByteArray& text);
    // The same for device texts, which always use ":" and ".".
    static TTimeValue ParseDeviceTime(const QByteArray& text);
    // A day time of an imported file ("8:30", "8:30:15.5", "45" minutes,
    // "8:30 PM"). Throws EConvertError for a time outside the day.
    static QTime ParseDayTime(const QString& text);

    // ---- Clock and day arithmetic ----

    // The current time of day from the clock service, in hundredths (the last
    // two digits are always 0).
    static TTimeValue GetDayTime();
    void StartStopwatch();
    // Units since StartStopwatch, across midnight.
    TTimeValue GetStopwatch() const;
    // The start of the next full minute more than 29 s ahead (the next minute
    // up to second 30, else the one after), wrapped at midnight.
    static TTimeValue GetNextMinute();
    // a - b, for precision 0-3 rounded down (toward minus infinity) to the
    // shown unit; other precisions give the plain difference.
    static TTimeValue CutTimeDiff(TTimeValue a, TTimeValue b, int precision);
    // The time from b to a as a time of day, across midnight.
    static TTimeValue DayTimeDiff(TTimeValue a, TTimeValue b);
    // a + b brought into the day.
    static TTimeValue DayTimeAdd(TTimeValue a, TTimeValue b);

    // ---- Forms ----

    // Rescales a form built for a 9-point font: when the form's "Scaled"
    // property is true (missing counts as true) and its font has 9 points,
    // every named control of a standard class (exact class, no derived
    // classes) and then the form itself get Top, Height, Width and Left
    // times 1000/923. Then, on every form, controls whose "anchorBottom"
    // property is true move by 27 less the height of the form's frame.
    static void ScaleForm(QWidget* form);
    // ScaleForm with the height of the form's caption and borders given. The
    // plain form measures it; before the window system has decorated the
    // form the frame is unknown and counts as 27, so nothing moves.
    static void ScaleForm(QWidget* form, int frameHeight);

    // ---- Texts ----

    // The n-th field (from 1; 1 or less gives the first) of a delimited text,
    // or an empty text.
    static QString GetField(const QString& text, int field, const QString& delimiter);
    // The number in a width. fill 0 = blank fill, where 0 shows as blanks
    // only; with a fill character a negative value's first character becomes
    // "-". A longer text keeps its rightmost characters.
    static QByteArray IntToStrFill(int value, int width, char fill);
    // IntToStrFill with "0" fill (zeros) or blank fill.
    static QByteArray IntToStrWidth(int value, int width, bool zeros);
    // A decimal number cut (0-3 decimals) to its decimals, with the locale
    // decimal separator, padded with zeros or blanks to the width.
    static QByteArray FloatToStrWidth(int width, int decimals, double value, bool zeros);
    // The text cut and padded to exactly width: mode 0 left, 2 centred
    // (extra blank on the left), any other right.
    static QString AlignText(const QString& text, int width, int mode);
    static QString PadRight(const QString& text, int width);
    // One line to a lane board (sent behind "DTG"): address letter (A-L, else
    // none), start number, channel character, time (negative = no time),
    // rank, CR.
    static QByteArray FormatLumarLine(char address, int startNumber, char channel, TTimeValue time, int rank);

    // ---- Folders, user, versions ----

    // The per-user temporary folder, created when missing; empty when it
    // cannot be had.
    static QString GetTempDir();
    // There is no Windows folder on this platform: always empty.
    static QString GetWindowsDir();
    // The program file's folder, or empty when it does not exist.
    static QString GetExeDir();
    static QString GetCurrentDir();
    // Changes the current folder when the text names an existing folder.
    static void SetCurrentDir(const QString& folder);
    static QString GetUserName();
    // The system's text for the calling thread's last error (errno).
    static QString GetLastErrorText();
    // The version text of a file: the program file has the compiled-in
    // version ("1,0,0,0"); other files carry no version on this platform and
    // give an empty text.
    static QString GetFileVersion(const QString& fileName);
    static QString GetExeVersion();
    // The text followed by " V" and the program's version.
    static QString AppendVersion(const QString& text);
    static QString ShellExecuteErrorText(int code);

    // ---- Network ----

    // The directed broadcast address of the local network, each number in
    // three digits ("192.168.001.255"), from the first IPv4 address of an
    // interface that is up and not the loopback; "127.0.0.1" without one.
    static QByteArray GetBroadcastAddress();
    // The address rule on its own: the class of the first number decides how
    // many numbers stay. Unreadable numbers count 0, the first counts 10.
    static QByteArray BroadcastAddressOf(const QString& localAddress);

    TTimeValue StopwatchStart = 0;
};
