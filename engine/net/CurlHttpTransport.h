#pragma once
// HTTPS GET over libcurl, one worker thread per transfer. Only https (also for
// redirects); peer certificate and host name are always verified, against the system's
// certificate store or, when one is given, against that certificate file alone (a test's
// own authority).
#include <string>

#include "engine/net/HttpTransport.h"

namespace engine {

class CurlHttpTransport : public HttpTransport {
public:
    static constexpr int kConnectTimeoutSeconds = 30;
    static constexpr long kMaxRedirects = 8;

    CurlHttpTransport();
    // Trusts only the certificates in this PEM file.
    explicit CurlHttpTransport(std::string trustedCertificatesFile);
    std::unique_ptr<HttpTransfer> Begin(const HttpGetRequest& request) override;

private:
    std::string caFile_;
};

}  // namespace engine
