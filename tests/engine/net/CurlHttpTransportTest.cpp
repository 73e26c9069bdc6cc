// The real transport against servers on the loopback interface only: it must never take
// a plain-text answer for https, and failures must come back as connection errors.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/net/CurlHttpTransport.h"
#include "engine/net/WebRequest.h"

using engine::CurlHttpTransport;
using engine::WebRequest;
using Result = engine::WebRequest::Result;

namespace {

// Accepts one connection on 127.0.0.1, sends `reply` (if any) and keeps the connection
// open until destroyed.
class LoopbackServer {
public:
    explicit LoopbackServer(std::string reply) : reply_(std::move(reply)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 1);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] {
            int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            if (!reply_.empty()) {
                ssize_t written = ::write(client, reply_.data(), reply_.size());
                (void)written;
            }
            while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ::close(client);
        });
    }
    ~LoopbackServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    std::string Url(const std::string& scheme = "https") const {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + "/country/";
    }

private:
    std::string reply_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

Result RunToEnd(WebRequest& request) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!request.isDone() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return request.result();
}

}  // namespace

TEST(CurlHttpTransport, PlainTextServerIsNotAcceptedAsHttps) {
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nDE");
    auto request = WebRequest::Get(server.Url());
    request.SetTransport(std::make_shared<CurlHttpTransport>());
    request.SetTimeout(10);
    request.SendWebRequest();
    EXPECT_EQ(RunToEnd(request), Result::ConnectionError) << request.error();
    EXPECT_EQ(request.text(), "");
    EXPECT_FALSE(request.error().empty());
}

TEST(CurlHttpTransport, SilentServerEndsWithTimeout) {
    LoopbackServer server("");
    auto request = WebRequest::Get(server.Url());
    request.SetTransport(std::make_shared<CurlHttpTransport>());
    request.SetTimeout(1);
    request.SendWebRequest();
    EXPECT_EQ(RunToEnd(request), Result::ConnectionError);
    EXPECT_EQ(request.error(), "Request timeout");
}

TEST(CurlHttpTransport, RefusesPlainHttpEvenWhenAskedDirectly) {
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nDE");
    CurlHttpTransport transport;
    auto transfer = transport.Begin({server.Url("http"), 5, 1024});
    engine::HttpOutcome outcome;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!transfer->Poll(outcome) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(outcome.kind, engine::HttpOutcome::Kind::ConnectionError);
    EXPECT_EQ(outcome.body, "");
}

TEST(CurlHttpTransport, AbortEndsARunningTransfer) {
    LoopbackServer server("");
    auto request = WebRequest::Get(server.Url());
    request.SetTransport(std::make_shared<CurlHttpTransport>());
    request.SendWebRequest();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(request.isDone());
    request.Abort();
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.error(), "Request aborted");
}
