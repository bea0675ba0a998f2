/*
 * Opens one IPv4 UDP socket, sends each byte sequence through it as one datagram, and closes it on
 * destruction. The descriptor doubles as the state: it stays -1 when set-up fails, and sendTo then
 * returns -1 without a system call.
 */
#include "skorvid/UdpSender.h"

#include <cerrno>
#include <cstring>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace skorvid {

UdpSender::UdpSender()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0) {
        m_error = std::string("cannot create the UDP socket: ") + std::strerror(errno);
        return;
    }
    const int enable = 1;
    if (::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &enable, sizeof enable) != 0) {
        // The message is built before close, which could overwrite errno.
        m_error = std::string("cannot permit broadcasts on the UDP socket: ") + std::strerror(errno);
        ::close(fd);
        return;
    }
    m_socket = fd;
}

UdpSender::~UdpSender()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

int UdpSender::sendTo(const Destination& destination, std::string_view bytes) noexcept
{
    if (m_socket < 0)
        return -1;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    // Address and port go in unconverted, so the destination must already hold both in network
    // byte order.
    target.sin_addr.s_addr = destination.address;
    target.sin_port = destination.port;
    const ssize_t sent = ::sendto(m_socket, bytes.data(), bytes.size(), 0,
                                  reinterpret_cast<const sockaddr*>(&target), sizeof target);
    return sent < 0 ? -1 : static_cast<int>(sent);
}

}  // namespace skorvid
