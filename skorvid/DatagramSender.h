#pragma once

#include "skorvid/Destination.h"

#include <string_view>

namespace skorvid {

// Sends one datagram; the display library's only way out.
class DatagramSender {
public:
    virtual ~DatagramSender() = default;

    // Whether the sender could be set up; a sender that could not fails every send.
    virtual bool isOpen() const noexcept = 0;

    // Sends bytes as one datagram to destination. Returns the number of bytes
    // sent, or -1 on failure. Never waits for a reply and never repeats.
    virtual int sendTo(const Destination& destination, std::string_view bytes) noexcept = 0;
};

}  // namespace skorvid
