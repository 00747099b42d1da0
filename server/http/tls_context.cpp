/*
 * Sets up an OpenSSL context step by step: protocol floor, options, certificate chain, private
 * key, then the check that key and certificate match. The first failing step ends the work and
 * returns a message with OpenSSL's own reason in brackets; the caller must treat empty text as
 * success.
 */
#include "server/http/tls_context.h"

#include <openssl/err.h>

namespace velmora::server {
namespace {

std::string failure(const std::string& what) {
    char detail[256] = {};
    ERR_error_string_n(ERR_get_error(), detail, sizeof detail);
    // ERR_get_error took just the oldest entry; the rest are dropped so that a later failure on
    // this thread doesn't report a stale reason.
    ERR_clear_error();
    return what + " (" + detail + ")";
}

}  // namespace

std::string configureTlsContext(SSL_CTX& context, const TlsFiles& files) {
    if (SSL_CTX_set_min_proto_version(&context, TLS1_2_VERSION) != 1) {
        return failure("cannot set the lowest TLS version");
    }
    SSL_CTX_set_options(&context, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION |
                                      SSL_OP_CIPHER_SERVER_PREFERENCE);
    // The chain file, so that certificates from an intermediate authority are sent along.
    if (SSL_CTX_use_certificate_chain_file(&context, files.certificatePath.c_str()) != 1) {
        return failure("cannot read the TLS certificate " + files.certificatePath);
    }
    if (SSL_CTX_use_PrivateKey_file(&context, files.keyPath.c_str(), SSL_FILETYPE_PEM) != 1) {
        return failure("cannot read the TLS key " + files.keyPath);
    }
    if (SSL_CTX_check_private_key(&context) != 1) {
        return failure("the TLS key does not belong to the certificate");
    }
    return {};
}

}  // namespace velmora::server
