/*
 * Encodes times and numbers as the bytes of a channel-addressed board. A frame starts with a
 * channel byte, followed by bytes that carry a display position in the high four bits and an
 * inverted digit in the low four. Except for the running time, the frames end with a second half
 * built by secondHalf. The functions depend on their arguments alone, and callers must keep
 * channels within five bits if they are not to land on another one.
 */
#include "boards/ColoradoFrames.h"

#include "foundations/KeTools.h"

namespace ColoradoFrames {

namespace {

// The fixed second half of a channel; low bits 0xD show the digit 2.
QByteArray secondHalf(int channel, bool twoAtFour, bool twoAtFive)
{
    // The low four bits hold 15 minus the digit, so 0x0D stands for 2 and 0x0F for 0.
    QByteArray bytes;
    bytes += ChannelByte(channel, true);
    for (int position = 0; position < 8; ++position) {
        const bool two = (position == 4 && twoAtFour) || (position == 5 && twoAtFive);
        bytes += static_cast<char>(position * 16 + (two ? 0x0D : 0x0F));
    }
    return bytes;
}

char numberByte(int position, int number)
{
    // For 0 to 15 the inverted low bits equal 15 - number: 3 gives 0x0C. Higher bits are lost, so
    // 17 is encoded like 1.
    return static_cast<char>(position * 16 + (~number & 0x0F));
}

char blankByte(int position)
{
    return static_cast<char>(position * 16);
}

QByteArray boardTime(TTimeValue time, int precision, int width)
{
    return KeTools::FormatTime(time, precision, width, ':', '.', false);
}

// Character n (from 1) of a text; a blank past its end.
char characterAt(const QByteArray& text, int n)
{
    return n >= 1 && n <= text.size() ? text.at(n - 1) : ' ';
}

} // namespace

char ChannelByte(int channel, bool secondHalf)
{
    // Channel 3 gives 0xB8 for the first half and 0xB9 for the second. The top bit tells a channel
    // byte from a position byte, which reaches 0x7F at most (position 7, digit 0).
    return static_cast<char>(0x80 | ((~channel & 0x1F) << 1) | (secondHalf ? 1 : 0));
}

char DigitByte(int position, int digit)
{
    return static_cast<char>(position * 16 + (15 - digit));
}

char CharByte(int position, char character)
{
    return character >= '0' && character <= '9' ? DigitByte(position, character - '0') : blankByte(position);
}

QByteArray RunningTime(TTimeValue time)
{
    const QByteArray text = boardTime(time, 2, 8);
    QByteArray bytes;
    bytes += ChannelByte(0, false);
    // Characters 3 and 6 are the separators of "mm:ss.hh" and are left out. The order runs from
    // the hundredths up to the minutes; positions 0 and 1 are not written.
    const int characters[] = {8, 7, 5, 4, 2, 1};
    for (int i = 0; i < 6; ++i)
        bytes += CharByte(7 - i, characterAt(text, characters[i]));
    return bytes;
}

QByteArray DayTime(TTimeValue time)
{
    const QByteArray text = boardTime(time, 0, 8);
    QByteArray bytes;
    bytes += ChannelByte(3, false);
    bytes += blankByte(0);
    bytes += blankByte(1);
    const int characters[] = {1, 2, 4, 5};
    for (int i = 0; i < 4; ++i)
        bytes += CharByte(2 + i, characterAt(text, characters[i]));
    bytes += blankByte(6);
    bytes += blankByte(7);
    return bytes + secondHalf(3, true, false);
}

QByteArray EventHeat(int event, int heat)
{
    // Leading zeros are blanked by testing the whole number, not the digit: 105 keeps its middle
    // zero, 7 becomes two blanks and a 7, and 0 leaves three blanks. A thousands digit is dropped.
    const auto digits = [](QByteArray& bytes, int first, int number) {
        bytes += number < 100 ? blankByte(first) : DigitByte(first, number / 100 % 10);
        bytes += number < 10 ? blankByte(first + 1) : DigitByte(first + 1, number / 10 % 10);
        bytes += number < 1 ? blankByte(first + 2) : DigitByte(first + 2, number % 10);
    };
    QByteArray bytes;
    bytes += ChannelByte(12, false);
    digits(bytes, 0, event);
    bytes += blankByte(3);
    bytes += blankByte(4);
    digits(bytes, 5, heat);
    return bytes + secondHalf(12, false, false);
}

QByteArray Result(int channel, int other, TTimeValue time)
{
    const QByteArray text = boardTime(time, 2, 8);
    QByteArray bytes;
    bytes += ChannelByte(channel, false);
    bytes += numberByte(0, channel);
    bytes += numberByte(1, other);
    const int characters[] = {1, 2, 4, 5, 7, 8};
    for (int i = 0; i < 6; ++i)
        bytes += CharByte(2 + i, characterAt(text, characters[i]));
    return bytes + secondHalf(channel, true, true);
}

QByteArray Blank(int channel)
{
    QByteArray bytes;
    bytes += ChannelByte(channel, false);
    for (int position = 0; position < 8; ++position)
        bytes += blankByte(position);
    return bytes + secondHalf(channel, false, false);
}

QByteArray Value(int lane, TTimeValue value)
{
    QByteArray bytes;
    bytes += ChannelByte(lane, false);
    bytes += numberByte(0, lane);
    for (int position = 1; position <= 4; ++position)
        bytes += blankByte(position);
    // Seconds and hundredths fit below 10 s only.
    if (value < 0 || value >= 100000) {
        for (int position = 5; position <= 7; ++position)
            bytes += blankByte(position);
    } else {
        // Times count in 1/10000 s, so 7300 is formatted as "0.73" and positions 5 to 7 get 0, 7
        // and 3.
        const QByteArray text = boardTime(value, 2, 4);
        bytes += CharByte(5, characterAt(text, 1));
        bytes += CharByte(6, characterAt(text, 3));
        bytes += CharByte(7, characterAt(text, 4));
    }
    return bytes + secondHalf(lane, true, true);
}

} // namespace ColoradoFrames
