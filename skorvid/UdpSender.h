#pragma once

#include "skorvid/DatagramSender.h"

#include <string>

namespace skorvid {

// A UDP socket (IPv4, broadcasts permitted) that sends each datagram at once.
class UdpSender final : public DatagramSender {
public:
    // Opens the socket; on failure the sender stays closed and error() says why.
    UdpSender();
    ~UdpSender() override;
    UdpSender(const UdpSender&) = delete;
    UdpSender& operator=(const UdpSender&) = delete;

    bool isOpen() const noexcept override { return m_socket >= 0; }
    int sendTo(const Destination& destination, std::string_view bytes) noexcept override;

    const std::string& error() const noexcept { return m_error; }

private:
    int m_socket = -1;
    std::string m_error;
};

}  // namespace skorvid
