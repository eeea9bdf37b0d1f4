/*
 * Runs a one-thread HTTP server on a loopback port chosen by the system, which stands in as a web
 * proxy and counts the requests it passes on. The constructor binds and listens, then starts Serve
 * on its own thread. Serve accepts one client at a time and hands it to Answer. Answer either
 * replies with a proxy configuration script naming this proxy, or rewrites an absolute-form
 * request for a loopback server into origin form, relays it and bumps carried_. The destructor
 * closes the listener, which makes accept fail and ends Serve, before joining the thread.
 */
#include "tests/net/counting_proxy.h"

#include <winsock2.h>

#include <cstdlib>

namespace zc::testing {
namespace {

// Loops because send may take only part of the buffer; returns false on the first error or
// zero-byte send, leaving the rest unsent.
bool SendAll(SOCKET socket, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        const int now = send(socket, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
        if (now <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(now);
    }
    return true;
}

// The request's head and as much of its body as its Content-Length names.
std::string ReceiveRequest(SOCKET client) {
    std::string request;
    char buffer[4096];
    // Stays npos until the blank line ending the head arrives; then it becomes head length + 4 +
    // Content-Length. Example: head ending at offset 100 with Content-Length 10 gives 114 bytes
    // wanted.
    std::size_t wanted = std::string::npos;
    while (wanted == std::string::npos || request.size() < wanted) {
        const int got = recv(client, buffer, sizeof(buffer), 0);
        // A closed or failed connection returns whatever was read so far, possibly a partial or
        // empty request.
        if (got <= 0) {
            return request;
        }
        request.append(buffer, static_cast<std::size_t>(got));
        const std::size_t end = request.find("\r\n\r\n");
        if (wanted == std::string::npos && end != std::string::npos) {
            // Only an exact-case "Content-Length: " with one space is seen, and only when it lies
            // inside the head; 18 is the length of "\r\nContent-Length: ". A body length is never
            // looked for in the very first line.
            const std::size_t length = request.find("\r\nContent-Length: ");
            wanted = end + 4 +
                     (length != std::string::npos && length < end
                          ? std::strtoul(request.c_str() + length + 18, nullptr, 10)
                          : 0);
        }
    }
    return request;
}

// Returns INVALID_SOCKET when either the socket or the connect fails, so callers need check only
// one value.
SOCKET ConnectToLoopback(unsigned short port) {
    const SOCKET server = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (server != INVALID_SOCKET &&
        connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        closesocket(server);
        return INVALID_SOCKET;
    }
    return server;
}

} // namespace

// sin_port is left zero by value-initialisation, so bind takes any free port and getsockname reads
// back the chosen one; if any step fails port_ stays 0 but the thread is still started.
CountingProxy::CountingProxy() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof(address);
    if (listener_ != INVALID_SOCKET &&
        bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
        listen(listener_, 8) == 0 &&
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port_ = ntohs(address.sin_port);
    }
    // Started last so that listener_ and port_ are set before Serve reads them.
    thread_ = std::thread([this] { Serve(); });
}

CountingProxy::~CountingProxy() {
    closesocket(listener_); // ends the accept loop
    // Joined only after the listener is closed; otherwise a blocked accept would keep the thread
    // alive forever.
    thread_.join();
    WSACleanup();
}

std::string CountingProxy::Address() const {
    return "127.0.0.1:" + std::to_string(port_);
}

// Clients are served strictly one after another, so a slow upstream server holds up every later
// client.
void CountingProxy::Serve() {
    for (;;) {
        const SOCKET client = accept(listener_, nullptr, nullptr);
        if (client == INVALID_SOCKET) {
            return;
        }
        Answer(client);
        closesocket(client);
    }
}

void CountingProxy::Answer(unsigned long long client) {
    std::string request = ReceiveRequest(client);
    const std::size_t target = request.find(' ');
    if (target == std::string::npos) {
        return;
    }
    // The trailing space in " /proxy.pac " makes the path match exactly; the method is not looked
    // at.
    if (request.compare(target, 12, " /proxy.pac ") == 0) {
        const std::string script =
            "function FindProxyForURL(url, host) { return \"PROXY " + Address() + "\"; }";
        SendAll(client,
                "HTTP/1.1 200 OK\r\nContent-Type: application/x-ns-proxy-autoconfig\r\nContent-Length: " +
                    std::to_string(script.size()) + "\r\nConnection: close\r\n\r\n" + script);
        return;
    }
    // "GET http://localhost:port/path HTTP/1.1" (or 127.0.0.1) goes on to
    // that port as "GET /path HTTP/1.1", the last request of its connection.
    std::size_t portStart = std::string::npos;
    // If neither prefix matches, portStart stays npos; find from npos then also gives npos, and
    // the request ends in a 502.
    for (const std::string host : {" http://localhost:", " http://127.0.0.1:"}) {
        if (request.compare(target, host.size(), host) == 0) {
            portStart = target + host.size();
        }
    }
    const std::size_t pathStart = request.find('/', portStart);
    const SOCKET server = portStart == std::string::npos
                              ? INVALID_SOCKET
                              : ConnectToLoopback(static_cast<unsigned short>(
                                    std::strtoul(request.c_str() + portStart, nullptr, 10)));
    if (server == INVALID_SOCKET || pathStart == std::string::npos) {
        SendAll(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    // Removes the scheme, host and port, leaving "GET /a HTTP/1.1".
    request.erase(target + 1, pathStart - target - 1);
    // Added after the request line so the server closes the connection, which is what ends the
    // relay loop below.
    request.insert(request.find("\r\n") + 2, "Connection: close\r\n");
    // Counted before sending, so a request whose send fails still counts as carried.
    ++carried_;
    if (SendAll(server, request)) {
        char buffer[4096];
        for (int got; (got = recv(server, buffer, sizeof(buffer), 0)) > 0;) {
            SendAll(client, std::string(buffer, static_cast<std::size_t>(got)));
        }
    }
    closesocket(server);
}

} // namespace zc::testing
