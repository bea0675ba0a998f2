#include "boards/LaneBoardAddress.h"

// Position 9 gives 'J', 10 gives 'M' and 23 gives 'Z'.
char LumarAddress(int position)
{
    return static_cast<char>(position <= 9 ? 'A' + position : 'C' + position);
}
