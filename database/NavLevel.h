#pragma once

// The four levels the operator moves through, in their order.
enum class TNavLevel { Meet = 0, Session = 1, Event = 2, Heat = 3 };
inline constexpr int NavLevelCount = 4;
