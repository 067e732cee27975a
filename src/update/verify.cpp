// Release checks: the manifest's signature through ssh-keygen (a child process with an argument
// vector, in a private folder), SHA-256 of the files over libcrypto.
#include "update/verify.hpp"

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "update/fetch.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#ifndef VORN_UPDATE_SIGNER_KEY
// Stands in when the build defines no signer of its own. signer() tests its shape at run time just
// like an environment value, so a malformed line still compiles but makes signer() return an
// error.
#define VORN_UPDATE_SIGNER_KEY "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIEV0zj77DmAkLbVvq8PXk6Jma7Wrpr6R0TrEBY7JBWq1 kessa-update"
#endif

namespace fs = std::filesystem;

namespace update {
namespace {

// 4 MiB, that is 4,194,304 bytes; a file of exactly this size is still read.
constexpr std::uintmax_t MAX_MANIFEST = 4u << 20;
constexpr std::uintmax_t MAX_SIGNATURE = 4096;
// A release holds a few hundred files besides its data; a folder of far more is no release.
constexpr std::size_t MAX_ENTRIES = 100'000;

// Two lower-case digits a byte, zero-padded: 0x0a gives "0a", not "a". verified() compares the
// result as text with Part::sha256, so case and padding must stay as they are.
std::string hex(std::span<const unsigned char> bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) out += fmt::format("{:02x}", b);
    return out;
}

// The whole content of a plain file of at most `cap` bytes. The status is taken without following
// links, so a symbolic link is refused even when its target is a regular file, as are folders and
// missing files. The size is tested before anything is read into memory.
std::expected<std::string, std::string> read_capped(const fs::path& file, std::uintmax_t cap) {
    std::error_code ec;
    auto st = fs::symlink_status(file, ec);
    if (ec || !fs::is_regular_file(st)) return std::unexpected(fmt::format("{} is no file", text::debug(file.string())));
    if (fs::file_size(file, ec) > cap || ec) return std::unexpected(fmt::format("{} is too large", text::debug(file.string())));
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // A file that cannot be opened leaves the stream failed and `bytes` empty; without this test
    // it would pass for an empty file.
    if (!in && !in.eof()) return std::unexpected(fmt::format("{} cannot be read", text::debug(file.string())));
    return bytes;
}

// Lets a unique_ptr own the OpenSSL digest context, so every early return in sha256_file() frees
// it.
struct MdFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
constexpr std::size_t MAX_SIGNER = 512;

// A file of the check folder, made anew (never through a link) and written whole.
std::expected<void, std::string> put_new(const fs::path& file, std::string_view bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return std::unexpected(fmt::format("{}: {}", file.string(), std::strerror(errno)));
    std::size_t done = 0;
    // write() may take only a part of the bytes, so the loop goes on from `done` until all are
    // written; a call interrupted by a signal is simply repeated.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Saved first, since close() may overwrite errno before the message is built.
            const int e = errno;
            ::close(fd);
            return std::unexpected(fmt::format("{}: {}", file.string(), std::strerror(e)));
        }
        done += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only at close, so this result counts as well.
    if (::close(fd) != 0) return std::unexpected(fmt::format("{}: {}", file.string(), std::strerror(errno)));
    return {};
}

// The private folder of one signature check, removed with everything in it when it goes.
struct CheckFolder {
    fs::path path;
    // On failure `path` stays empty, which check_signature() tests before it writes anything.
    // mkdtemp() replaces the X's inside `templ` itself, so the string holds the real name
    // afterwards.
    CheckFolder() {
        std::error_code ec;
        std::string templ = (fs::temp_directory_path(ec) / "kessa-update-XXXXXX").string();
        if (ec) templ = "/tmp/kessa-update-XXXXXX";
        if (::mkdtemp(templ.data())) path = templ;  // mode 0700
    }
    ~CheckFolder() {
        // With an error code remove_all() reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    CheckFolder(const CheckFolder&) = delete;
    CheckFolder& operator=(const CheckFolder&) = delete;
};

// ssh-keygen older than -Y says so in its usage text.
bool too_old(std::string_view err) {
    return err.find("unknown option") != std::string_view::npos || err.find("illegal option") != std::string_view::npos ||
           err.find("usage:") != std::string_view::npos;
}

// Every file and link below `root` must be a listed part or one of the unlisted names.
std::expected<void, std::string> nothing_else(const fs::path& root, const Manifest& m) {
    std::error_code ec;
    std::size_t seen = 0;
    // An error ends the loop through its condition and is reported after it, so a folder that
    // could only be read in part does not count as fully listed.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (++seen > MAX_ENTRIES) return std::unexpected(std::string{"too many files"});
        const std::string rel = it->path().lexically_relative(root).generic_string();
        // The game data is not covered by the manifest: its folder is neither entered nor are its
        // files counted towards MAX_ENTRIES.
        if (rel == DATA) {
            it.disable_recursion_pending();
            continue;
        }
        auto st = it->symlink_status(ec);
        // The status does not follow links, so a link to a folder is no folder here and has to be
        // listed like a file; verified() in turn refuses a listed part that is a link.
        if (fs::is_directory(st)) continue;
        if (rel == MANIFEST || rel == SIGNATURE || rel == UPDATE_TXT) continue;
        if (!m.parts.contains(rel)) return std::unexpected(fmt::format("{} is not in the manifest", text::debug(rel)));
    }
    if (ec) return std::unexpected(fmt::format("the folder cannot be read ({})", ec.message()));
    return {};
}

}  // namespace

bool is_signer_line(std::string_view line) {
    constexpr std::string_view TYPE = "ssh-ed25519 ";
    if (line.size() > MAX_SIGNER || !line.starts_with(TYPE)) return false;
    std::string_view rest = line.substr(TYPE.size());
    // The text after the key is optional: with no second space find() gives npos and substr()
    // takes all of `rest`.
    const std::string_view key = rest.substr(0, rest.find(' '));
    if (key.size() < 16) return false;
    for (char c : key)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=')) return false;
    // One line of printable text: the allowed-signers file must hold exactly this one key.
    for (char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

// The environment's signer counts only in a developer run; otherwise the built-in one is used and
// `env_ignored` records that the variable was set. An empty value in a developer run is an error,
// not a return to the built-in key.
std::expected<Signer, std::string> signer() {
    Signer s;
    const bool set = env::present("VORN_UPDATE_SIGNER");
    if (set && developer_run()) {
        s.line = std::string{text::trim(env::text("VORN_UPDATE_SIGNER").value_or(""))};
        s.from_env = true;
    } else {
        s.line = std::string{text::trim(VORN_UPDATE_SIGNER_KEY)};
        s.env_ignored = set;
    }
    if (!is_signer_line(s.line))
        return std::unexpected(fmt::format("the release signer{} is not an OpenSSH Ed25519 key line",
                                           s.from_env ? " of VORN_UPDATE_SIGNER" : ""));
    return s;
}

std::expected<void, std::string> check_signature(std::string_view manifest, std::string_view signature,
                                                 std::string_view signer_line) {
    if (!is_signer_line(text::trim(signer_line))) return std::unexpected(std::string{"the release signer is not a key line"});
    CheckFolder k;
    if (k.path.empty()) return std::unexpected(fmt::format("no private check folder: {}", std::strerror(errno)));
    const fs::path allowed = k.path / "allowed", sig = k.path / "manifest.sig", message = k.path / "manifest.txt";
    // "kessa" is the identity this key may sign for and must equal the -I argument below;
    // ssh-keygen also refuses a signature made for another namespace than the one after -n.
    if (auto w = put_new(allowed, fmt::format("kessa {}\n", text::trim(signer_line))); !w) return w;
    if (auto w = put_new(sig, signature); !w) return w;
    if (auto w = put_new(message, manifest); !w) return w;
    Ran ran = spawn({"ssh-keygen",
                     {"-Y", "verify", "-I", "kessa", "-n", "kessa-update", "-f", allowed.string(), "-s", sig.string()},
                     message},
                    1u << 16);
    if (ran.start_error != 0) return std::unexpected(std::string{NO_SSH_KEYGEN});
    if (ran.ok) return {};
    const std::string err{text::trim(text::lossy(ran.err))};
    // Looked at only after a failed run, so that an ssh-keygen without -Y is reported as a missing
    // tool and not as a wrong signature.
    if (too_old(err)) return std::unexpected(std::string{NO_SSH_KEYGEN});
    // ssh-keygen says why on standard output when its error output stays empty.
    std::string why = err.empty() ? std::string{text::trim(text::lossy(ran.out))} : err;
    if (why.empty()) why = ran.ended;
    return std::unexpected(fmt::format("the manifest's signature is wrong ({})", text::debug_cut(why, 300)));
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
        // The last read usually comes up short and ends the loop, yet its bytes still count: a
        // file of 70,000 bytes arrives as 65,536 and then 4,464. Reaching the end also sets the
        // fail bit, so only bad() below means a read error.
        if (in.gcount() > 0) EVP_DigestUpdate(ctx.get(), buf.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return std::unexpected(std::string{"read error"});
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_DigestFinal_ex(ctx.get(), md, &n);
    return hex({md, n});
}

// The manifest is parsed only after its signature holds, and from the same bytes in memory that
// were checked, so a later change of the file on disk cannot slip in between. Then each listed
// part must match, and last nothing unlisted may lie in the folder.
std::expected<Manifest, std::string> verified(const fs::path& root, std::string_view signer_line) {
    auto text = read_capped(root / MANIFEST, MAX_MANIFEST);
    if (!text) return std::unexpected(text.error());
    auto sig = read_capped(root / SIGNATURE, MAX_SIGNATURE);
    if (!sig) return std::unexpected(sig.error());
    if (auto checked = check_signature(*text, *sig, signer_line); !checked) return std::unexpected(checked.error());
    if (!text::is_utf8(*text)) return std::unexpected(std::string{"the manifest is not text"});
    auto m = parse(*text);
    if (!m) return std::unexpected(std::string{"a broken manifest"});
    if (!m->parts.contains(std::string{PROGRAM})) return std::unexpected(std::string{"the manifest lists no program"});
    for (const auto& [path, part] : m->parts) {
        const fs::path file = root / path;
        std::error_code ec;
        auto st = fs::symlink_status(file, ec);
        if (ec || !fs::is_regular_file(st)) return std::unexpected(fmt::format("{} is missing or no plain file", text::debug(path)));
        // The size comes first because it is cheap: a truncated file is refused without hashing
        // it.
        if (fs::file_size(file, ec) != part.size || ec) return std::unexpected(fmt::format("{} has the wrong size", text::debug(path)));
        auto got = sha256_file(file);
        if (!got) return std::unexpected(fmt::format("{}: {}", text::debug(path), got.error()));
        if (*got != part.sha256) return std::unexpected(fmt::format("{} does not match its SHA-256", text::debug(path)));
    }
    if (auto rest = nothing_else(root, *m); !rest) return std::unexpected(rest.error());
    return std::move(*m);
}

}  // namespace update
