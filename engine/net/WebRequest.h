#pragma once
// An HTTPS GET that runs in the background and is polled once a frame:
//
//   auto request = WebRequest::Get(url);
//   request.SendWebRequest();
//   co_await WaitUntil([&] { return request.isDone(); });
//   if (request.result() == WebRequest::Result::Success) use(request.text());
//
// Only https URLs are sent; anything else ends at once as a ConnectionError without
// touching the network. Certificates and host names are always verified. The body is
// capped (maxBodyBytes); a larger answer is a DataProcessingError. A status of 400 or
// above is a ProtocolError (the body is still kept).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/HttpTransport.h"

namespace engine {

class WebRequest {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

    static constexpr std::size_t kDefaultMaxBodyBytes = 1024u * 1024u;

    static WebRequest Get(std::string url);

    WebRequest(WebRequest&&) noexcept;
    WebRequest& operator=(WebRequest&&) noexcept;
    ~WebRequest();

    const std::string& url() const { return url_; }
    // Seconds for the whole request; 0 means no limit. Set before sending.
    int timeout() const { return timeoutSeconds_; }
    void SetTimeout(int seconds) { timeoutSeconds_ = seconds < 0 ? 0 : seconds; }
    std::size_t maxBodyBytes() const { return maxBodyBytes_; }
    void SetMaxBodyBytes(std::size_t bytes) { maxBodyBytes_ = bytes; }
    // Null: the process default (see SetDefaultTransport).
    void SetTransport(std::shared_ptr<HttpTransport> transport) { transport_ = std::move(transport); }

    // Starts the request; a second call does nothing.
    void SendWebRequest();
    // Polls the transfer; true once the request has ended (or was refused or aborted).
    bool isDone();
    Result result() const { return result_; }
    // The body as text (also for a ProtocolError); empty otherwise.
    const std::string& text() const { return text_; }
    const std::string& error() const { return error_; }
    long responseCode() const { return responseCode_; }
    // Cancels a running request: it ends as a ConnectionError "Request aborted".
    void Abort();

    // The transport used by requests without their own; null restores libcurl.
    static void SetDefaultTransport(std::shared_ptr<HttpTransport> transport);
    static std::shared_ptr<HttpTransport> DefaultTransport();

private:
    explicit WebRequest(std::string url);
    void Finish(Result result, std::string error);
    void Take(HttpOutcome& outcome);

    std::string url_;
    int timeoutSeconds_ = 0;
    std::size_t maxBodyBytes_ = kDefaultMaxBodyBytes;
    std::shared_ptr<HttpTransport> transport_;
    std::unique_ptr<HttpTransfer> transfer_;
    bool sent_ = false;
    bool done_ = false;
    Result result_ = Result::InProgress;
    std::string text_;
    std::string error_;
    long responseCode_ = 0;
};

// True for "https://host..." with a host and no blanks or control characters.
bool IsHttpsUrl(std::string_view url);

}  // namespace engine
