// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/http/http_session.h"

#include <netinet/in.h>
#include <netinet/tcp.h>

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/range/iterator_range.hpp>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>

#include "server/http/forwarded_for.h"

namespace velmora::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using Clock = RequestDispatcher::Clock;
using PlainStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

// A body beyond this size waits until its bearer token has been checked, so that nobody without
// an account can make the server hold large bodies.
constexpr std::uint64_t earlyTokenCheckBytes = 64 * 1024;
// After an error answer what the peer still sends is read and dropped for a moment before the
// connection closes, so that unread bytes don't make the kernel reset the answer away.
constexpr auto lingerTime = std::chrono::seconds(2);
// Runs one connection, plain or TLS, as a chain of asynchronous steps: handshake, head, checks,
// body, work, answer, and then the next head or the close. The handler of each step holds a shared
// pointer to the session, so a path that starts no further step ends the session, and its
// destructor frees its place in the registry. Requests are handled on the worker pool, and the
// result is posted back to the stream's executor. The session's flags are touched only there,
// which is why they need no lock.
constexpr std::string_view continueLine = "HTTP/1.1 100 Continue\r\n\r\n";

ApiError badRequest() {
    return ApiError(400, "bad_request", "The request could not be read.");
}

ApiError headTooLarge() {
    return ApiError(431, "headers_too_large", "The request's headers are too large.");
}

ApiError bodyTooLarge() {
    return ApiError(413, "payload_too_large", "The request is too large.");
}

ApiError invalidToken() {
    return ApiError(401, "invalid_token", "Your session has ended. Sign in again.");
}

/// Parse errors deserve an answer; end of stream, time-outs and socket errors do not.
bool isMalformed(const beast::error_code& error) {
    // Parser errors share one category, so the comparison covers them all without a list. The two
    // exceptions mean that the peer closed, between requests or in the middle of one.
    return error.category() == http::make_error_code(http::error::bad_method).category() &&
           error != http::error::end_of_stream && error != http::error::partial_message;
}

/// Acknowledges the request data as soon as it is read: clients that leave Nagle's algorithm on
/// (Qt's among them) hold the last piece of a body until the earlier ones are acknowledged, and
/// the kernel's delayed acknowledgement would cost about 40 ms on each such request.
void acknowledgeQuickly(asio::ip::tcp::socket& socket) {
#ifdef TCP_QUICKACK
    const int on = 1;
    // The kernel can drop this mode again by itself, so it is set before each head and each body
    // read.
    setsockopt(socket.native_handle(), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
#else
    (void)socket;
#endif
}

// Beast's string_view may be a type of its own. The result points at the same bytes, so views of
// header fields are valid only while the parser exists.
std::string_view view(beast::string_view text) {
    return {text.data(), text.size()};
}

// Splits "/a?x=1&x=2&y" into the path "/a" and the query x = "1", y = "". Text without "=" becomes
// a name with an empty value.
void splitTarget(std::string_view target, HttpRequest& request) {
    const auto question = target.find('?');
    request.path = std::string(target.substr(0, question));
    if (question == std::string_view::npos) {
        return;
    }
    auto query = target.substr(question + 1);
    while (!query.empty()) {
        const auto amp = query.find('&');
        const auto part = query.substr(0, amp);
        const auto equals = part.find('=');
        // Decoded only after the split, so an encoded "&" or "=" stays part of its name or value:
        // "q=a%26b" is one parameter.
        auto name = percentDecoded(part.substr(0, equals), true);
        auto value = equals == std::string_view::npos
                         ? std::string()
                         : percentDecoded(part.substr(equals + 1), true);
        // emplace leaves an existing entry alone, which is what makes the first value win.
        request.query.emplace(std::move(name), std::move(value));
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    }
}

// One read or write is under way at a time, and its handler picks the next step. _parser is set
// from readHead() until work() or refuse(), and _answer while an answer is being written.
template <class Stream>
class HttpSession : public StoppableConnection,
                    public std::enable_shared_from_this<HttpSession<Stream>> {
public:
    template <class... StreamArgs>
    HttpSession(SessionContext& context, std::string address, StreamArgs&&... streamArgs)
        : _context(context),
          _address(std::move(address)),
          _stream(std::forward<StreamArgs>(streamArgs)...) {}

    // Releasing here covers every way a connection can end, including the ones where a handler
    // just returns.
    ~HttpSession() override { _context.connections.release(_address, this); }

    // Needs a shared pointer to the session to exist already, so it can't be part of the
    // constructor.
    void start() {
        asio::dispatch(_stream.get_executor(), [self = this->shared_from_this()] {
            // A peer gone already fails later, on its first read; nothing may throw here.
            beast::error_code ignored;
            self->lowest().socket().set_option(asio::ip::tcp::no_delay(true), ignored);
            self->handshake();
        });
    }

    // Posted, as the caller may be on another thread. A busy session only notes the flag: write()
    // then announces the close, or readHead() ends the connection.
    void stopWhenIdle() override {
        asio::post(_stream.get_executor(), [self = this->shared_from_this()] {
            self->_stopping = true;
            if (self->_idle) {
                self->closeNow();
            }
        });
    }

private:
    static constexpr bool isTls = std::is_same_v<Stream, TlsStream>;

    // The TCP stream beneath TLS owns the socket and the timer, so a deadline set here also bounds
    // TLS operations.
    beast::tcp_stream& lowest() { return beast::get_lowest_layer(_stream); }

    void handshake() {
        if constexpr (isTls) {
            lowest().expires_after(_context.limits.headTimeout);
            _stream.async_handshake(asio::ssl::stream_base::server,
                                    [self = this->shared_from_this()](beast::error_code error) {
                                        if (!error) {
                                            self->readHead();
                                        }
                                    });
        } else {
            readHead();
        }
    }

    void readHead() {
        // Stays true until the whole head has arrived, so a stop also cuts off a request whose
        // head is only partly read.
        _idle = true;
        // Catches a stop that came during the handshake, or after write() had already decided to
        // keep the connection.
        if (_stopping) {
            closeNow();
            return;
        }
        _request = HttpRequest{};
        // A Beast parser reads a single message, so each request gets a new one. _buffer is kept,
        // since it may already hold the start of the next request.
        _parser.emplace();
        _parser->header_limit(static_cast<std::uint32_t>(_context.limits.headBytes));
        // The route decides the body limit once the head is known.
        _parser->body_limit(std::numeric_limits<std::uint64_t>::max());
        acknowledgeQuickly(lowest().socket());
        // Also bounds how long a kept-alive connection may wait for its next request.
        lowest().expires_after(_context.limits.headTimeout);
        http::async_read_header(_stream, _buffer, *_parser,
                                [self = this->shared_from_this()](
                                    beast::error_code error, std::size_t) { self->onHead(error); });
    }

    void onHead(beast::error_code error) {
        _idle = false;
        // The time handed to the dispatcher starts at the complete head, so it includes reading
        // the body but not the wait before the request.
        _received = Clock::now();
        if (error == http::error::header_limit) {
            refuse(headTooLarge());
            return;
        }
        if (error == http::error::body_limit) {
            refuse(bodyTooLarge());
            return;
        }
        if (error) {
            if (isMalformed(error)) {
                refuse(badRequest());
            }
            // Nobody is left to answer; without a further step the last reference goes and the
            // socket closes.
            return;
        }
        const auto& head = _parser->get();
        // Copied out of the parser, which is gone by the time the worker reads the request.
        _request.method = std::string(view(head.method_string()));
        splitTarget(view(head.target()), _request);
        _request.authorization = std::string(view(head[http::field::authorization]));
        std::vector<std::string_view> forwardedFor;
        for (const auto& field : boost::make_iterator_range(head.equal_range("X-Forwarded-For"))) {
            forwardedFor.push_back(view(field.value()));
        }
        _request.remoteAddress =
            clientAddress(_address, forwardedFor, _context.limits.trustedProxies);
        _keepAlive = head.keep_alive();
        _expectsContinue = beast::iequals(head[http::field::expect], "100-continue");
        // Counts repeated fields one by one. It comes after the request has been filled in, so the
        // refusal can pass on the method and path.
        if (static_cast<std::size_t>(std::distance(head.begin(), head.end())) >
            _context.limits.headFields) {
            refuse(headTooLarge());
            return;
        }
        // RFC 9112 6.3: a length from both, or a transfer coding other than chunked, makes the
        // end of the body ambiguous; a proxy in front might see another request in it.
        const bool hasCoding = head.find(http::field::transfer_encoding) != head.end();
        // "Content-Length: 5" together with chunked is refused, and so is a lone
        // "Transfer-Encoding: gzip".
        if (hasCoding &&
            (head.find(http::field::content_length) != head.end() || !_parser->chunked())) {
            refuse(badRequest());
            return;
        }
        admitBody();
    }

    // Settles the size limit and, for large bodies, the token before any more of the body is read.
    // A path without a route gets the account limit, so its body is bounded too.
    void admitBody() {
        const auto match = _context.dispatcher.router().find(_request.method, _request.path);
        const auto* route = match ? match->first : nullptr;
        const std::uint64_t limit = route ? route->bodyLimit : maxAccountBodyBytes;
        const auto length = _parser->content_length();
        if (length && *length > limit) {
            refuse(bodyTooLarge());
            return;
        }
        // Chunked bodies announce no length, so for them the parser enforces the limit while
        // reading and onBody() gives the 413.
        _parser->body_limit(limit);
        // Chunked counts as large because its size is unknown. A declared 65536 bytes are read
        // straight away; 65537 wait for the token check if the route needs a token.
        const bool large = _parser->chunked() || (length && *length > earlyTokenCheckBytes);
        if (!route || !route->needsToken || !large) {
            readBody();
            return;
        }
        // While the worker is busy the session has no operation pending on io. The guard keeps
        // io.run() from returning before the result has been posted back, for example during a
        // stop.
        auto guard = asio::make_work_guard(_stream.get_executor());
        asio::post(_context.workers, [self = this->shared_from_this(), guard = std::move(guard)] {
            const bool valid = self->_context.dispatcher.tokenIsValid(self->_request.authorization);
            asio::post(guard.get_executor(), [self, valid] {
                if (valid) {
                    self->readBody();
                } else {
                    self->refuse(invalidToken());
                }
            });
        });
    }

    void readBody() {
        // Already true after the head when the request has no body.
        if (_parser->is_done()) {
            work();
            return;
        }
        // Sent only once the size and token checks have passed, so a refused client is never
        // invited to send its body. The flag is cleared first because readBody() runs again after
        // the write.
        if (_expectsContinue) {
            _expectsContinue = false;
            asio::async_write(
                _stream, asio::buffer(continueLine.data(), continueLine.size()),
                [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                    if (!error) {
                        self->readBody();
                    }
                });
            return;
        }
        acknowledgeQuickly(lowest().socket());
        // One deadline for the whole body, not for each piece of it.
        lowest().expires_after(_context.limits.bodyTimeout);
        http::async_read(_stream, _buffer, *_parser,
                         [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                             self->onBody(error);
                         });
    }

    void onBody(beast::error_code error) {
        if (error == http::error::body_limit) {
            refuse(bodyTooLarge());
            return;
        }
        if (error) {
            if (isMalformed(error)) {
                refuse(badRequest());
            }
            return;
        }
        work();
    }

    // Hands the finished request to a worker. Until the answer is posted back no read is started,
    // so nothing else changes _request while the worker uses it.
    void work() {
        // The deadline of the read must not carry over into the time the worker takes.
        lowest().expires_never();
        _request.body = std::move(_parser->get().body());
        _parser.reset();
        auto guard = asio::make_work_guard(_stream.get_executor());
        asio::post(_context.workers, [self = this->shared_from_this(), guard = std::move(guard)] {
            auto response = self->_context.dispatcher.handle(self->_request, self->_received);
            asio::post(guard.get_executor(), [self, response = std::move(response)]() mutable {
                self->write(std::move(response));
            });
        });
    }

    // Takes the place of work() when a request fails before reaching a route; whatever the parser
    // had read of it is dropped.
    void refuse(const ApiError& error) {
        _parser.reset();
        write(_context.dispatcher.refuse(error, _request.method, _request.path, _received));
    }

    void write(HttpResponse response) {
        // Decided before the head is built, because keep_alive() below has to tell the client the
        // same thing.
        _closeAfterWrite = response.close || !_keepAlive || _stopping;
        _lingerAfterWrite = response.close;
        // 11 stands for HTTP/1.1. The answer is a member because async_write refers to it until
        // the write has finished.
        auto& answer = _answer.emplace(static_cast<http::status>(response.status), 11);
        if (!response.contentType.empty()) {
            answer.set(http::field::content_type, response.contentType);
        }
        for (const auto& [name, value] : response.headers) {
            // set() replaces a field of the same name, so of two equal names the last one is sent.
            answer.set(name, value);
        }
        answer.body() = std::move(response.body);
        answer.keep_alive(!_closeAfterWrite);
        // Works out Content-Length from the body, so it has to follow the assignment of the body.
        answer.prepare_payload();
        lowest().expires_after(_context.limits.writeTimeout);
        // Head and body leave in one write.
        http::async_write(_stream, answer,
                          [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                              self->onWritten(error);
                          });
    }

    void onWritten(beast::error_code error) {
        _answer.reset();
        if (error) {
            return;
        }
        // Tested first: an answer that asks for lingering also has _closeAfterWrite set, and
        // closing at once would skip the drain.
        if (_lingerAfterWrite) {
            linger();
        } else if (_closeAfterWrite) {
            closeNow();
        } else {
            readHead();
        }
    }

    void linger() {
        beast::error_code ignored;
        // Closes only the sending side, so the peer sees the end of the answer while its own data
        // is still taken in.
        lowest().socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
        // Set once and not renewed by drain(), so a peer that keeps sending is still cut off after
        // two seconds.
        lowest().expires_after(lingerTime);
        _buffer.clear();
        drain();
    }

    // Reads below TLS, as the bytes are thrown away undecrypted. They are never committed to the
    // buffer, so each round reuses the same 16 KiB. The peer's close, a socket error or the
    // deadline ends the loop.
    void drain() {
        lowest().async_read_some(
            _buffer.prepare(16 * 1024),
            [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                if (error) {
                    self->closeNow();
                } else {
                    self->drain();
                }
            });
    }

    // Closing cancels a pending read, whose handler then gets an error and lets go of the session.
    // Errors are ignored because the peer may have gone first.
    void closeNow() {
        beast::error_code ignored;
        lowest().socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        lowest().close();
    }

    SessionContext& _context;
    std::string _address;
    Stream _stream;
    // Outlives the single request: bytes read past the end of one belong to the next.
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    std::optional<http::response<http::string_body>> _answer;
    HttpRequest _request;
    Clock::time_point _received = Clock::now();
    bool _idle = false;
    bool _stopping = false;
    bool _keepAlive = false;
    bool _closeAfterWrite = false;
    bool _lingerAfterWrite = false;
    bool _expectsContinue = false;
};

// Tracks before starting, so a server that is already stopping marks the session too. Either order
// of the two on the executor ends in a close.
template <class Stream, class... StreamArgs>
void launch(SessionContext& context, std::string address, StreamArgs&&... streamArgs) {
    auto session = std::make_shared<HttpSession<Stream>>(context, std::move(address),
                                                         std::forward<StreamArgs>(streamArgs)...);
    context.connections.track(session);
    session->start();
}

}  // namespace

// Picks the stream type once per connection. The context, and the TLS context if given, are held
// by reference and must outlive the session.
void startHttpSession(asio::ip::tcp::socket socket, std::string address, SessionContext& context,
                      asio::ssl::context* tls) {
    if (tls) {
        launch<TlsStream>(context, std::move(address), std::move(socket), *tls);
    } else {
        launch<PlainStream>(context, std::move(address), std::move(socket));
    }
}

}  // namespace velmora::server
