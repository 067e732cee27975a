// Making the test CA and its leaf with libcrypto, and writing them as PEM files.
#include "support/http/certificates.hpp"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fmt/format.h>

#include <fstream>
#include <memory>
#include <system_error>

namespace testhttp {
namespace {

// Each deleter lets a unique_ptr release its libcrypto object on whichever return is taken, so the
// early error returns below need no cleanup of their own.
struct FreeKey {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct FreeCert {
    void operator()(X509* c) const { X509_free(c); }
};
struct FreeBio {
    void operator()(BIO* b) const { BIO_free(b); }
};
using Key = std::unique_ptr<EVP_PKEY, FreeKey>;
using Cert = std::unique_ptr<X509, FreeCert>;

constexpr long VALID_FROM = -3600;             // an hour back: clocks a little behind still agree
// Counted from now, like VALID_FROM, not from the start of validity: the whole span is 365 days
// and one hour.
constexpr long VALID_FOR = 365L * 24 * 3600;  // seconds

// The unexpected value converts to an expected of any value type, so functions that return a
// certificate, a string or a set of files can all return it directly.
std::unexpected<std::string> failed(std::string_view call) { return std::unexpected(fmt::format("{} failed", call)); }

// Parses `value` in OpenSSL's configuration syntax and appends the result to `cert`. The context
// carries both certificates because some values are computed from them: "hash" reads the subject's
// public key, "keyid:always" the issuer's key identifier.
bool add_ext(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext stores a copy, so the extension is freed here whether or not adding it worked.
    X509_EXTENSION_free(ext);
    return ok;
}

// A certificate of `key` named `common_name`, signed by `issuer_key` as `issuer` (itself when null).
std::expected<Cert, std::string> certificate(EVP_PKEY* key, const char* common_name, long serial, X509* issuer,
                                             EVP_PKEY* issuer_key) {
    Cert c(X509_new());
    if (!c) return failed("X509_new");
    X509* x = c.get();
    // Versions count from zero, so 2 means X.509 v3, the version that may carry extensions. The
    // public key has to be set before the extensions, because the subject key identifier is a hash
    // of it.
    if (X509_set_version(x, 2) != 1 || ASN1_INTEGER_set(X509_get_serialNumber(x), serial) != 1 ||
        !X509_gmtime_adj(X509_getm_notBefore(x), VALID_FROM) || !X509_gmtime_adj(X509_getm_notAfter(x), VALID_FOR) ||
        X509_set_pubkey(x, key) != 1)
        return failed("setting the certificate's fields");
    // This pointer belongs to the certificate: entries added through it change the certificate
    // directly, and it must not be freed.
    X509_NAME* name = X509_get_subject_name(x);
    if (X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("vorn tests"), -1, -1, 0) != 1 ||
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0) != 1)
        return failed("X509_NAME_add_entry_by_txt");
    // A self-signed certificate copies its own subject here, so the subject's entries must be
    // complete by now.
    if (X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name) != 1) return failed("X509_set_issuer_name");
    X509* signer = issuer ? issuer : x;
    const bool ca = issuer == nullptr;
    // The chain stops at the first extension that fails. `pathlen:0` lets the CA sign leaves but
    // no further CA. The leaf's alternative names are what a client compares with the host it
    // dialled, so an address missing there would fail verification.
    const bool exts =
        add_ext(x, signer, NID_basic_constraints, ca ? "critical,CA:TRUE,pathlen:0" : "critical,CA:FALSE") &&
        add_ext(x, signer, NID_key_usage, ca ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature") &&
        add_ext(x, signer, NID_subject_key_identifier, "hash") &&
        (ca || (add_ext(x, signer, NID_authority_key_identifier, "keyid:always") &&
                add_ext(x, signer, NID_ext_key_usage, "serverAuth") &&
                add_ext(x, signer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1")));
    if (!exts) return failed("X509V3_EXT_conf_nid");
    // Signing comes last because the signature covers the fields and extensions; a later change
    // would invalidate it. The call returns the signature's size, hence the test for zero or less.
    if (X509_sign(x, issuer_key, EVP_sha256()) <= 0) return failed("X509_sign");
    return c;
}

// `write` gets a memory BIO and tells whether it succeeded. The text is copied out because the
// buffer belongs to the BIO, which is freed on return.
template <class Write>
std::expected<std::string, std::string> pem(Write write) {
    std::unique_ptr<BIO, FreeBio> bio(BIO_new(BIO_s_mem()));
    if (!bio || !write(bio.get())) return failed("PEM_write_bio");
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, std::size_t(n));
}

std::expected<void, std::string> put(const std::filesystem::path& path, const std::string& text, bool secret) {
    std::error_code ec;
    // Removing an old file first makes the stream create a new one, instead of truncating a file
    // that keeps its earlier permissions.
    std::filesystem::remove(path, ec);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        // The permissions are narrowed while the file is still empty, so the key's text is never
        // in it under wider ones.
        if (secret)
            std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
        out << text;
        // Flushing here brings a write error to light; the stream's destructor would swallow it.
        if (!out.flush() || ec) return std::unexpected(fmt::format("cannot write {}", path.string()));
    }
    return {};
}

}  // namespace

std::expected<Certificates, std::string> make_certificates() {
    Key ca_key(EVP_EC_gen("P-256"));
    Key leaf_key(EVP_EC_gen("P-256"));
    if (!ca_key || !leaf_key) return failed("EVP_EC_gen");
    // The CA passes its own key as both subject and signing key, with no issuer. The leaf has
    // another serial, since two certificates of one issuer must not share one.
    auto ca = certificate(ca_key.get(), "vorn test CA", 1, nullptr, ca_key.get());
    if (!ca) return std::unexpected(ca.error());
    auto leaf = certificate(leaf_key.get(), "localhost", 2, ca->get(), ca_key.get());
    if (!leaf) return std::unexpected(leaf.error());
    Certificates out;
    auto ca_pem = pem([&](BIO* b) { return PEM_write_bio_X509(b, ca->get()) == 1; });
    auto leaf_pem = pem([&](BIO* b) { return PEM_write_bio_X509(b, leaf->get()) == 1; });
    // No cipher is given, so the key is written unencrypted and can be read back without a
    // passphrase.
    auto key_pem = pem([&](BIO* b) { return PEM_write_bio_PrivateKey(b, leaf_key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1; });
    if (!ca_pem || !leaf_pem || !key_pem) return failed("PEM_write_bio");
    out.ca_pem = std::move(*ca_pem);
    // The leaf must come first: TLS expects that order in a chain, and a reader that takes a
    // single certificate from this text gets the leaf.
    out.cert_pem = *leaf_pem + out.ca_pem;
    out.key_pem = std::move(*key_pem);
    return out;
}

// Only builds the names and touches no disk, so the paths of a set written earlier can be worked
// out again.
CertificateFiles certificate_files(const std::filesystem::path& folder, std::string_view stem) {
    return {folder / fmt::format("{}-ca.pem", stem), folder / fmt::format("{}-cert.pem", stem),
            folder / fmt::format("{}-key.pem", stem)};
}

std::expected<CertificateFiles, std::string> write_certificates(const Certificates& c, const std::filesystem::path& folder,
                                                                std::string_view stem) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return std::unexpected(fmt::format("cannot make the folder {}: {}", folder.string(), ec.message()));
    const CertificateFiles files = certificate_files(folder, stem);
    // Stops at the first file that fails; the ones written before it stay in the folder.
    for (auto [path, text, secret] : {std::tuple{&files.ca, &c.ca_pem, false}, std::tuple{&files.cert, &c.cert_pem, false},
                                      std::tuple{&files.key, &c.key_pem, true}})
        if (auto done = put(*path, *text, secret); !done) return std::unexpected(done.error());
    return files;
}

}  // namespace testhttp
