#pragma once

#include <QChar>
#include <QString>

// How the number entries of the dialogs turn an edit's text into a value and
// back. A whole-number entry shows its up-down's position; a decimal entry
// shows a count of hundredths (or thousandths) as seconds with the locale's
// decimal separator, behind a mask that admits one digit before the separator.
namespace platform {

// The whole number in the text, or the fallback when the text is not one
// (blanks around the number are allowed).
int integerEntryValue(const QString& text, int fallback);

// The text as a decimal number in units of 1/10^decimals, rounded to the
// nearest unit; the fallback (already in those units) when it is not a
// number. The separator is the locale's; blanks count as zeros, as the mask
// shows them.
int decimalEntryValue(const QString& text, QChar separator, int decimals, int fallback);

// The text of a count of units: "0.03" for 3 hundredths, "1.250" for 1250
// thousandths.
QString decimalEntryText(int units, QChar separator, int decimals);

// The input mask of a decimal entry: one optional digit, the separator and
// `decimals` optional digits, empty places shown as 0.
QString decimalEntryMask(QChar separator, int decimals);

} // namespace platform
