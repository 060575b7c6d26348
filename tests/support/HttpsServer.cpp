#include "tests/support/HttpsServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>

namespace Veze::Test
{
namespace
{

void Check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("HttpsServer: ") + what);
}

EVP_PKEY* MakeKey()
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    Check(key != nullptr, "key generation");
    return key;
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Check(ext != nullptr && X509_add_ext(cert, ext, -1) == 1, "certificate extension");
    X509_EXTENSION_free(ext);
}

// A certificate for KEY named CN, signed by ISSUERKEY (self-signed when ISSUER is null).
X509* MakeCertificate(EVP_PKEY* key, const char* cn, long serial, X509* issuer, EVP_PKEY* issuerKey)
{
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 7 * 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1,
                               0);
    X509_set_issuer_name(cert, issuer != nullptr ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer != nullptr ? issuer : cert;
    if (issuer == nullptr)
    {
        AddExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        AddExtension(cert, signer, NID_subject_key_identifier, "hash");
    }
    else
    {
        AddExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert, signer, NID_subject_alt_name, "IP:127.0.0.1");
        AddExtension(cert, signer, NID_ext_key_usage, "serverAuth");
        AddExtension(cert, signer, NID_authority_key_identifier, "keyid");
    }
    Check(X509_sign(cert, issuerKey, EVP_sha256()) > 0, "signing");
    return cert;
}

bool WriteAll(SSL* ssl, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const int n = SSL_write(ssl, bytes.data() + done, int(bytes.size() - done));
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

struct HttpsServer::Tls
{
    SSL_CTX* mContext = nullptr;
    ~Tls() { SSL_CTX_free(mContext); }
};

HttpsServer::HttpsServer() : mTls(std::make_unique<Tls>())
{
    // A client that hangs up early must not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    EVP_PKEY* caKey = MakeKey();
    X509* ca = MakeCertificate(caKey, "Test Update CA", 1, nullptr, caKey);
    EVP_PKEY* serverKey = MakeKey();
    X509* server = MakeCertificate(serverKey, "127.0.0.1", 2, ca, caKey);

    mCAFile = mDir.File("ca.pem");
    FILE* pem = std::fopen(mCAFile.c_str(), "w");
    Check(pem != nullptr && PEM_write_X509(pem, ca) == 1, "CA file");
    std::fclose(pem);

    mTls->mContext = SSL_CTX_new(TLS_server_method());
    Check(mTls->mContext != nullptr && SSL_CTX_use_certificate(mTls->mContext, server) == 1 &&
              SSL_CTX_use_PrivateKey(mTls->mContext, serverKey) == 1,
          "TLS context");
    X509_free(server);
    X509_free(ca);
    EVP_PKEY_free(serverKey);
    EVP_PKEY_free(caKey);

    mListenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    Check(mListenFd >= 0 && bind(mListenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              listen(mListenFd, 16) == 0 &&
              getsockname(mListenFd, reinterpret_cast<sockaddr*>(&address), &length) == 0,
          "listening socket");
    mPort = ntohs(address.sin_port);
    Check(pipe2(mWakePipe, O_CLOEXEC) == 0, "pipe");
    mThread = std::thread([this] { Serve(); });
}

HttpsServer::~HttpsServer()
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        mStopping = true;
    }
    mStopped.notify_all();
    const char stop = 1;
    if (write(mWakePipe[1], &stop, 1) != 1)
        std::perror("HttpsServer stop");
    mThread.join();
    close(mListenFd);
    close(mWakePipe[0]);
    close(mWakePipe[1]);
}

void HttpsServer::SetFile(const std::string& path, const std::string& body)
{
    std::lock_guard<std::mutex> lock(mLock);
    mFiles[path] = body;
}

void HttpsServer::Stall(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mLock);
    mStalled[path] = true;
}

void HttpsServer::RemoveFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mLock);
    mFiles.erase(path);
}

std::string HttpsServer::Origin() const
{
    return "https://127.0.0.1:" + std::to_string(mPort);
}

std::vector<std::string> HttpsServer::Requests()
{
    std::lock_guard<std::mutex> lock(mLock);
    return mRequests;
}

void HttpsServer::Serve()
{
    for (;;)
    {
        pollfd fds[2] = {{mListenFd, POLLIN, 0}, {mWakePipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents != 0)
            return;
        const int fd = accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
        {
            HandleConnection(fd);
            close(fd);
        }
    }
}

void HttpsServer::HandleConnection(int fd)
{
    SSL* ssl = SSL_new(mTls->mContext);
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) == 1)
    {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536)
        {
            const int n = SSL_read(ssl, buffer, sizeof buffer);
            if (n <= 0)
                break;
            request.append(buffer, size_t(n));
        }
        const size_t start = request.find(' ');
        const size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
        std::string path =
            end == std::string::npos ? std::string() : request.substr(start + 1, end - start - 1);
        path = path.substr(0, path.find('?'));
        std::string body;
        bool found = false;
        {
            std::unique_lock<std::mutex> lock(mLock);
            mRequests.push_back(path);
            if (mStalled.count(path) != 0)
                mStopped.wait(lock, [this] { return mStopping; });
            const auto it = mFiles.find(path);
            found = it != mFiles.end();
            if (found)
                body = it->second;
        }
        const std::string status = found ? "200 OK" : "404 Not Found";
        if (!found)
            body = "not found\n";
        WriteAll(ssl, "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body);
        SSL_shutdown(ssl);
    }
    else
        ERR_clear_error();
    SSL_free(ssl);
}

} // namespace Veze::Test
