#include "exchange/MBFSingle.h"

#include <cmath>
#include <cstdint>

int DecodeMBFSingle(const unsigned char* bytes, int* result)
{
    if (!bytes || !result)
        return -1;
    const int exponent = bytes[3];
    if (exponent == 0) {
        *result = 0;
        return 1;
    }
    const bool negative = (bytes[2] & 0x80) != 0;
    const std::uint32_t mantissa =
        (static_cast<std::uint32_t>(bytes[2] & 0x7F) << 16) | (static_cast<std::uint32_t>(bytes[1]) << 8) | bytes[0];
    // 1.m times 2^(E-129); both factors and the product are exact in single precision.
    const float fraction = 1.0f + static_cast<float>(mantissa) / 8388608.0f;
    float seconds = std::ldexp(fraction, exponent - 129);
    if (negative)
        seconds = -seconds;

    constexpr float limit = 214748.359375f;
    if (!(seconds > -limit && seconds < limit))
        return -1;

    // volatile keeps each step rounded to single precision whatever the
    // compiler does with intermediate values.
    volatile float scaled = seconds * 10000.0f;
    volatile float halfAdded = scaled >= 0.0f ? scaled + 0.5f : scaled - 0.5f;
    *result = static_cast<int>(std::trunc(static_cast<float>(halfAdded)));
    return 1;
}
