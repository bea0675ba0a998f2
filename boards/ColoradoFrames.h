#pragma once

#include "foundations/TimeValue.h"

#include <QByteArray>

// The bytes of the Colorado board. The board is addressed by channels (0 the
// running time, 3 the time of day, 12 event and heat, 1 to 31 the lanes or
// places); each channel has eight display positions in its first half and
// eight fixed bytes in its second. Only the low five bits of a channel
// number reach the board.
namespace ColoradoFrames {

// The first (second) byte of channel n: 0x80 | (~n & 0x1F) << 1 (plus 1).
char ChannelByte(int channel, bool secondHalf);
// Position p showing the decimal digit d: p * 16 + (15 - d).
char DigitByte(int position, int digit);
// Position p showing the character c: a digit as above, anything else blank (p * 16).
char CharByte(int position, char character);

// Channel 0: positions 7 to 2 from characters 8, 7, 5, 4, 2, 1 of the time
// with two decimals in eight characters (seven bytes).
QByteArray RunningTime(TTimeValue time);
// Channel 3: hours and minutes of the time of day.
QByteArray DayTime(TTimeValue time);
// Channel 12: the event (positions 0 to 2) and the heat (positions 5 to 7).
QByteArray EventHeat(int event, int heat);
// A result on channel c: position 0 the number c itself, position 1 the
// number x, then the time with two decimals (characters 1, 2, 4, 5, 7, 8).
QByteArray Result(int channel, int other, TTimeValue time);
// A blank channel.
QByteArray Blank(int channel);
// A start reaction or take-over time on the lane's channel: seconds and
// hundredths in positions 5 to 7; blank when negative or 10 s or more.
QByteArray Value(int lane, TTimeValue value);

} // namespace ColoradoFrames
