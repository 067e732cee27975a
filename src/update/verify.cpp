// Release checks over libcrypto: Ed25519 for the manifest's signature, SHA-256 for the files.
#include "update/verify.hpp"

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"

#include <openssl/evp.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#ifndef VORN_UPDATE_PUBLIC_KEY
#define VORN_UPDATE_PUBLIC_KEY "702e30f7c6dbe64cbcf95de86e34f05e8efa6540f4598adfe2632109956f3163"
#endif

namespace fs = std::filesystem;

namespace update {
namespace {

constexpr std::uintmax_t MAX_MANIFEST = 4u << 20;
constexpr std::uintmax_t MAX_SIGNATURE = 1024;
// A release holds a few hundred files besides its data; a folder of far more is no release.
constexpr std::size_t MAX_ENTRIES = 100'000;

int nibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> unhex(std::string_view hex) {
    hex = text::trim(hex);
    if (hex.size() != 2 * N) return std::nullopt;
    std::array<std::uint8_t, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        int hi = nibble(hex[2 * i]), lo = nibble(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return out;
}

std::string hex(std::span<const unsigned char> bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) out += fmt::format("{:02x}", b);
    return out;
}

std::expected<std::string, std::string> read_capped(const fs::path& file, std::uintmax_t cap) {
    std::error_code ec;
    auto st = fs::symlink_status(file, ec);
    if (ec || !fs::is_regular_file(st)) return std::unexpected(fmt::format("{} is no file", text::debug(file.string())));
    if (fs::file_size(file, ec) > cap || ec) return std::unexpected(fmt::format("{} is too large", text::debug(file.string())));
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (!in && !in.eof()) return std::unexpected(fmt::format("{} cannot be read", text::debug(file.string())));
    return bytes;
}

struct MdFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};

// Every file and link below `root` must be a listed part or one of the unlisted names.
std::expected<void, std::string> nothing_else(const fs::path& root, const Manifest& m) {
    std::error_code ec;
    std::size_t seen = 0;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (++seen > MAX_ENTRIES) return std::unexpected(std::string{"too many files"});
        const std::string rel = it->path().lexically_relative(root).generic_string();
        if (rel == DATA) {
            it.disable_recursion_pending();
            continue;
        }
        auto st = it->symlink_status(ec);
        if (fs::is_directory(st)) continue;
        if (rel == MANIFEST || rel == SIGNATURE || rel == UPDATE_TXT) continue;
        if (!m.parts.contains(rel)) return std::unexpected(fmt::format("{} is not in the manifest", text::debug(rel)));
    }
    if (ec) return std::unexpected(fmt::format("the folder cannot be read ({})", ec.message()));
    return {};
}

}  // namespace

std::optional<PublicKey> parse_key(std::string_view h) { return unhex<32>(h); }

std::optional<PublicKey> release_key() {
    if (auto k = env::text("VORN_UPDATE_KEY")) return parse_key(*k);
    return parse_key(VORN_UPDATE_PUBLIC_KEY);
}

bool signed_by(std::string_view message, std::string_view signature_hex, const PublicKey& key) {
    auto sig = unhex<64>(signature_hex);
    if (!sig) return false;
    std::unique_ptr<EVP_PKEY, KeyFree> pkey{EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size())};
    std::unique_ptr<EVP_MD_CTX, MdFree> ctx{EVP_MD_CTX_new()};
    if (!pkey || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
    return EVP_DigestVerify(ctx.get(), sig->data(), sig->size(), reinterpret_cast<const unsigned char*>(message.data()),
                            message.size()) == 1;
}

std::string sha256_hex(std::string_view bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha256(), nullptr);
    return hex({md, n});
}

std::expected<std::string, std::string> sha256_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::unexpected(std::string{std::strerror(errno)});
    std::unique_ptr<EVP_MD_CTX, MdFree> ctx{EVP_MD_CTX_new()};
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return std::unexpected(std::string{"no SHA-256"});
    std::vector<char> buf(1 << 16);
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        if (in.gcount() > 0) EVP_DigestUpdate(ctx.get(), buf.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return std::unexpected(std::string{"read error"});
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_DigestFinal_ex(ctx.get(), md, &n);
    return hex({md, n});
}

std::expected<Manifest, std::string> verified(const fs::path& root, const PublicKey& key) {
    auto text = read_capped(root / MANIFEST, MAX_MANIFEST);
    if (!text) return std::unexpected(text.error());
    auto sig = read_capped(root / SIGNATURE, MAX_SIGNATURE);
    if (!sig) return std::unexpected(sig.error());
    if (!signed_by(*text, *sig, key)) return std::unexpected(std::string{"the manifest's signature does not match the release key"});
    if (!text::is_utf8(*text)) return std::unexpected(std::string{"the manifest is not text"});
    auto m = parse(*text);
    if (!m) return std::unexpected(std::string{"a broken manifest"});
    if (!m->parts.contains(std::string{PROGRAM})) return std::unexpected(std::string{"the manifest lists no program"});
    for (const auto& [path, part] : m->parts) {
        const fs::path file = root / path;
        std::error_code ec;
        auto st = fs::symlink_status(file, ec);
        if (ec || !fs::is_regular_file(st)) return std::unexpected(fmt::format("{} is missing or no plain file", text::debug(path)));
        if (fs::file_size(file, ec) != part.size || ec) return std::unexpected(fmt::format("{} has the wrong size", text::debug(path)));
        auto got = sha256_file(file);
        if (!got) return std::unexpected(fmt::format("{}: {}", text::debug(path), got.error()));
        if (*got != part.sha256) return std::unexpected(fmt::format("{} does not match its SHA-256", text::debug(path)));
    }
    if (auto rest = nothing_else(root, *m); !rest) return std::unexpected(rest.error());
    return std::move(*m);
}

}  // namespace update
