#pragma once

#include <cstdint>

// Every time the program takes, stores, compares, shows or exchanges, counted
// in 1/10000 s. A time of day runs from 0 (midnight) to 863,999,999
// (23:59:59.9999); run times and differences may be negative; -1 stands for
// "no time" where a time may be missing. Arithmetic on these values is done in
// 64 bits so that no input overflows.
using TTimeValue = int32_t;

inline constexpr TTimeValue kNoTime = -1;
inline constexpr TTimeValue kTimeSecond = 10000;
inline constexpr TTimeValue kTimeMinute = 600000;
inline constexpr TTimeValue kTimeHour = 36000000;
inline constexpr TTimeValue kTimeDay = 864000000;
// What the parsers return for an hour count of 60 or more.
inline constexpr TTimeValue kTimeOverflow = 2147483647;
