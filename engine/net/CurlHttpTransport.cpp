/*
 * Runs each HTTPS GET as a blocking libcurl call on its own thread and lets the owner poll for the
 * end. Begin creates a CurlTransfer, whose worker fills the outcome in a shared TransferState and
 * then sets done; Poll moves the outcome out once it sees that flag. Cancelling goes the other
 * way: the destructor sets cancel, and curl's progress callback picks it up.
 */
#include "engine/net/CurlHttpTransport.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {
namespace {

struct TransferState {
    HttpGetRequest request;
    std::string caFile;  // empty: the system's store
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    bool overCap = false;
    HttpOutcome outcome;  // written by the worker before `done`, read after
};

// Called by curl for each piece of the body. A body exactly at the cap passes: with a cap of 10
// and 8 bytes stored, 2 more are taken and 3 are refused.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<TransferState*>(user);
    size_t bytes = size * count;
    std::string& body = state->outcome.body;
    if (body.size() + bytes > state->request.maxBodyBytes) {
        // Curl reports only a write error for this stop, so the flag lets Run tell an oversized
        // body from a failed connection.
        state->overCap = true;
        return 0;  // makes curl stop with a write error
    }
    body.append(data, bytes);
    return bytes;
}

// A non-zero return makes curl end with CURLE_ABORTED_BY_CALLBACK, which Run reports as "Request
// aborted".
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<TransferState*>(user)->cancel.load(std::memory_order_relaxed) ? 1 : 0;
}

void Run(TransferState& state) {
    HttpOutcome& out = state.outcome;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        out.kind = HttpOutcome::Kind::ConnectionError;
        out.error = "libcurl could not start a transfer";
        return;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, state.request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTPS));
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!state.caFile.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, state.caFile.c_str());
        // Clears the default certificate directory too, so that the given file is the only source
        // of trust.
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, CurlHttpTransport::kMaxRedirects);
    // Keeps curl from using signals for time-outs, which is unsuitable in a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(CurlHttpTransport::kConnectTimeoutSeconds));
    if (state.request.timeoutSeconds > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(state.request.timeoutSeconds) * 1000L);
    // Lets curl refuse a body whose announced length is too large; OnBody counts the bytes that
    // really arrive.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(state.request.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    // Curl calls the progress function only when this is 0; without it a cancel would go
    // unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    // Must be read before the handle is cleaned up. It stays 0 when no response came.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    out.status = status;
    // An HTTP error such as 404 also lands here, since curl was not asked to fail on it;
    // WebRequest::Take sorts by status.
    if (rc == CURLE_OK) {
        out.kind = HttpOutcome::Kind::Answered;
        return;
    }
    // A failed transfer may have stored part of the body; none of it is passed on.
    out.body.clear();
    if (state.overCap || rc == CURLE_FILESIZE_EXCEEDED) {
        out.kind = HttpOutcome::Kind::DataProcessingError;
        out.error = "response body exceeds the limit of " + std::to_string(state.request.maxBodyBytes) + " bytes";
        return;
    }
    out.kind = HttpOutcome::Kind::ConnectionError;
    if (rc == CURLE_ABORTED_BY_CALLBACK) out.error = "Request aborted";
    else if (rc == CURLE_OPERATION_TIMEDOUT) out.error = "Request timeout";
    else out.error = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(rc);
}

class CurlTransfer : public HttpTransfer {
public:
    CurlTransfer(const HttpGetRequest& request, const std::string& caFile) : state_(std::make_unique<TransferState>()) {
        state_->request = request;
        state_->caFile = caFile;
        // The worker keeps a raw pointer into state_, valid because the destructor joins the
        // thread before state_ is released.
        worker_ = std::thread([s = state_.get()] {
            Run(*s);
            s->done.store(true, std::memory_order_release);
        });
    }
    // Waits for the worker, so it can block until curl next calls OnProgress and returns.
    ~CurlTransfer() override {
        state_->cancel.store(true, std::memory_order_relaxed);
        if (worker_.joinable()) worker_.join();
    }
    bool Poll(HttpOutcome& out) override {
        if (taken_) return true;
        // The acquire pairs with the worker's release store, making the whole outcome visible to
        // this thread before it is moved.
        if (!state_->done.load(std::memory_order_acquire)) return false;
        out = std::move(state_->outcome);
        taken_ = true;
        return true;
    }

private:
    std::unique_ptr<TransferState> state_;
    std::thread worker_;
    bool taken_ = false;
};

}  // namespace

CurlHttpTransport::CurlHttpTransport() {
    // Global initialisation is done once, before any worker starts, rather than left to
    // curl_easy_init on several threads at once.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlHttpTransport::CurlHttpTransport(std::string trustedCertificatesFile) : CurlHttpTransport() {
    caFile_ = std::move(trustedCertificatesFile);
}

std::unique_ptr<HttpTransfer> CurlHttpTransport::Begin(const HttpGetRequest& request) {
    return std::make_unique<CurlTransfer>(request, caFile_);
}

}  // namespace engine
