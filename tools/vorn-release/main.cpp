// vorn-release: makes a release signing key, signs a release folder (writes its manifest of
// every file but the game data, and the manifest's SSH signature) and publishes it as the
// release server lays it out (manifest, signature, gzip parts by hash). ssh-keygen makes the
// key and the signatures, with the identity "kessa" and the namespace "kessa-update".
//   vorn-release key KEYFILE             writes a new private key (mode 0600) and KEYFILE.pub;
//                                        prints the public key line VORN_UPDATE_SIGNER takes
//   vorn-release public KEYFILE          prints the public key line of KEYFILE
//   vorn-release sign DIR RELEASE KEYFILE [BUILD]
//   vorn-release publish DIR BASE        writes BASE/linux-<processor>/ for the signed DIR
#include "update/fetch.hpp"
#include "update/job.hpp"
#include "update/release.hpp"
#include "update/verify.hpp"

#include "engine/base/text.hpp"

#include <zlib.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Turns one of four commands into calls of ssh-keygen and the update library, and returns an exit
// status through fail or a plain 0. Signing comes before publishing: sign_folder lists and hashes
// the folder, writes the manifest and its signature, and checks the result, then publish reads
// that manifest to know which files to pack. public_line supplies the public key to the key
// commands and to the check after signing. Errors travel up as std::expected values and are
// printed once, by the command that gives up.
int fail(const std::string& why) {
    std::fprintf(stderr, "vorn-release: %s\n", why.c_str());
    return 1;
}

std::expected<std::string, std::string> public_line(const fs::path& key) {
    // ssh-keygen -y works the public key out from the private key file, so the .pub file is not
    // needed. Its output ends in a newline, which the trim below removes.
    auto line = update::run({"ssh-keygen", {"-y", "-f", key.string()}});
    if (!line) return std::unexpected(fmt::format("{} holds no key: {}", key.string(), line.error()));
    return std::string{text::trim(*line)};
}

int make_key(const fs::path& file) {
    std::error_code ec;
    // symlink_status does not follow links, so even a link that points nowhere counts as existing.
    // The .pub name is checked as well because ssh-keygen writes both files.
    if (fs::exists(fs::symlink_status(file, ec)) || fs::exists(fs::symlink_status(file.string() + ".pub", ec)))
        return fail(fmt::format("{} exists: a key is never overwritten", file.string()));
    auto made = update::run({"ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-C", "kessa-update", "-f", file.string()}});
    if (!made) return fail(fmt::format("no key could be made: {}", made.error()));
    // The line is read back from the new private key, not from the .pub file, so a key that cannot
    // be used shows up at once.
    auto line = public_line(file);
    if (!line) return fail(line.error());
    std::printf("%s\n", line->c_str());
    return 0;
}

int print_public(const fs::path& file) {
    auto line = public_line(file);
    if (!line) return fail(line.error());
    std::printf("%s\n", line->c_str());
    return 0;
}

// Every file below `dir` a manifest lists, as sorted relative paths; an error for a link.
std::expected<std::vector<std::string>, std::string> parts_of(const fs::path& dir) {
    std::vector<std::string> parts;
    std::error_code ec;
    // A failure while walking sets ec and ends the loop. The check after the loop then returns an
    // error instead of a list that is too short.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string rel = it->path().lexically_relative(dir).generic_string();
        if (rel == update::DATA) {
            // Skipping the entry alone would still list what lies below it. This call keeps the
            // iterator from going into the game data and must come before the step to the next
            // entry.
            it.disable_recursion_pending();
            continue;
        }
        // The status is that of the entry itself, so a link is neither a directory nor a regular
        // file and is refused below.
        const auto st = it->symlink_status(ec);
        // Directories are not listed themselves, though the walk goes into them. The manifest
        // cannot list its own hash, and the signature is made only after it, so both are left out
        // by name.
        if (fs::is_directory(st) || rel == update::MANIFEST || rel == update::SIGNATURE || rel == update::UPDATE_TXT) continue;
        if (!fs::is_regular_file(st) || !update::managed(rel))
            return std::unexpected(fmt::format("{} cannot be part of a release", text::debug(rel)));
        parts.push_back(rel);
    }
    if (ec) return std::unexpected(ec.message());
    // The order of a directory walk is unspecified. Sorting gives the same files the same manifest
    // whatever the file system.
    std::ranges::sort(parts);
    return parts;
}

// The numbers, the key and the list of parts are checked before the folder is touched, so a
// mistake in these leaves an earlier manifest and signature in place.
int sign_folder(const fs::path& dir, std::string_view number, const fs::path& key_file, std::optional<std::string_view> build) {
    auto release = text::parse_uint<std::uint64_t>(number);
    if (!release || *release == 0) return fail(fmt::format("{} is no release number", text::debug(number)));
    std::optional<std::uint64_t> build_number;
    // The assignment inside the condition is meant: build_number is filled when a build was given,
    // and an unreadable one ends the command. Without a build it stays empty and no build line is
    // written.
    if (build && !(build_number = text::parse_uint<std::uint64_t>(*build))) return fail(fmt::format("{} is no build number", text::debug(*build)));
    auto signer = public_line(key_file);
    if (!signer) return fail(signer.error());
    auto parts = parts_of(dir);
    if (!parts) return fail(parts.error());
    // Release 7 with build 42 starts as "release 7", then "build 42" on the next line. One line
    // for each part follows: hash, size in bytes and path, parted by tabs.
    std::string manifest = fmt::format("release {}\n", *release);
    if (build_number) manifest += fmt::format("build {}\n", *build_number);
    for (const std::string& p : *parts) {
        auto sha = update::sha256_file(dir / p);
        if (!sha) return fail(fmt::format("{}: {}", p, sha.error()));
        manifest += fmt::format("{}\t{}\t{}\n", *sha, fs::file_size(dir / p), p);
    }
    fs::create_directories(dir / update::RESOURCES);
    std::error_code ec;
    // The old signature goes before the new manifest is written, so a failed signing cannot leave
    // it beside a manifest it does not belong to. On a first signing there is none, which is no
    // error.
    fs::remove(dir / update::SIGNATURE, ec);
    // The stream is a temporary that closes at the end of this statement. The manifest is
    // therefore written out before ssh-keygen opens it.
    std::ofstream(dir / update::MANIFEST, std::ios::binary | std::ios::trunc) << manifest;
    auto signed_it = update::run({"ssh-keygen", {"-Y", "sign", "-f", key_file.string(), "-n", "kessa-update",
                                                 (dir / update::MANIFEST).string()}});
    if (!signed_it) return fail(fmt::format("the manifest could not be signed: {}", signed_it.error()));
    // Reads the finished folder back through the update library's own check, with the public key
    // of the key that has just signed.
    if (auto m = update::verified(dir, *signer); !m) return fail(fmt::format("the signed folder does not check out: {}", m.error()));
    std::printf("vorn-release: release %llu in %s: %zu files signed\n", static_cast<unsigned long long>(*release),
                dir.c_str(), parts->size());
    return 0;
}

bool gzip_file(const fs::path& from, const fs::path& to) {
    std::ifstream in(from, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    gzFile out = gzopen(to.c_str(), "wb6");
    if (!out) return false;
    // gzwrite returns the number of bytes it took and 0 on an error. An empty file has nothing to
    // write and counts as done.
    const bool ok = bytes.empty() || gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size())) == static_cast<int>(bytes.size());
    // gzclose stands first so that it runs even after a failed write. It writes out the remaining
    // data and frees the handle, and its own failure counts as well.
    return gzclose(out) == Z_OK && ok;
}

int publish(const fs::path& dir, const fs::path& base) {
    std::ifstream in(dir / update::MANIFEST, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    auto m = update::parse(text);
    if (!m) return fail(fmt::format("{} holds no manifest", dir.string()));
    const fs::path out = update::root_of(base.string());
    std::error_code ec;
    fs::create_directories(out / "files", ec);
    if (ec) return fail(fmt::format("{}: {}", out.string(), ec.message()));
    fs::copy_file(dir / update::MANIFEST, out / "manifest.txt", fs::copy_options::overwrite_existing, ec);
    // Copied only if the manifest was, so ec still holds the first error when it is checked below.
    if (!ec) fs::copy_file(dir / update::SIGNATURE, out / "manifest.txt.sig", fs::copy_options::overwrite_existing, ec);
    if (ec) return fail(fmt::format("the manifest or its signature: {}", ec.message()));
    // Packed files are named by the hash of their unpacked content, so two paths with equal
    // content share one file in the output.
    for (const auto& [path, part] : m->parts)
        if (!gzip_file(dir / path, out / "files" / (part.sha256 + ".gz"))) return fail(fmt::format("{} could not be packed", path));
    std::printf("vorn-release: release %llu published in %s\n", static_cast<unsigned long long>(m->release), out.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The program name is dropped, so args[0] is the command. Each command needs its exact number
    // of arguments, and every other call falls through to the usage text and status 2.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "key") return make_key(args[1]);
    if (args.size() == 2 && args[0] == "public") return print_public(args[1]);
    if ((args.size() == 4 || args.size() == 5) && args[0] == "sign")
        return sign_folder(args[1], args[2], args[3], args.size() == 5 ? std::optional<std::string_view>{args[4]} : std::nullopt);
    if (args.size() == 3 && args[0] == "publish") return publish(args[1], args[2]);
    std::fprintf(stderr, "usage: vorn-release key KEYFILE | public KEYFILE | sign DIR RELEASE KEYFILE [BUILD] | publish DIR BASE\n");
    return 2;
}
