// Whether a release folder is exactly what its signed manifest says: the manifest's Ed25519
// signature (manifest.txt.sig, 128 hexadecimal digits) checked with the release key, then
// every file's size and SHA-256. Nothing of a release folder runs or is copied before this.
#pragma once

#include "update/release.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace update {

using PublicKey = std::array<std::uint8_t, 32>;

// The release key: VORN_UPDATE_KEY (64 hexadecimal digits) or the build's key. None when the
// text is not a key.
[[nodiscard]] std::optional<PublicKey> release_key();
[[nodiscard]] std::optional<PublicKey> parse_key(std::string_view hex);

// Whether `signature_hex` is the Ed25519 signature of `message` by `key`.
bool signed_by(std::string_view message, std::string_view signature_hex, const PublicKey& key);

// Lower-case hexadecimal SHA-256 of the file; an error text when it cannot be read.
[[nodiscard]] std::expected<std::string, std::string> sha256_file(const std::filesystem::path& file);
std::string sha256_hex(std::string_view bytes);

// Checks the release folder `root` against its manifest: the signature by `key`, the program
// among the parts, every part a plain file (no link) of its size and hash, and no other file
// but the manifest, its signature, "update.txt" and the game data. Returns the manifest, or
// what is wrong (the path in it escaped for a log line).
[[nodiscard]] std::expected<Manifest, std::string> verified(const std::filesystem::path& root, const PublicKey& key);

}  // namespace update
