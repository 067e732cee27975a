/*
 * Makes signed release trees in real folders, leaving hashes to OpenSSL, compression to zlib, and
 * keys and signatures to the ssh-keygen program. Both writers take one manifest text, store it and
 * sign that same string, so file and signature agree byte for byte. The key pair lives in its
 * ReleaseKey's folder, so signing needs that object alive.
 */
#include "support/release/release.hpp"

#include <openssl/evp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <fmt/format.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace support {
namespace {

std::string hex(const unsigned char* p, std::size_t n) {
    // Two digits per byte keep leading zeros: 10 becomes "0a".
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += fmt::format("{:02x}", p[i]);
    return out;
}

void put(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs ssh-keygen with `args` (no shell), quietly; whether it succeeded.
bool keygen(std::vector<std::string> args) {
    args.insert(args.begin(), "ssh-keygen");
    std::vector<char*> argv;
    // These pointers reach into the strings of args, so args must stay unchanged from here until
    // the exec.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::FILE* null = std::freopen("/dev/null", "w", stdout);
        (void)null;
        std::FILE* null_in = std::freopen("/dev/null", "r", stdin);
        (void)null_in;
        // Its "Signing file ..." chatter; the failure shows as the exit status.
        std::FILE* null_err = std::freopen("/dev/null", "w", stderr);
        (void)null_err;
        ::execvp("ssh-keygen", argv.data());
        ::_exit(127);
    }
    int st = 0;
    while (::waitpid(pid, &st, 0) < 0) {}
    // A child killed by a signal counts as failure, as does the 127 of a failed exec.
    return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

}  // namespace

ReleaseKey::ReleaseKey() {
    static std::atomic<unsigned> n{0};
    // The random number separates test programs running at once, the counter separates keys within
    // one process.
    dir_ = fs::temp_directory_path() / fmt::format("vorn-key-{}-{}", std::random_device{}(), n++);
    fs::create_directories(dir_);
    if (!keygen({"-q", "-t", "ed25519", "-N", "", "-C", "kessa-update", "-f", (dir_ / "key").string()}))
        throw std::runtime_error("ssh-keygen made no key");
}

ReleaseKey::~ReleaseKey() {
    // With an error code given, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::string ReleaseKey::public_line() const {
    std::string line = slurp(dir_ / "key.pub");
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

std::string ReleaseKey::sign(std::string_view message, std::string_view space) const {
    // A new name per call means no earlier .sig is in the way, which ssh-keygen would ask about
    // before overwriting.
    static std::atomic<unsigned> n{0};
    const fs::path file = dir_ / fmt::format("message-{}", n++);
    put(file, message);
    if (!keygen({"-Y", "sign", "-f", (dir_ / "key").string(), "-n", std::string(space), file.string()}))
        throw std::runtime_error("ssh-keygen signed nothing");
    // ssh-keygen leaves the signature beside the message; it is read before both are removed.
    std::string sig = slurp(file.string() + ".sig");
    std::error_code ec;
    fs::remove(file, ec);
    fs::remove(file.string() + ".sig", ec);
    return sig;
}

std::string sha256_hex(std::string_view bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha256(), nullptr);
    return hex(md, n);
}

std::string manifest_of(const ReleaseSpec& spec, std::optional<std::uint64_t> build) {
    std::string manifest = fmt::format("release {}\n", spec.release);
    if (build) manifest += fmt::format("build {}\n", *build);
    // The map yields paths in sorted order, so equal specs give equal text. A file "bin/a" holding
    // "abc" gives its 64-digit hash, 3 and bin/a, parted by tabs.
    for (const auto& [path, bytes] : spec.files) manifest += fmt::format("{}\t{}\t{}\n", sha256_hex(bytes), bytes.size(), path);
    return manifest;
}

std::string write_release(const fs::path& root, const ReleaseSpec& spec, const ReleaseKey& key) {
    const std::string manifest = manifest_of(spec, std::nullopt);
    for (const auto& [path, bytes] : spec.files) {
        put(root / path, bytes);
        if (path.starts_with("bin/")) ::chmod((root / path).c_str(), 0755);
    }
    put(root / "share/vorn-client/manifest.txt", manifest);
    put(root / "share/vorn-client/manifest.txt.sig", key.sign(manifest));
    // Written after the manifest was made from spec.files, so this file is not listed there.
    if (spec.data) put(root / "share/vorn-client/Data/readme.txt", "the game data\n");
    return manifest;
}

std::string gzip(std::string_view bytes) {
    z_stream z{};
    // Window bits of 15 plus 16 ask zlib for a gzip wrapper instead of its own.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The bound depends on the settings above, so it follows the init; with this room a single
    // Z_FINISH call can complete.
    std::string out(deflateBound(&z, bytes.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string publish_release(const fs::path& folder, const ReleaseSpec& spec, const ReleaseKey& key,
                            std::optional<std::uint64_t> build) {
    const std::string manifest = manifest_of(spec, build);
    put(folder / "manifest.txt", manifest);
    put(folder / "manifest.txt.sig", key.sign(manifest));
    // The name is the hash of the unpacked bytes, as in the manifest, so paths with equal content
    // share one part.
    for (const auto& [path, bytes] : spec.files) put(folder / "files" / (sha256_hex(bytes) + ".gz"), gzip(bytes));
    return manifest;
}

std::string slurp(const fs::path& file) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace support
