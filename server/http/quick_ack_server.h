#pragma once

#include <httplib.h>

namespace velmora::server {

/// cpp-httplib's plain HTTP server, with the one difference that it acknowledges request data as
/// soon as it reads it. Clients that leave Nagle's algorithm on (Qt's among them) hold the last
/// piece of a large body until the earlier pieces are acknowledged; with the kernel's delayed
/// acknowledgement that costs about 40 ms on every such request.
class QuickAckServer : public httplib::Server {
private:
    bool process_and_close_socket(socket_t sock) override;
};

}  // namespace velmora::server
