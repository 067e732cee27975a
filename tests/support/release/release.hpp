// Release folders for the self-update's tests: a signing key pair of the test's own (made by
// ssh-keygen, signing with `ssh-keygen -Y sign` as the release pipeline does), a writer of a
// signed release folder (files, manifest, signature) and of the release server's folder
// (manifest, signature, gzip parts by hash), so the hand-over and the update job run on real
// folders with a real program in them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace support {

// A fresh Ed25519 key pair in a folder of its own (removed with it).
class ReleaseKey {
public:
    ReleaseKey();
    ~ReleaseKey();
    ReleaseKey(const ReleaseKey&) = delete;
    ReleaseKey& operator=(const ReleaseKey&) = delete;

    // The OpenSSH public key line, the form VORN_UPDATE_SIGNER takes.
    std::string public_line() const;
    // The armoured SSH signature of `message` (identity "kessa", namespace `space`), the form
    // of manifest.txt.sig.
    std::string sign(std::string_view message, std::string_view space = "kessa-update") const;

private:
    std::filesystem::path dir_;
};

std::string sha256_hex(std::string_view bytes);

struct ReleaseSpec {
    std::uint64_t release = 1;
    std::map<std::string, std::string> files;  // path inside the folder -> bytes
    bool data = true;                          // a game-data folder "share/vorn-client/Data"
};

// The manifest of `spec` ("release N", "build N" when given, a line per file), as the release
// tool writes it.
std::string manifest_of(const ReleaseSpec& spec, std::optional<std::uint64_t> build = std::nullopt);

// Writes the release folder `root`: the files (programs get mode 0755), a manifest listing them
// and its signature by `key`. Returns the manifest's text.
std::string write_release(const std::filesystem::path& root, const ReleaseSpec& spec, const ReleaseKey& key);

// The gzip form of `bytes`.
std::string gzip(std::string_view bytes);

// Writes the release server's folder for `spec` under `folder` (the "linux-<arch>" folder):
// manifest.txt, manifest.txt.sig and files/<sha256>.gz for every file. Returns the manifest.
std::string publish_release(const std::filesystem::path& folder, const ReleaseSpec& spec, const ReleaseKey& key,
                            std::optional<std::uint64_t> build = std::nullopt);

// The whole file as bytes.
std::string slurp(const std::filesystem::path& file);

}  // namespace support
