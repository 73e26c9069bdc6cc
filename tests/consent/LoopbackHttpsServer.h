#pragma once
// A small HTTPS server on 127.0.0.1 for tests, over OpenSSL, serving one connection at a
// time on its own thread: it answers every GET with a set body, or takes the request and
// never answers, or answers with a body that never ends. TestCertificates makes a
// certificate authority and server certificates with the openssl tool, in a fresh folder.
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vellmark::testing {

struct TestCertificates {
    std::filesystem::path folder;
    std::filesystem::path caFile;          // the authority our client trusts
    std::filesystem::path serverCert;      // for 127.0.0.1 and localhost
    std::filesystem::path serverKey;
    std::filesystem::path otherHostCert;   // the same authority, for another host only
    std::filesystem::path otherHostKey;
    std::string error;                     // empty when all were made

    // Made once per process (the openssl tool runs a few times); removed at exit.
    static const TestCertificates& Get();
};

class LoopbackHttpsServer {
public:
    enum class Mode { Answer, NeverAnswer, EndlessBody };

    LoopbackHttpsServer(const std::filesystem::path& cert, const std::filesystem::path& key);
    ~LoopbackHttpsServer();
    LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
    LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

    bool ok() const { return port_ != 0; }
    int port() const { return port_; }
    // "https://127.0.0.1:<port>"
    std::string url() const;

    void Answer(std::string body);
    void NeverAnswer();
    void EndlessBody();

    // The request lines seen ("GET /country/ HTTP/1.1").
    std::vector<std::string> requests() const;

private:
    void Serve();
    void Handle(int client);

    void* context_ = nullptr;  // SSL_CTX
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    Mode mode_ = Mode::Answer;
    std::string body_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace vellmark::testing
