#pragma once

#include "skorvid/BroadcastAddress.h"

#include <optional>
#include <vector>

namespace skorvid {

// The IPv4 addresses of this machine's network interfaces in the system's
// order, or nothing when the system cannot list them.
std::optional<std::vector<InterfaceAddress>> localInterfaceAddresses();

}  // namespace skorvid
