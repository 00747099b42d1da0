// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <openssl/ssl.h>

#include <string>

namespace velmora::server {

struct TlsFiles {
    std::string certificatePath;  // PEM, the server certificate first, then its chain
    std::string keyPath;          // PEM private key
};

/// Loads the certificate chain and key into the context and allows TLS 1.2 and later only, with
/// forward-secret AEAD suites in TLS 1.2.
/// Gives an error message for the user, or empty text when the context is ready.
std::string configureTlsContext(SSL_CTX& context, const TlsFiles& files);

}  // namespace velmora::server
