// Release folders for the self-update's tests: a signing key pair of the test's own and a
// writer of a signed release folder (files, manifest, signature), so the hand-over can be
// run on real folders with a real program in them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace support {

// A fresh Ed25519 key pair.
class ReleaseKey {
public:
    ReleaseKey();
    ~ReleaseKey();
    ReleaseKey(const ReleaseKey&) = delete;
    ReleaseKey& operator=(const ReleaseKey&) = delete;

    // The public key as 64 hexadecimal digits, the form VORN_UPDATE_KEY takes.
    std::string public_hex() const;
    // The signature of `message` as 128 hexadecimal digits, the form of manifest.txt.sig.
    std::string sign(std::string_view message) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

std::string sha256_hex(std::string_view bytes);

struct ReleaseSpec {
    std::uint64_t release = 1;
    std::map<std::string, std::string> files;  // path inside the folder -> bytes
    bool data = true;                          // a game-data folder "share/vorn-client/Data"
};

// Writes the release folder `root`: the files (programs get mode 0755), a manifest listing them
// and its signature by `key`. Returns the manifest's text.
std::string write_release(const std::filesystem::path& root, const ReleaseSpec& spec, const ReleaseKey& key);

// The whole file as bytes.
std::string slurp(const std::filesystem::path& file);

}  // namespace support
