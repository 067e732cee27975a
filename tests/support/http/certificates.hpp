// The test web front's certificates: a test CA and a leaf it signed for 127.0.0.1 and
// localhost, made in-process with libcrypto (EC P-256, SHA-256, valid for a year from an hour
// ago). The CA's key is never kept: nothing else can be signed with it.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace testhttp {

struct Certificates {
    std::string ca_pem;    // the CA's certificate: what a client is told to trust
    std::string cert_pem;  // the leaf's certificate, then the CA's (the chain the front serves)
    std::string key_pem;   // the leaf's private key
};

// A new CA and leaf; the error names the libcrypto call that failed.
std::expected<Certificates, std::string> make_certificates();

// Files of a written set: "<stem>-ca.pem", "<stem>-cert.pem" and "<stem>-key.pem" (the key
// readable by its owner only).
struct CertificateFiles {
    std::filesystem::path ca, cert, key;
};
CertificateFiles certificate_files(const std::filesystem::path& folder, std::string_view stem);
// Writes `c` into `folder` (made when missing); the error names the file.
std::expected<CertificateFiles, std::string> write_certificates(const Certificates& c, const std::filesystem::path& folder,
                                                                std::string_view stem);

}  // namespace testhttp
