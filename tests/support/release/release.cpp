#include "support/release/release.hpp"

#include <openssl/evp.h>
#include <sys/stat.h>

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace support {
namespace {

std::string hex(const unsigned char* p, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += fmt::format("{:02x}", p[i]);
    return out;
}

void put(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

struct ReleaseKey::Impl {
    EVP_PKEY* key = nullptr;
};

ReleaseKey::ReleaseKey() : impl_(std::make_unique<Impl>()) {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    if (!ctx || EVP_PKEY_keygen_init(ctx) != 1 || EVP_PKEY_keygen(ctx, &impl_->key) != 1)
        throw std::runtime_error("no Ed25519 key");
    EVP_PKEY_CTX_free(ctx);
}

ReleaseKey::~ReleaseKey() { EVP_PKEY_free(impl_->key); }

std::string ReleaseKey::public_hex() const {
    unsigned char raw[32];
    std::size_t n = sizeof raw;
    EVP_PKEY_get_raw_public_key(impl_->key, raw, &n);
    return hex(raw, n);
}

std::string ReleaseKey::sign(std::string_view message) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    unsigned char sig[64];
    std::size_t n = sizeof sig;
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, impl_->key);
    EVP_DigestSign(ctx, sig, &n, reinterpret_cast<const unsigned char*>(message.data()), message.size());
    EVP_MD_CTX_free(ctx);
    return hex(sig, n);
}

std::string sha256_hex(std::string_view bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha256(), nullptr);
    return hex(md, n);
}

std::string write_release(const fs::path& root, const ReleaseSpec& spec, const ReleaseKey& key) {
    std::string manifest = fmt::format("release {}\n", spec.release);
    for (const auto& [path, bytes] : spec.files) {
        put(root / path, bytes);
        if (path.starts_with("bin/")) ::chmod((root / path).c_str(), 0755);
        manifest += fmt::format("{}\t{}\t{}\n", sha256_hex(bytes), bytes.size(), path);
    }
    put(root / "share/vorn-client/manifest.txt", manifest);
    put(root / "share/vorn-client/manifest.txt.sig", key.sign(manifest) + "\n");
    if (spec.data) put(root / "share/vorn-client/Data/readme.txt", "the game data\n");
    return manifest;
}

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace support
