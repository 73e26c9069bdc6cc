#pragma once
// What carries an HTTPS GET: the real one (CurlHttpTransport) or a scripted one in tests
// (FakeHttpTransport). A transfer runs on its own; the frame loop polls it.
#include <cstddef>
#include <memory>
#include <string>

namespace engine {

struct HttpGetRequest {
    std::string url;
    int timeoutSeconds = 0;  // 0: no limit
    std::size_t maxBodyBytes = 0;
};

struct HttpOutcome {
    enum class Kind {
        Answered,         // the server answered; see status and body
        ConnectionError,  // no answer: DNS, connect, TLS, time-out, cancelled
        DataProcessingError,  // an answer that could not be taken (e.g. over the body cap)
    };
    Kind kind = Kind::ConnectionError;
    long status = 0;
    std::string body;
    std::string error;
};

// One request in flight. Destroying it cancels the request.
class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;
    // True once the request has ended; the outcome is moved into `out` the first time.
    virtual bool Poll(HttpOutcome& out) = 0;
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual std::unique_ptr<HttpTransfer> Begin(const HttpGetRequest& request) = 0;
};

}  // namespace engine
