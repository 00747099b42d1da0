// SPDX-License-Identifier: GPL-3.0-or-later
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "server/tests/support/server_fixture.h"

namespace velmora::server::testing {
namespace {

namespace fs = std::filesystem;

// Checks the server's HTTPS side with a certificate made for each test. The Tls fixture writes a
// new key and a matching self-signed certificate into a temporary folder, and the tests name these
// files on the command line of a real server process. They then connect with an HTTPS client or a
// bare OpenSSL handshake, or expect the server to exit. The deleter types let unique_ptr release
// OpenSSL objects and files even when an ASSERT macro returns early.
struct FreeKey {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct FreeCertificate {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
// unique_ptr does not call its deleter for null, so a failed fopen never reaches fclose.
struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

using Key = std::unique_ptr<EVP_PKEY, FreeKey>;

// An elliptic curve key means ECDSA signatures, which is why the suites tried below are all
// ECDHE-ECDSA ones.
Key newKey() {
    return Key(EVP_EC_gen("P-256"));
}

void writePem(const std::string& path, auto write) {
    std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "w"));
    ASSERT_TRUE(file);
    ASSERT_EQ(write(file.get()), 1);
}

/// A self-signed certificate for 127.0.0.1, valid for an hour, as a client would pin it.
void writeCertificate(const std::string& path, EVP_PKEY* key) {
    std::unique_ptr<X509, FreeCertificate> certificate(X509_new());
    X509* cert = certificate.get();
    // The field counts from zero, so 2 stands for X.509 version 3, which extensions need.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Starting a minute in the past makes the certificate valid at once.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    // A client that connects to an IP address looks for it among the alternative names, and
    // CA:TRUE lets the certificate act as its own root when the client loads it as CA file.
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        ASSERT_TRUE(extension);
        // X509_add_ext stores a copy, so the extension is still ours to free.
        X509_add_ext(cert, extension, -1);
        X509_EXTENSION_free(extension);
    }
    // The signature covers every field set above, so signing comes last. It gives the signature's
    // length, hence the test for more than 0.
    ASSERT_GT(X509_sign(cert, key, EVP_sha256()), 0);
    writePem(path, [&](std::FILE* file) { return PEM_write_X509(file, cert); });
}

void writeKey(const std::string& path, EVP_PKEY* key) {
    writePem(path, [&](std::FILE* file) {
        // Without a cipher the key is written unencrypted, so no passphrase is needed to load it.
        return PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr);
    });
}

struct FreeContext {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
struct FreeSsl {
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};

/// Whether a TLS 1.2 handshake offering only these suites succeeds.
bool tls12HandshakeWith(int port, const char* suites) {
    std::unique_ptr<SSL_CTX, FreeContext> context(SSL_CTX_new(TLS_client_method()));
    // The cipher list governs TLS 1.2 and older only; with TLS 1.3 allowed, a handshake could
    // succeed on suites that are not in it.
    SSL_CTX_set_max_proto_version(context.get(), TLS1_2_VERSION);
    if (SSL_CTX_set_cipher_list(context.get(), suites) != 1) {
        // Returning false alone would look like a refusal by the server, so a suite missing on the
        // client side is recorded as a failure.
        ADD_FAILURE() << "this OpenSSL lacks " << suites;
        return false;
    }
    const int fd = connectedSocket(port);
    std::unique_ptr<SSL, FreeSsl> ssl(SSL_new(context.get()));
    SSL_set_fd(ssl.get(), fd);
    const bool connected = SSL_connect(ssl.get()) == 1;
    ssl.reset();
    // SSL_free does not close a descriptor given through SSL_set_fd.
    close(fd);
    return connected;
}

class Tls : public ::testing::Test {
protected:
    void SetUp() override {
        const auto key = newKey();
        writeCertificate(certificate, key.get());
        writeKey(keyFile, key.get());
    }
    void TearDown() override { fs::remove_all(folder); }

    // The two paths below are built from the folder, so it must stay declared before them.
    std::string folder = ServerProcess::temporaryFolder();
    std::string certificate = folder + "/cert.pem";
    std::string keyFile = folder + "/key.pem";
};

TEST_F(Tls, ServesTheApiOverHttpsOnly) {
    ServerProcess server({}, {"--tls-cert", certificate, "--tls-key", keyFile});
    httplib::SSLClient https("127.0.0.1", server.port());
    https.set_ca_cert_path(certificate.c_str());
    https.enable_server_certificate_verification(true);
    // Password hashing is slow on purpose.
    https.set_read_timeout(60, 0);
    const auto registered = https.Post(
        "/api/v1/auth/register",
        R"({"email":"ann@example.com","password":"correct horse battery"})", "application/json");
    ASSERT_TRUE(registered) << httplib::to_string(registered.error());
    ASSERT_EQ(registered->status, 200) << registered->body;
    const auto token = parseJson(registered->body)["token"].get<std::string>();
    const auto me = https.Get("/api/v1/me", {{"Authorization", "Bearer " + token}});
    ASSERT_TRUE(me);
    EXPECT_EQ(parseJson(me->body)["email"], "ann@example.com");

    httplib::Client plain("127.0.0.1", server.port());
    // A plain request to the TLS port may get no answer, so the wait is kept short.
    plain.set_read_timeout(2, 0);
    const auto refused = plain.Get("/api/v1/me");
    EXPECT_TRUE(!refused || refused->status != 200);
    EXPECT_EQ(server.stop(), 0);
}

TEST_F(Tls, Tls12OffersOnlyForwardSecretAeadSuites) {
    ServerProcess server({}, {"--tls-cert", certificate, "--tls-key", keyFile});
    for (const char* accepted : {"ECDHE-ECDSA-AES128-GCM-SHA256", "ECDHE-ECDSA-AES256-GCM-SHA384",
                                 "ECDHE-ECDSA-CHACHA20-POLY1305"}) {
        EXPECT_TRUE(tls12HandshakeWith(server.port(), accepted)) << accepted;
    }
    // The first two are CBC suites. The third is forward secret and AEAD as well, so the server's
    // choice is narrower than those two properties. All fit the certificate's key type, which
    // therefore cannot be the cause of a refusal.
    for (const char* refused :
         {"ECDHE-ECDSA-AES128-SHA", "ECDHE-ECDSA-AES256-SHA384", "ECDHE-ECDSA-AES128-CCM"}) {
        EXPECT_FALSE(tls12HandshakeWith(server.port(), refused)) << refused;
    }
}

TEST_F(Tls, UnusableFilesStopTheStart) {
    const auto otherKey = folder + "/other.pem";
    writeKey(otherKey, newKey().get());
    const auto database = folder + "/server.db";
    // The cases are a key from another pair, a missing certificate, a missing key, and the two
    // files swapped.
    for (const auto& [cert, key] :
         {std::pair{certificate, otherKey}, std::pair{folder + "/missing.pem", keyFile},
          std::pair{certificate, folder + "/missing.pem"}, std::pair{keyFile, certificate}}) {
        const auto [status, output] = ServerProcess::runToExit(
            {"--port", "0", "--db", database, "--tls-cert", cert, "--tls-key", key});
        // Status 1 tells a refusal from a server that kept running, which runToExit would kill and
        // report as -1. The empty output shows that no port was announced.
        EXPECT_EQ(status, 1) << cert << " " << key;
        EXPECT_EQ(output, "");
    }
}

}  // namespace
}  // namespace velmora::server::testing
