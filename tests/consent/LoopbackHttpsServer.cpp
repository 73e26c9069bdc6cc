/*
 * Gives tests a real HTTPS server on the loopback address, with certificates made on the spot by
 * the openssl command. The certificates are made once per process and removed at exit: one
 * authority signs a pair for this server and a pair for another host. A server object listens on a
 * free port and serves one client at a time on its own thread. The test picks how it responds, and
 * the thread copies that choice under the mutex for each request, after noting the request line.
 * Destroying the object stops the thread before the socket and TLS context go.
 */
#include "LoopbackHttpsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace vellmark::testing {
namespace {

// The number in the message is the raw status from std::system, not the exit code: on Linux a
// command that exits with 1 is reported as 256. On success error is left untouched.
bool Run(const std::string& command, std::string& error) {
    const int rc = std::system((command + " >/dev/null 2>&1").c_str());
    if (rc != 0) error = "failed (" + std::to_string(rc) + "): " + command;
    return rc == 0;
}

std::string Q(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// Stops at the first step that fails and returns what it has. The paths are filled in before the
// files exist, so error, not a path, tells whether the certificates can be used.
TestCertificates Make() {
    TestCertificates c;
    std::string pattern = (std::filesystem::temp_directory_path() / "vellmark-certs-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer, and
    // pattern holds the real folder afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        c.error = "no temporary folder";
        return c;
    }
    c.folder = pattern;
    c.caFile = c.folder / "ca.pem";
    c.serverCert = c.folder / "server.pem";
    c.serverKey = c.folder / "server.key";
    c.otherHostCert = c.folder / "other.pem";
    c.otherHostKey = c.folder / "other.key";
    const std::filesystem::path caKey = c.folder / "ca.key";
    // With -nodes the keys are stored without a passphrase, so openssl does not stop to ask for
    // one.
    const std::string ec = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    std::string& e = c.error;
    if (!Run("openssl req -x509 " + ec + " -keyout " + Q(caKey) + " -out " + Q(c.caFile) +
                 " -days 2 -subj '/CN=Vellmark test authority' -addext basicConstraints=critical,CA:TRUE"
                 " -addext keyUsage=critical,keyCertSign,cRLSign",
             e))
        return c;
    // Makes a key with a signing request, then has the authority sign it. The second command runs
    // only if the first succeeded, so error keeps the message of the one that failed.
    auto leaf = [&](const std::filesystem::path& cert, const std::filesystem::path& key, const std::string& cn,
                    const std::string& san) {
        const std::filesystem::path csr = cert.string() + ".csr";
        const std::filesystem::path ext = cert.string() + ".ext";
        // The unnamed stream closes at the end of the statement, so the extensions are on disk
        // before openssl reads them.
        std::ofstream(ext) << "subjectAltName=" << san
                           << "\nbasicConstraints=CA:FALSE\nkeyUsage=digitalSignature\nextendedKeyUsage=serverAuth\n";
        return Run("openssl req " + ec + " -keyout " + Q(key) + " -out " + Q(csr) + " -subj '/CN=" + cn + "'", e) &&
               Run("openssl x509 -req -in " + Q(csr) + " -CA " + Q(c.caFile) + " -CAkey " + Q(caKey) +
                       " -CAcreateserial -days 2 -out " + Q(cert) + " -extfile " + Q(ext),
                   e);
    };
    if (!leaf(c.serverCert, c.serverKey, "localhost", "DNS:localhost,IP:127.0.0.1")) return c;
    // Signed by the same authority but for another host, so a client that trusts the authority can
    // refuse it only over the name. The result needs no check: c is returned either way, with the
    // message in error.
    leaf(c.otherHostCert, c.otherHostKey, "elsewhere.test", "DNS:elsewhere.test");
    return c;
}

}  // namespace

const TestCertificates& TestCertificates::Get() {
    static const TestCertificates made = [] {
        TestCertificates c = Make();
        // The exit handler captures nothing, so the folder has to be static. It is constructed
        // before atexit is called and is therefore destroyed after the handler has run.
        static std::filesystem::path toRemove;
        toRemove = c.folder;
        std::atexit([] {
            // The error_code form keeps a failed removal from throwing during exit.
            std::error_code ec;
            if (!toRemove.empty()) std::filesystem::remove_all(toRemove, ec);
        });
        return c;
    }();
    return made;
}

// A failed step returns early and leaves the thread unstarted; the destructor copes with such a
// half-built object.
LoopbackHttpsServer::LoopbackHttpsServer(const std::filesystem::path& cert, const std::filesystem::path& key) {
    // Writing to a client that has hung up must fail the write, not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (ctx == nullptr) return;
    context_ = ctx;
    if (SSL_CTX_use_certificate_chain_file(ctx, cert.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, key.c_str(), SSL_FILETYPE_PEM) != 1)
        return;
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) return;
    int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back below, so servers in
    // parallel runs do not collide.
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 8) != 0)
        return;
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, because Serve uses the listener and the context at once.
    thread_ = std::thread([this] { Serve(); });
}

// The thread must be joined before the listener is closed and the context freed, since it uses
// both. The 20 ms polls in Serve and Handle let it notice stop_ soon.
LoopbackHttpsServer::~LoopbackHttpsServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
    if (context_ != nullptr) SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

std::string LoopbackHttpsServer::url() const { return "https://127.0.0.1:" + std::to_string(port_); }

// Mode and body change under one lock, and Handle copies them under the same lock, so a request
// cannot get the new mode with the old body. A request that has already copied them is not
// affected.
void LoopbackHttpsServer::Answer(std::string body) {
    std::lock_guard lock(mutex_);
    mode_ = Mode::Answer;
    body_ = std::move(body);
}
void LoopbackHttpsServer::NeverAnswer() {
    std::lock_guard lock(mutex_);
    mode_ = Mode::NeverAnswer;
}
void LoopbackHttpsServer::EndlessBody() {
    std::lock_guard lock(mutex_);
    mode_ = Mode::EndlessBody;
}

// Returns a copy, as the server thread may append to the list meanwhile.
std::vector<std::string> LoopbackHttpsServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackHttpsServer::Serve() {
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        // A wait of 20 ms instead of a blocking accept, so that stop_ is looked at even when no
        // client comes.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        Handle(client);
        ::close(client);
    }
}

void LoopbackHttpsServer::Handle(int client) {
    // Two seconds for each read or write on the socket, so a silent client cannot hold the only
    // thread for good.
    timeval timeout{2, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
    SSL_set_fd(ssl, client);
    if (SSL_accept(ssl) != 1) {  // e.g. the client refused our certificate
        ERR_clear_error();
        SSL_free(ssl);
        return;
    }
    std::string request;
    char buffer[1024];
    // Reads up to the blank line that ends the headers. The size is checked before each read of up
    // to 1024 bytes, so the request stays below 17408 bytes.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        const int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    if (request.empty()) {  // the client gave up during or right after the handshake
        ERR_clear_error();
        SSL_free(ssl);
        return;
    }
    Mode mode;
    std::string body;
    {
        // The lock covers only the copying. Held during the response, it would block the test's
        // own calls for as long as an endless body lasts.
        std::lock_guard lock(mutex_);
        // Keeps the first line only, such as "GET / HTTP/1.1". If no line end arrived, find
        // returns npos and the whole text is kept.
        requests_.push_back(request.substr(0, request.find("\r\n")));
        mode = mode_;
        body = body_;
    }
    if (mode == Mode::Answer) {
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                   std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        SSL_write(ssl, answer.data(), static_cast<int>(answer.size()));
        SSL_shutdown(ssl);
    } else if (mode == Mode::NeverAnswer) {
        // Holds the connection until the client gives up or the server stops.
        while (!stop_) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) {
                char b;
                // Peeking leaves the byte in place for SSL_read, which needs the complete TLS
                // record. Zero means the client has closed the connection.
                if (::recv(client, &b, 1, MSG_PEEK) <= 0) break;
                if (SSL_read(ssl, buffer, sizeof buffer) <= 0) break;
            }
        }
    } else {
        // With no Content-Length the body lasts until the connection closes, so the client cannot
        // tell its size in advance.
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n";
        SSL_write(ssl, head.data(), static_cast<int>(head.size()));
        const std::string chunk(4096, 'D');
        // Ends when the server stops or a write fails, as it does once the client hangs up or
        // takes no data for two seconds.
        while (!stop_ && SSL_write(ssl, chunk.data(), static_cast<int>(chunk.size())) > 0) {
        }
    }
    ERR_clear_error();
    SSL_free(ssl);
}

}  // namespace vellmark::testing
