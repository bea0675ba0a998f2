/*
 * Copies texts into the fixed array, cutting long ones to fit.
 */
#include "skorvid/DisplayModel.h"

#include "skorvid/Utf8.h"

#include <algorithm>

namespace skorvid {

void FixedText::assign(const char16_t* text) noexcept
{
    assign(readText(text, MaxLength));
}

void FixedText::assign(std::u16string_view text) noexcept
{
    if (text.size() > MaxLength) {
        // Units 253 and 254 forming a pair means that 253 units are kept; otherwise 254 are.
        const bool cutsPair = isHighSurrogate(text[MaxLength - 1]) && isLowSurrogate(text[MaxLength]);
        text = text.substr(0, cutsPair ? MaxLength - 1 : MaxLength);
    }
    std::copy(text.begin(), text.end(), m_units.begin());
    m_length = text.size();
    m_units[m_length] = u'\0';
}

}  // namespace skorvid
