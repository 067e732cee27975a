// Whether a release folder is exactly what its signed manifest says: the manifest's SSH
// signature (manifest.txt.sig, made by `ssh-keygen -Y sign` with the identity "kessa" and the
// namespace "kessa-update") checked by `ssh-keygen -Y verify` against the release signer, then
// every file's size and SHA-256. Nothing of a release folder runs or is copied before this.
#pragma once

#include "update/release.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace update {

// The error of a system whose ssh-keygen cannot check signatures (none, or one before -Y).
inline constexpr std::string_view NO_SSH_KEYGEN = "this system can't check the update's signature (no ssh-keygen -Y)";

// The release signer: an OpenSSH public key line ("ssh-ed25519 BASE64 [comment]").
struct Signer {
    std::string line;
    bool from_env = false;     // VORN_UPDATE_SIGNER in a developer run
    bool env_ignored = false;  // VORN_UPDATE_SIGNER set outside a developer run
};

// VORN_UPDATE_SIGNER in a developer run, else the build's signer; an error when the chosen
// text is not one line of an Ed25519 public key.
[[nodiscard]] std::expected<Signer, std::string> signer();
bool is_signer_line(std::string_view line);

// Checks that `signature` (an armoured SSH signature) signs `manifest` by `signer_line`:
// ssh-keygen runs with an argument vector on files of a private folder (mkdtemp, mode 0700),
// removed afterwards. NO_SSH_KEYGEN when ssh-keygen cannot check; "the manifest's signature is
// wrong (WHY)" when it says no.
[[nodiscard]] std::expected<void, std::string> check_signature(std::string_view manifest, std::string_view signature,
                                                              std::string_view signer_line);

// Lower-case hexadecimal SHA-256 of the file; an error text when it cannot be read.
[[nodiscard]] std::expected<std::string, std::string> sha256_file(const std::filesystem::path& file);
std::string sha256_hex(std::string_view bytes);

// Checks the release folder `root` against its manifest: the signature by `signer_line`, the program
// among the parts, every part a plain file (no link) of its size and hash, and no other file
// but the manifest, its signature, "update.txt" and the game data. Returns the manifest, or
// what is wrong (the path in it escaped for a log line).
[[nodiscard]] std::expected<Manifest, std::string> verified(const std::filesystem::path& root, std::string_view signer_line);

}  // namespace update
