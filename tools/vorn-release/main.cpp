// vorn-release: makes a release signing key, and signs a release folder (writes its manifest of
// every file but the game data, and the manifest's Ed25519 signature).
//   vorn-release key KEYFILE             writes a new private key (PEM, mode 0600); prints the
//                                        public key in the form VORN_UPDATE_KEY takes
//   vorn-release public KEYFILE          prints the public key of KEYFILE
//   vorn-release sign DIR RELEASE KEYFILE
#include "update/release.hpp"
#include "update/verify.hpp"

#include "engine/base/text.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

int fail(const std::string& why) {
    std::fprintf(stderr, "vorn-release: %s\n", why.c_str());
    return 1;
}

std::string public_hex(EVP_PKEY* key) {
    unsigned char raw[32];
    std::size_t n = sizeof raw;
    EVP_PKEY_get_raw_public_key(key, raw, &n);
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += fmt::format("{:02x}", raw[i]);
    return out;
}

int make_key(const fs::path& file) {
    EVP_PKEY* raw = nullptr;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    const bool made = ctx && EVP_PKEY_keygen_init(ctx) == 1 && EVP_PKEY_keygen(ctx, &raw) == 1;
    EVP_PKEY_CTX_free(ctx);
    Key key{raw};
    if (!made) return fail("no Ed25519 key could be made");
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return fail(fmt::format("{} cannot be made (it must not exist yet)", file.string()));
    FILE* out = ::fdopen(fd, "w");
    const bool written = out && PEM_write_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (out) std::fclose(out);
    if (!written) return fail(fmt::format("{} cannot be written", file.string()));
    std::printf("%s\n", public_hex(key.get()).c_str());
    return 0;
}

std::string sign(EVP_PKEY* key, std::string_view message) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    unsigned char sig[64];
    std::size_t n = sizeof sig;
    const bool ok = ctx && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
                    EVP_DigestSign(ctx, sig, &n, reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
    EVP_MD_CTX_free(ctx);
    std::string out;
    if (!ok) return out;
    for (std::size_t i = 0; i < n; ++i) out += fmt::format("{:02x}", sig[i]);
    return out;
}

// Every file below `dir` a manifest lists, as sorted relative paths; an error for a link.
std::expected<std::vector<std::string>, std::string> parts_of(const fs::path& dir) {
    std::vector<std::string> parts;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string rel = it->path().lexically_relative(dir).generic_string();
        if (rel == update::DATA) {
            it.disable_recursion_pending();
            continue;
        }
        const auto st = it->symlink_status(ec);
        if (fs::is_directory(st) || rel == update::MANIFEST || rel == update::SIGNATURE || rel == update::UPDATE_TXT) continue;
        if (!fs::is_regular_file(st) || !update::managed(rel))
            return std::unexpected(fmt::format("{} cannot be part of a release", text::debug(rel)));
        parts.push_back(rel);
    }
    if (ec) return std::unexpected(ec.message());
    std::ranges::sort(parts);
    return parts;
}

Key read_key(const fs::path& file) {
    FILE* in = std::fopen(file.c_str(), "r");
    Key key{in ? PEM_read_PrivateKey(in, nullptr, nullptr, nullptr) : nullptr};
    if (in) std::fclose(in);
    if (key && EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) key.reset();
    return key;
}

int print_public(const fs::path& file) {
    Key key = read_key(file);
    if (!key) return fail(fmt::format("{} holds no Ed25519 key", file.string()));
    std::printf("%s\n", public_hex(key.get()).c_str());
    return 0;
}

int sign_folder(const fs::path& dir, std::string_view number, const fs::path& key_file) {
    auto release = text::parse_uint<std::uint64_t>(number);
    if (!release || *release == 0) return fail(fmt::format("{} is no release number", text::debug(number)));
    Key key = read_key(key_file);
    if (!key) return fail(fmt::format("{} holds no Ed25519 key", key_file.string()));
    auto parts = parts_of(dir);
    if (!parts) return fail(parts.error());
    std::string manifest = fmt::format("release {}\n", *release);
    for (const std::string& p : *parts) {
        auto sha = update::sha256_file(dir / p);
        if (!sha) return fail(fmt::format("{}: {}", p, sha.error()));
        manifest += fmt::format("{}\t{}\t{}\n", *sha, fs::file_size(dir / p), p);
    }
    const std::string signature = sign(key.get(), manifest);
    if (signature.empty()) return fail("the manifest could not be signed");
    fs::create_directories(dir / update::RESOURCES);
    std::ofstream(dir / update::MANIFEST, std::ios::binary | std::ios::trunc) << manifest;
    std::ofstream(dir / update::SIGNATURE, std::ios::binary | std::ios::trunc) << signature << "\n";
    if (auto pub = update::parse_key(public_hex(key.get())); !pub || !update::verified(dir, *pub))
        return fail("the signed folder does not check out");
    std::printf("vorn-release: release %llu in %s: %zu files signed\n", static_cast<unsigned long long>(*release),
                dir.c_str(), parts->size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "key") return make_key(args[1]);
    if (args.size() == 2 && args[0] == "public") return print_public(args[1]);
    if (args.size() == 4 && args[0] == "sign") return sign_folder(args[1], args[2], args[3]);
    std::fprintf(stderr, "usage: vorn-release key KEYFILE | public KEYFILE | sign DIR RELEASE KEYFILE\n");
    return 2;
}
