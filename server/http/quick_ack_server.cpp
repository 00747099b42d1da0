#include "server/http/quick_ack_server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace velmora::server {
namespace {

using Clock = std::chrono::steady_clock;

#ifdef MSG_NOSIGNAL
constexpr int kSendFlags = MSG_NOSIGNAL;
#else
constexpr int kSendFlags = 0;  // where there is no such flag, the server ignores SIGPIPE
#endif

int toMilliseconds(time_t seconds, time_t microseconds) {
    return static_cast<int>(seconds * 1000 + microseconds / 1000);
}

bool waitFor(socket_t sock, short events, int timeoutMs) {
    pollfd entry{sock, events, 0};
    int result = 0;
    do {
        result = poll(&entry, 1, timeoutMs);
    } while (result < 0 && errno == EINTR);
    return result > 0;
}

/// Waits for the next request of a kept-alive connection; false when none comes in time or the
/// server stops meanwhile, so that stopping does not wait for idle connections.
bool nextRequestArrives(socket_t sock, time_t keepAliveSeconds,
                        const std::atomic<socket_t>& listening) {
    const auto deadline = Clock::now() + std::chrono::seconds(keepAliveSeconds);
    pollfd entry{sock, POLLIN, 0};
    while (listening != INVALID_SOCKET) {
        const int result = poll(&entry, 1, 10);
        if (result > 0) {
            return true;
        }
        if ((result < 0 && errno != EINTR) || Clock::now() > deadline) {
            return false;
        }
    }
    return false;
}

void peerAddress(socket_t sock, bool remote, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    if ((remote ? getpeername(sock, raw, &length) : getsockname(sock, raw, &length)) != 0) {
        return;
    }
    char host[NI_MAXHOST] = {};
    char service[NI_MAXSERV] = {};
    if (getnameinfo(raw, length, host, sizeof host, service, sizeof service,
                    NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host;
        port = std::atoi(service);
    }
}

/// A connection's socket as cpp-httplib reads and writes it, with a read buffer (the request
/// line and headers are read a byte at a time) and an immediate acknowledgement after each read.
class QuickAckStream : public httplib::Stream {
public:
    QuickAckStream(socket_t sock, int readTimeoutMs, int writeTimeoutMs)
        : _sock(sock), _readTimeoutMs(readTimeoutMs), _writeTimeoutMs(writeTimeoutMs) {}

    bool is_readable() const override { return waitFor(_sock, POLLIN, _readTimeoutMs); }
    bool is_writable() const override { return waitFor(_sock, POLLOUT, _writeTimeoutMs); }

    ssize_t read(char* ptr, size_t size) override {
        if (_begin < _end) {
            return takeBuffered(ptr, size);
        }
        if (!is_readable()) {
            return -1;
        }
        if (size >= sizeof _buffer) {
            return receive(ptr, size);
        }
        const ssize_t received = receive(_buffer, sizeof _buffer);
        if (received <= 0) {
            return received;
        }
        _begin = 0;
        _end = static_cast<size_t>(received);
        return takeBuffered(ptr, size);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) {
            return -1;
        }
        ssize_t sent = 0;
        do {
            sent = send(_sock, ptr, size, kSendFlags);
        } while (sent < 0 && errno == EINTR);
        return sent;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        peerAddress(_sock, true, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        peerAddress(_sock, false, ip, port);
    }
    socket_t socket() const override { return _sock; }

    /// Pipelined bytes of the next request, read along with the last one.
    bool hasBuffered() const { return _begin < _end; }

private:
    ssize_t takeBuffered(char* ptr, size_t size) {
        const size_t count = std::min(size, _end - _begin);
        std::memcpy(ptr, _buffer + _begin, count);
        _begin += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t receive(char* ptr, size_t size) {
        ssize_t received = 0;
        do {
            received = recv(_sock, ptr, size, 0);
        } while (received < 0 && errno == EINTR);
#ifdef TCP_QUICKACK
        // The kernel drops back to delayed acknowledgements by itself, so this is set per read.
        const int on = 1;
        setsockopt(_sock, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
#endif
        return received;
    }

    socket_t _sock;
    int _readTimeoutMs;
    int _writeTimeoutMs;
    char _buffer[16 * 1024];
    size_t _begin = 0;
    size_t _end = 0;
};

}  // namespace

bool QuickAckServer::process_and_close_socket(socket_t sock) {
    // cpp-httplib's keep-alive loop, with one stream for the whole connection so that bytes of a
    // pipelined request read along with the one before are not lost.
    QuickAckStream stream(sock, toMilliseconds(read_timeout_sec_, read_timeout_usec_),
                          toMilliseconds(write_timeout_sec_, write_timeout_usec_));
    bool served = false;
    for (size_t left = keep_alive_max_count_;
         svr_sock_ != INVALID_SOCKET && left > 0 &&
         (stream.hasBuffered() || nextRequestArrives(sock, keep_alive_timeout_sec_, svr_sock_));
         --left) {
        bool closed = false;
        served = process_request(stream, left == 1, closed, nullptr);
        if (!served || closed) {
            break;
        }
    }
    shutdown(sock, SHUT_RDWR);
    close(sock);
    return served;
}

}  // namespace velmora::server
