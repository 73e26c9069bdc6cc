/*
 * Drives one GET from URL check to final result. SendWebRequest checks the URL and begins a
 * transfer, isDone polls it, and Take turns the transport's outcome into a result, a status and
 * the text. Every ending goes through Finish, which also drops the transfer. The default transport
 * is shared by all requests behind a mutex.
 */
#include "engine/net/WebRequest.h"

#include <mutex>

#include "engine/net/CurlHttpTransport.h"
#include "engine/platform/LogEscape.h"

namespace engine {
namespace {

std::mutex g_transportMutex;
std::shared_ptr<HttpTransport> g_defaultTransport;

}  // namespace

bool IsHttpsUrl(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != scheme[i]) return false;
    }
    // Refuses spaces and control characters anywhere. The cast matters where char is signed: bytes
    // from 0x80 up would be negative and fail the test.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    std::string_view rest = url.substr(scheme.size());
    std::size_t hostEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, hostEnd);
    std::size_t at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host.front() != ':';
}

WebRequest::WebRequest(std::string url) : url_(std::move(url)) {}
WebRequest::WebRequest(WebRequest&&) noexcept = default;
WebRequest& WebRequest::operator=(WebRequest&&) noexcept = default;
WebRequest::~WebRequest() = default;

WebRequest WebRequest::Get(std::string url) { return WebRequest(std::move(url)); }

void WebRequest::SetDefaultTransport(std::shared_ptr<HttpTransport> transport) {
    std::lock_guard lock(g_transportMutex);
    g_defaultTransport = std::move(transport);
}

std::shared_ptr<HttpTransport> WebRequest::DefaultTransport() {
    std::lock_guard lock(g_transportMutex);
    // Made on first use, and again after SetDefaultTransport was given null.
    if (!g_defaultTransport) g_defaultTransport = std::make_shared<CurlHttpTransport>();
    return g_defaultTransport;
}

void WebRequest::Finish(Result result, std::string error) {
    done_ = true;
    result_ = result;
    error_ = std::move(error);
    // Destroying the transfer cancels it if it is still running, which is how Abort stops a
    // request.
    transfer_.reset();
}

void WebRequest::SendWebRequest() {
    // A request is sent at most once; later calls do nothing, also after Abort.
    if (sent_) return;
    sent_ = true;
    if (!IsHttpsUrl(url_)) {
        // The URL may carry a user, a password or a token: only its scheme and host are named.
        Finish(Result::ConnectionError, "refused: only https URLs are sent (" + UrlForLog(url_) + ")");
        return;
    }
    if (!transport_) transport_ = DefaultTransport();
    HttpGetRequest request{url_, timeoutSeconds_, maxBodyBytes_};
    transfer_ = transport_->Begin(request);
    if (!transfer_) Finish(Result::ConnectionError, "the request could not be started");
}

void WebRequest::Take(HttpOutcome& outcome) {
    switch (outcome.kind) {
        case HttpOutcome::Kind::ConnectionError:
            Finish(Result::ConnectionError, std::move(outcome.error));
            return;
        case HttpOutcome::Kind::DataProcessingError:
            responseCode_ = outcome.status;
            Finish(Result::DataProcessingError, std::move(outcome.error));
            return;
        case HttpOutcome::Kind::Answered:
            break;
    }
    // Set before the size check, so the status can be read even when the body is refused.
    responseCode_ = outcome.status;
    // The cap holds whatever the transport delivered.
    if (outcome.body.size() > maxBodyBytes_) {
        Finish(Result::DataProcessingError,
               "response body exceeds the limit of " + std::to_string(maxBodyBytes_) + " bytes");
        return;
    }
    // The text is kept for error statuses too: a 404 ends as ProtocolError with its body readable,
    // while 399 would be Success.
    text_ = std::move(outcome.body);
    if (responseCode_ >= 400) Finish(Result::ProtocolError, "HTTP error " + std::to_string(responseCode_));
    else Finish(Result::Success, {});
}

// This call is what moves the request forward: without it a finished transfer is never taken.
// Before sending it returns false.
bool WebRequest::isDone() {
    if (done_ || !transfer_) return done_;
    HttpOutcome outcome;
    if (transfer_->Poll(outcome)) Take(outcome);
    return done_;
}

void WebRequest::Abort() {
    if (done_) return;
    // Marks an unsent request as sent, so that a later SendWebRequest cannot start it.
    sent_ = true;
    Finish(Result::ConnectionError, "Request aborted");
}

}  // namespace engine
