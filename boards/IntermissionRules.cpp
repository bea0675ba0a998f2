/*
 * Turns a row of the address list into a board address, lays out the custom text line and reads
 * its two fields back, and converts fixed texts between stored text and list items. Builder and
 * readers share the same column constants, so a change of layout has to go through those
 * constants. All functions are free of state and can be called in any order.
 */
#include "boards/IntermissionRules.h"

#include "boards/LaneBoardAddress.h"

#include <QRegularExpression>

namespace Intermission {

namespace {

constexpr int kNumberWidth = 2;
constexpr int kTimeWidth = 8;
// Where the number and the time text begin in a line without an address.
constexpr int kNumberAt = 8;
// The blank after the number gives 8 + 2 + 1 = 11.
constexpr int kTimeAt = kNumberAt + kNumberWidth + 1;

QByteArray fitted(const QByteArray& text, int width)
{
    // Cutting and then padding makes the result exactly width characters, so CustomTextLine can
    // write to places 2 and 5 even of an empty time.
    QByteArray result = text.left(width);
    for (char& c : result)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    return result.leftJustified(width, ' ');
}

// The line without its address letter.
QByteArray unaddressed(const QByteArray& line)
{
    // Without an address the line has 11 + 8 + 1 = 20 characters, CR included; only a 21st can be
    // an address in front.
    return line.size() > kTimeAt + kTimeWidth + 1 ? line.mid(1) : line;
}

} // namespace

char AddressOfRow(int row)
{
    // Row 1 is position 0 and gives 'A'; row 24 gives 'Z'; row 25 gives '[', which CustomTextLine
    // does not put in front.
    if (row > kNoAddressRow && row < kAllAddressesRow)
        return LumarAddress(row - 1);
    if (row == kAllAddressesRow)
        return 'L';
    return '0';
}

QByteArray CustomTextLine(char address, const QByteArray& number, const QByteArray& time, bool showColonAndPoint)
{
    QByteArray time8 = fitted(time, kTimeWidth);
    if (!showColonAndPoint) {
        time8[2] = ' ';
        time8[5] = ' ';
    }
    QByteArray line = QByteArray(kNumberAt, ' ') + fitted(number, kNumberWidth) + ' ' + time8 + '\r';
    if (address >= 'A' && address <= 'Z')
        line.prepend(address);
    return line;
}

QByteArray NumberOfTextLine(const QByteArray& line)
{
    return unaddressed(line).mid(kNumberAt, kNumberWidth);
}

QByteArray TimeOfTextLine(const QByteArray& line)
{
    return unaddressed(line).mid(kTimeAt, kTimeWidth);
}

int CalypsoTextLane(char address)
{
    // 'A' (65) gives 2 and 'Z' (90) gives 27, so 1 stays free for the unaddressed case.
    return address >= 'A' && address <= 'Z' ? address - 63 : 1;
}

QByteArray FixedTextToTime(const QByteArray& text)
{
    QByteArray time = text;
    if (time.size() > 2)
        time[2] = ':';
    if (time.size() > 5)
        time[5] = '.';
    return time;
}

QStringList FixedTextItems(const QString& stored)
{
    // CR LF has to come first in the pattern, or each stored break would count twice and add an
    // empty item.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList items = stored.split(lineBreak);
    // The break after the last item ends it; it starts no empty item.
    if (!items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    return items;
}

QString StoredFixedTexts(const QStringList& items)
{
    QString stored;
    for (const QString& item : items)
        stored += item + QStringLiteral("\r\n");
    return stored;
}

QString DefaultFixedTexts()
{
    return QStringLiteral(" V:OR.U \n R:ud.uv\n A:SC.S ");
}

} // namespace Intermission
