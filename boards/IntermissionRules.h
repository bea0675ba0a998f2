#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The rules of the intermission control that need no window: which board an
// entry of its address list reaches, the custom text line, the fixed texts and
// how they are stored.
namespace Intermission {

// The address list: "no address", boards 1 to 32, "all addresses".
constexpr int kAddressRows = 34;
constexpr int kNoAddressRow = 0;
constexpr int kAllAddressesRow = kAddressRows - 1;

// The board address of a row of the address list: '0' for no address, a
// lane board's own address for boards 1 to 32 ('A' to 'J', then 'M' on),
// 'L' for all boards.
char AddressOfRow(int row);

// The custom text line: eight blanks, the two-character number, a blank, the
// eight-character time text and CR. Without the colon and point their places
// in the time text become blanks. A capital address letter (boards 1 to 24 and
// all boards) goes in front; no address and boards 25 to 32 have none.
// Control characters become blanks, so a text cannot end the line early.
QByteArray CustomTextLine(char address, const QByteArray& number, const QByteArray& time, bool showColonAndPoint);

// The number and the time text of a custom text line, in the widths the line
// holds them (2 and 8 characters).
QByteArray NumberOfTextLine(const QByteArray& line);
QByteArray TimeOfTextLine(const QByteArray& line);

// The Calypso board's line for a custom text: for an address letter 'A' to 'Z'
// its character code less 63, otherwise 1.
int CalypsoTextLane(char address);

// A fixed text as the time field shows it: its 3rd character becomes ':' and
// its 6th '.', where it has them.
QByteArray FixedTextToTime(const QByteArray& text);

// The stored fixed texts and their items: one item a line; stored with CR LF
// after every item, the last one included.
QStringList FixedTextItems(const QString& stored);
QString StoredFixedTexts(const QStringList& items);
// The fixed texts stored before the operator changed any.
QString DefaultFixedTexts();

} // namespace Intermission
