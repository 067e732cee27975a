// The data every piece of the self-update shares: the version text of the web front, the
// release manifest, the release folders of the Linux install layout and the small functions
// that find and judge them. Plain functions, no engine state; failures come back as values.
//
// A release folder R is an install prefix of its own: R/bin/vorn-client (the program),
// R/share/vorn-client (its resources: manifest.txt, manifest.txt.sig, update.txt, the game
// data "Data"). Paths in a manifest are relative to R.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace update {

// [SECTION] Version text

// This client's key in the version text.
inline constexpr std::string_view PLATFORM = "linux";

// The value of the first line "KEY<TAB>NUMBER" (trimmed) whose number parses; none otherwise.
[[nodiscard]] std::optional<std::uint64_t> newest(std::string_view key, std::string_view text);

// [SECTION] Release manifest

struct Part {
    std::string sha256;  // 64 lower-case hexadecimal digits of the uncompressed content
    std::uint64_t size = 0;
    bool operator==(const Part&) const = default;
};

struct Manifest {
    std::uint64_t release = 0;
    std::optional<std::uint64_t> build;
    std::map<std::string, Part> parts;  // path inside the release folder -> part
};

// The manifest in `text`; none when its first line is not "release NUMBER".
[[nodiscard]] std::optional<Manifest> parse(std::string_view text);

// [SECTION] Release folders

// Inside a release folder.
inline constexpr std::string_view PROGRAM = "bin/vorn-client";
inline constexpr std::string_view SECOND_PROGRAM = "bin/kessa-onlain";
inline constexpr std::string_view RESOURCES = "share/vorn-client";
inline constexpr std::string_view MANIFEST = "share/vorn-client/manifest.txt";
inline constexpr std::string_view SIGNATURE = "share/vorn-client/manifest.txt.sig";
inline constexpr std::string_view UPDATE_TXT = "share/vorn-client/update.txt";
inline constexpr std::string_view DATA = "share/vorn-client/Data";

// The name an installed release folder must have (/opt/vorn-client): the swap renames the
// whole folder, so it may only ever be a folder of the client's own.
inline constexpr std::string_view INSTALLED_NAME = "vorn-client";
// Installed candidates after the running program's folder and VORN_ORIGIN.
inline constexpr std::string_view SYSTEM_INSTALL = "/opt/vorn-client";
inline constexpr std::string_view HOME_INSTALL = ".local/opt/vorn-client";  // under HOME

// Whether a manifest may name `path`: a relative path of plain names, never the manifest,
// its signature or the game data.
bool managed(std::string_view path);

// The release number of the manifest in release folder `root`; 0 when none is usable.
std::uint64_t release(const std::filesystem::path& root);

// The user copy: "release" in the user folder; "app" was its older name.
std::filesystem::path copy_dir();
std::filesystem::path old_copy_dir();

// `folder` with `kind` ("next", "old", "parts", "probe") added as an extension:
// /opt/vorn-client -> /opt/vorn-client.next.
std::filesystem::path sibling(const std::filesystem::path& folder, std::string_view kind);

// The release folder the running program belongs to (two levels above vorn::bundled()).
std::optional<std::filesystem::path> running_root();

// The installed release folder that may be updated in place: the running program's folder,
// VORN_ORIGIN, /opt/vorn-client, then ~/.local/opt/vorn-client; the first that is named
// vorn-client, holds a release manifest, lies outside the user folder and can be written.
std::optional<std::filesystem::path> origin();

// Whether `root` passes origin()'s tests.
bool installable(const std::filesystem::path& root);

// Gives the program files of `root` the permission bits 0755; the first failure.
[[nodiscard]] std::expected<void, std::string> runnable(const std::filesystem::path& root);

// Whether this run is a developer's (VORN_OFFSCREEN or VORN_USER set): only then do
// VORN_UPDATE_SIGNER and VORN_UPDATE count.
bool developer_run();

// VORN_UPDATE is set in a developer run, or the running program's resources hold "update.txt".
bool self_updates();

}  // namespace update
