#pragma once
// A web proxy on the loopback interface that counts what it carries: each
// request in absolute form for a loopback server ("GET
// http://localhost:port/path HTTP/1.1") is sent on to it in origin form and
// its answer relayed back; a request for "/proxy.pac" is answered with a
// configuration script that names this proxy for every URL. (Wine's WinHTTP
// sends the origin form to a proxy whose host name is the server's, so the
// requests name the server "localhost".)
#include <atomic>
#include <string>
#include <thread>

namespace zc::testing {

class CountingProxy {
  public:
    CountingProxy();
    ~CountingProxy();
    CountingProxy(const CountingProxy&) = delete;
    CountingProxy& operator=(const CountingProxy&) = delete;

    // "127.0.0.1:port"
    std::string Address() const;
    std::string ScriptUrl() const { return "http://" + Address() + "/proxy.pac"; }
    int Carried() const { return carried_; }

  private:
    void Serve();
    void Answer(unsigned long long client);

    unsigned long long listener_;
    unsigned short port_ = 0;
    std::atomic<int> carried_{0};
    std::thread thread_;
};

} // namespace zc::testing
