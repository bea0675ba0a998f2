#pragma once

// The address character of a lane's board on the console's board bus, by the
// lane's position among the shown lanes (lane number minus the first lane
// number): 'A' + position up to position 9, 'C' + position from 10 on, so
// that 'K' (board settings) and 'L' (all boards) never address a lane.
char LumarAddress(int position);
