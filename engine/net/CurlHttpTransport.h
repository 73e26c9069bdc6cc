#pragma once
// HTTPS GET over libcurl, one worker thread per transfer. Only https (also for
// redirects); peer certificate and host name are always verified against the system's
// certificate store.
#include "engine/net/HttpTransport.h"

namespace engine {

class CurlHttpTransport : public HttpTransport {
public:
    static constexpr int kConnectTimeoutSeconds = 30;
    static constexpr long kMaxRedirects = 8;

    CurlHttpTransport();
    std::unique_ptr<HttpTransfer> Begin(const HttpGetRequest& request) override;
};

}  // namespace engine
