// The SDK tests' loopback HTTPS server.
#include "tests/support/SdkHttpsServer.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace Veze::Test
{
namespace
{

// The caller owns the key and frees it.
EVP_PKEY* NewKey()
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (key == nullptr)
        throw std::runtime_error("cannot make a key");
    return key;
}

// The certificate's public key must be set before this is called with "hash", which is computed
// from that key. `X509_add_ext` stores a copy, so the extension is freed here.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr)
        throw std::runtime_error("cannot make an extension");
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

X509* NewCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, long serial)
{
    X509* cert = X509_new();
    // The field counts from zero: 2 means version 3, the one that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Valid from an hour ago until a day from now, which leaves room for a small clock difference.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    // Without an issuer the certificate is its own: issuer and subject names match, and it is
    // signed below with its own key.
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
        AddExtension(cert, signer, NID_basic_constraints, "CA:FALSE");
        // Clients connect by address, and they match it against an IP entry here rather than
        // against the common name.
        AddExtension(cert, signer, NID_subject_alt_name, "IP:127.0.0.1");
        AddExtension(cert, signer, NID_ext_key_usage, "serverAuth");
    }
    // Signed last, because the signature covers every field and extension set above.
    X509_sign(cert, issuerKey != nullptr ? issuerKey : key, EVP_sha256());
    return cert;
}

bool WriteAll(SSL* ssl, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        // Writes at most 64 KiB at a time, which keeps the length within an `int`. Empty input
        // makes no call and succeeds.
        const int wrote = SSL_write(ssl, bytes.data() + done,
                                    static_cast<int>(std::min<size_t>(bytes.size() - done, 65536)));
        if (wrote <= 0)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

bool ReadRequest(SSL* ssl, SdkHttpRequest* request)
{
    std::string data;
    char buffer[4096];
    size_t headEnd = std::string::npos;
    // The head may arrive in pieces, so all the data so far is searched again after each read;
    // this finds a blank line split between two reads.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos)
    {
        const int got = SSL_read(ssl, buffer, sizeof(buffer));
        if (got <= 0)
            return false;
        data.append(buffer, static_cast<size_t>(got));
    }
    const std::string head = data.substr(0, headEnd);
    // The last read may have gone past the blank line; those bytes already belong to the body.
    std::string body = data.substr(headEnd + 4);
    size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    const size_t space = first.find(' ');
    request->mMethod = first.substr(0, space);
    // In "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so 6 characters from position 4 give
    // "/a?b=1", query included.
    request->mPath = first.substr(space + 1, first.find(' ', space + 1) - space - 1);
    size_t length = 0;
    while (lineEnd != std::string::npos)
    {
        const size_t start = lineEnd + 2;
        // `lineEnd` is the break before the next header. The last header has no break after it, as
        // the head was cut there, so npos takes the rest and ends the loop.
        lineEnd = head.find("\r\n", start);
        const std::string line =
            head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string name = line.substr(0, colon);
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        // Names are stored in lower case, so handlers must look them up that way. A repeated
        // header keeps its last value.
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == "content-length")
            length = std::stoul(value);
        request->mHeaders[name] = value;
    }
    while (body.size() < length)
    {
        const int got = SSL_read(ssl, buffer, sizeof(buffer));
        if (got <= 0)
            return false;
        body.append(buffer, static_cast<size_t>(got));
    }
    request->mBody = body;
    return true;
}

} // namespace

SdkHttpsServer::SdkHttpsServer(Handler handler) : mHandler(std::move(handler))
{
    // Writing to a connection the client has closed would otherwise kill the test process. The
    // setting holds for the whole process and isn't put back.
    std::signal(SIGPIPE, SIG_IGN);
    EVP_PKEY* caKey = NewKey();
    X509* ca = NewCertificate(caKey, "SDK test authority", nullptr, nullptr, 1);
    EVP_PKEY* serverKey = NewKey();
    X509* server = NewCertificate(serverKey, "127.0.0.1", ca, caKey, 2);
    mCAFile = mDir.File("ca.pem");
    FILE* file = std::fopen(mCAFile.c_str(), "w");
    PEM_write_X509(file, ca);
    std::fclose(file);

    // The context takes its own references to the certificate and key, so the local ones can be
    // freed below.
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(context, server);
    SSL_CTX_use_PrivateKey(context, serverKey);
    mContext = context;
    X509_free(server);
    X509_free(ca);
    EVP_PKEY_free(serverKey);
    EVP_PKEY_free(caKey);

    mListen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which `getsockname` reads back.
    address.sin_port = 0;
    if (bind(mListen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(mListen, 16) != 0)
        throw std::runtime_error("cannot listen on the loopback");
    socklen_t size = sizeof(address);
    getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &size);
    mPort = ntohs(address.sin_port);
    // Started last, since the thread uses the socket and, through its workers, the context.
    mAcceptor = std::thread([this] { AcceptLoop(); });
}

SdkHttpsServer::~SdkHttpsServer()
{
    {
        // Set under the mutex so that a stalled worker can't miss the wake-up between testing
        // `mStop` and going to sleep.
        std::lock_guard lock(mMutex);
        mStop = true;
    }
    mStopped.notify_all();
    // Only the acceptor adds workers, so once it is joined the list no longer changes. The context
    // goes after the workers that use it.
    mAcceptor.join();
    for (std::thread& worker : mWorkers)
        worker.join();
    close(mListen);
    SSL_CTX_free(static_cast<SSL_CTX*>(mContext));
}

std::string SdkHttpsServer::Url(const std::string& path) const
{
    return "https://127.0.0.1:" + std::to_string(mPort) + path;
}

void SdkHttpsServer::SetHandler(Handler handler)
{
    // `Answer` copies the handler and counts itself under this same mutex, so each request either
    // uses the new handler or is waited for. Calling this from inside a handler would wait for
    // itself forever.
    std::unique_lock lock(mMutex);
    mHandler = std::move(handler);
    // The old handler may belong to an object about to go: no request is still in it on return.
    mAnswered.wait(lock, [this] { return mAnswering == 0; });
}

SdkHttpReply SdkHttpsServer::Answer(const SdkHttpRequest& request)
{
    // A copy is run outside the mutex, so requests can be answered in parallel. The handler must
    // not throw: on a worker thread that would end the process.
    Handler handler;
    {
        std::lock_guard lock(mMutex);
        handler = mHandler;
        ++mAnswering;
    }
    SdkHttpReply reply = handler(request);
    {
        std::lock_guard lock(mMutex);
        --mAnswering;
    }
    mAnswered.notify_all();
    return reply;
}

void SdkHttpsServer::AcceptLoop()
{
    while (!mStop)
    {
        pollfd wanted{mListen, POLLIN, 0};
        // Wakes every 20 ms without a connection, so a stop is noticed soon even when no client
        // comes.
        if (poll(&wanted, 1, 20) <= 0)
            continue;
        const int socket = accept(mListen, nullptr, nullptr);
        if (socket < 0)
            continue;
        // One thread per connection; finished ones stay in the list until the destructor joins
        // them.
        mWorkers.emplace_back([this, socket] { Serve(socket); });
    }
}

void SdkHttpsServer::Serve(int socket)
{
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(mContext));
    SSL_set_fd(ssl, socket);
    SdkHttpRequest request;
    // A failed handshake, as when the client rejects the certificate, or a request cut short gets
    // no reply and isn't counted.
    if (SSL_accept(ssl) == 1 && ReadRequest(ssl, &request))
    {
        ++mRequests;
        const SdkHttpReply reply = Answer(request);
        if (reply.mNeverAnswer)
        {
            // Holds the connection open; the wait releases the mutex, so other requests go on.
            std::unique_lock lock(mMutex);
            mStopped.wait(lock, [this] { return mStop.load(); });
        }
        else
        {
            std::string head =
                "HTTP/1.1 " + std::to_string(reply.mStatus) + " Reply\r\nConnection: close\r\n";
            for (const auto& [name, value] : reply.mHeaders)
                head += name + ": " + value + "\r\n";
            // Sent for HEAD too, where it gives the length of the body that is left out.
            if (reply.mAnnounceLength)
                head += "Content-Length: " + std::to_string(reply.mBody.size()) + "\r\n";
            head += "\r\n";
            if (WriteAll(ssl, head) && request.mMethod != "HEAD")
                WriteAll(ssl, reply.mBody);
            // Tells the client that the data ended on purpose, which matters when no length was
            // announced.
            SSL_shutdown(ssl);
        }
    }
    // `SSL_free` leaves a descriptor given by `SSL_set_fd` open, so the socket is closed
    // separately.
    SSL_free(ssl);
    close(socket);
}

} // namespace Veze::Test
