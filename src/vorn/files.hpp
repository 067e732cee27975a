// Where the game-data, overlay, high-resolution, bundle and user folders are; reading a
// file with the overlay first and the optional read log (VORN_READS); safe writes into
// the user folder; the Unix time and the download-pace text.
// The data-file module has no plug-in: plain readers, called from any module.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

using Bytes = std::vector<std::uint8_t>;

// [SECTION] Folders
// Resolved from the environment and the program's place: vorn::keep_folders(), the first step of
// start-up, fixes them for the rest of the run, so an update that swaps the install folder under
// the running program leaves it its data, and a look-up costs nothing (no allocation, no
// environment, no file system). Until then (tests, tools) they follow the environment: they are
// resolved again when one of the variables they depend on has changed. The references stay valid
// for the whole run.

struct Folders {
    // The running program's file as the system named it at the first look-up.
    std::optional<std::filesystem::path> program;
    // The install's own resource folder: share/vorn-client beside the program's bin folder,
    // when it holds a "Data" folder.
    std::optional<std::filesystem::path> bundled;
    // VORN_BUNDLE_DATA when it holds a "Data" folder, else `bundled`.
    std::optional<std::filesystem::path> bundle;
    // Game data: VORN_DATA as given (also empty), else the bundle's "Data", else "Data" in the
    // user folder.
    std::filesystem::path data;
    // Overlay (searched before the data folder): VORN_OVERLAY, else the bundle's "Overlay",
    // else "data" in the user folder.
    std::filesystem::path originals;
    // High-resolution pictures: the bundle's "hd", else "hd" in the user folder.
    std::filesystem::path hd;
    // The client's own files: $XDG_DATA_HOME/vorn-client, else ~/.local/share/vorn-client,
    // else (no home) the relative ".local/share/vorn-client".
    std::filesystem::path user;
};

// The folders in force.
const Folders& folders();
// Fixes the folders as they are now for the rest of the run.
void keep_folders();

inline const std::filesystem::path& data_dir() { return folders().data; }
inline const std::optional<std::filesystem::path>& data_bundle() { return folders().bundle; }
inline const std::optional<std::filesystem::path>& bundled() { return folders().bundled; }
inline const std::optional<std::filesystem::path>& program() { return folders().program; }
inline const std::filesystem::path& originals_dir() { return folders().originals; }
inline const std::filesystem::path& hd_dir() { return folders().hd; }
inline const std::filesystem::path& user_dir() { return folders().user; }

// A character's, account's or server's name as part of a file name: ASCII letters, digits and
// "_" as they are, every other byte as "-" and two lower-case hexadecimal digits, so no name
// leaves its folder and two names never share a file ("--" never appears in it).
std::string escaped_name(std::string_view name);

// [SECTION] Paths
// `relative` below `folder` as std::filesystem's "/" joins them, for look-ups that run every
// frame and must not allocate: `relative` alone when `folder` is empty or `relative` is
// absolute, else one "/" between them unless `folder` ends with one. Neither view may point
// into the room it is written to.

// Writes the join and a terminating NUL (for the system's calls) into `room`: the joined
// text, or none when it does not fit, and then nothing is written.
std::optional<std::string_view> join_below(std::span<char> room, std::string_view folder, std::string_view relative);
// Writes the join into `out`, which keeps its room from one call to the next.
void join_below(std::string& out, std::string_view folder, std::string_view relative);

// [SECTION] Reading
// A read takes only regular files up to a limit for its kind, each far above any real file of
// that kind: a link to a device, a pipe or a runaway file is refused with one warning and the
// caller carries on as for a missing file.

inline constexpr std::uint64_t SETTINGS_LIMIT = 1ull << 20;  // options, account, macros, placements
inline constexpr std::uint64_t HISTORY_LIMIT = 64ull << 20;  // a chat history
inline constexpr std::uint64_t DATA_LIMIT = 512ull << 20;    // models, pictures, music, maps, tables

// True when the entry's metadata can be read.
bool exists(const std::filesystem::path& path);
// The whole file. A path inside the data folder is first tried in the overlay folder.
// Successful reads go to the read log. The error text names the path and the reason.
[[nodiscard]] std::expected<Bytes, std::string> read(const std::filesystem::path& path, std::uint64_t limit = DATA_LIMIT);
// The file read() takes for `path`: its copy in the overlay folder when there is one.
std::filesystem::path source_of(const std::filesystem::path& path);
// read() of a file below the user folder.
[[nodiscard]] std::expected<Bytes, std::string> read_user_file(const std::filesystem::path& relative,
                                                               std::uint64_t limit = SETTINGS_LIMIT);
// Appends the read's name ("Data/..." or the path in the user folder) to the read log.
void record(const std::filesystem::path& path);

// [SECTION] Writing
// A write goes to a temporary file that is renamed over the old one, so a crash never
// leaves a half-written file. Failures are logged at warn with the file's name and returned.

[[nodiscard]] std::expected<void, std::string> write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
[[nodiscard]] std::expected<void, std::string> write_file(const std::filesystem::path& path, std::string_view text);
// Creates the user folder (and sub-folders of `relative`) when missing. `relative` must
// stay inside the user folder (no root, no "..").
[[nodiscard]] std::expected<void, std::string> write_user_file(const std::filesystem::path& relative, std::span<const std::uint8_t> bytes);
[[nodiscard]] std::expected<void, std::string> write_user_file(const std::filesystem::path& relative, std::string_view text);

// [SECTION] Files set aside
// A user file that the client cannot read, or reads only in part, is said once and set aside
// before anything writes it anew, so the player's own file is never lost to a rewrite. When it
// cannot even be renamed in its folder, the rewrite (a temporary renamed over it) fails too.

enum class Aside { Move, Copy };
// "<file>.broken", then "<file>.broken-1" ...: the first free name, or one that already holds
// `same`, so a file that stays odd is not copied again at every start.
std::filesystem::path aside_name(const std::filesystem::path& file, const std::optional<Bytes>& same = std::nullopt);
// Moves `file` to its aside name, or copies it there; that name, or the error text.
[[nodiscard]] std::expected<std::filesystem::path, std::string> set_aside(const std::filesystem::path& file, Aside how);
// set_aside of a file in the user folder that `why` ("cannot be read (...)", "holds ...") says
// is bad, with one warning under `tag`: "<tag>: <name> <why>; kept as <aside>". Whether it is
// safe to write the file later (false when it could not be set aside).
bool keep_aside(std::string_view tag, const std::filesystem::path& relative, std::string_view why, Aside how);
// read_user_file, where a file that is there but cannot be read is kept aside (moved, one
// warning under `tag`): none then, as for a missing file.
std::optional<Bytes> read_user_or_aside(std::string_view tag, const std::filesystem::path& relative,
                                        std::uint64_t limit = SETTINGS_LIMIT);

// [SECTION] Utilities

struct UnixTime {
    std::uint64_t secs = 0;
    std::uint32_t nanos = 0;
};
// Time since 1970-01-01 UTC; zero when the clock reads earlier.
UnixTime unix_now();

// " · 2 KB/s · 5 s": rate and time left of a download; empty at 1000 bytes/s or less.
std::string pace(std::uint64_t left, double rate);
// Its two pieces: "2 KB/s" or "2.5 MB/s" (above 1000 bytes/s), and "5 s" or "2 min".
std::string speed_text(double rate);
std::string time_text(double secs);

namespace internal {
// The read log's name for a path, or none when the path is not logged.
std::optional<std::string> read_name(const std::filesystem::path& path);
// The remainder of `path` below `base`, compared component by component.
std::optional<std::filesystem::path> below(const std::filesystem::path& path, const std::filesystem::path& base);
// The bundle folder for an executable at `exe`: <prefix>/share/vorn-client for
// <prefix>/bin/<exe>, when it holds a "Data" folder.
std::optional<std::filesystem::path> bundle_of(const std::filesystem::path& exe);
// Forgets the read log so the next read decides it again (tests only).
void reset_read_log();
// Makes the folders again at the next look-up, from the environment and the file system as
// they are then, and lets them follow the environment again after keep_folders() (tests only).
void forget_folders();
}  // namespace internal

}  // namespace vorn
