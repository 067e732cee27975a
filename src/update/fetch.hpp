// The self-update's downloads (libcurl: https only, the certificate authorities of the web
// front) and the system tools it runs (a child process with an argument vector, never a shell).
// Both block: call them from background threads only.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace update {

// How long one request may take: at most `total_secs` in all (its retries too), and never past
// `until` when one is set (tries that share one limit); it ends when fewer than `slow_bytes`
// a second came for `slow_secs`; a set `stop` ends it at once with CANCELLED.
struct Bounds {
    long total_secs = 60;
    long slow_bytes = 256;
    long slow_secs = 30;
    const std::atomic<bool>* stop = nullptr;
    std::optional<std::chrono::steady_clock::time_point> until{};
};

inline constexpr std::string_view CANCELLED = "the download was cancelled";

// A child process: the program (looked up on PATH) and its arguments.
struct Command {
    std::string program;
    std::vector<std::string> args;
    std::optional<std::filesystem::path> input{};  // its standard input; none: nothing
};

// How a child process ended.
struct Ran {
    int start_error = 0;  // the system's error when it could not start; 0 when it ran
    bool ok = false;      // it exited with status 0
    bool whole = true;    // its output stayed within the cap
    std::string out, err;
    std::string ended;    // how a failed run ended: "exit status N" or "killed by a signal"
};

// Runs `command` to its end (see run), telling a start failure from a failed run.
[[nodiscard]] Ran spawn(const Command& command, std::size_t cap = 64u << 20);

// Runs `command` to its end; its standard output, or why it failed (it could not start: the
// system's error; it ended badly: its standard error, trimmed). Output past `cap` bytes fails.
[[nodiscard]] std::expected<std::string, std::string> run(const Command& command, std::size_t cap = 64u << 20);

// The bytes at `url` (https, redirects to https only, two retries of passing failures within
// the bounds, 10 s to connect); "ADDRESS: why" when not. More than `cap` bytes fail.
[[nodiscard]] std::expected<std::string, std::string> curl(std::string_view url, std::size_t cap = 512u << 20,
                                                           const Bounds& bounds = {});

// The Content-Length the server announces for `url` (a HEAD request; after redirects the last
// header that parses wins); none when it cannot be asked in the bounds or says none.
[[nodiscard]] std::optional<std::uint64_t> length(std::string_view url, const Bounds& bounds = {});

// Downloads `url` into `file` (https, redirects to https only, 10 s to connect); with `resume`
// a partial file is continued where it stops. `progress` hears the file's size about every
// 150 ms and once at the end. More than `cap` bytes in the file fail; "ADDRESS: why" when not.
[[nodiscard]] std::expected<void, std::string> watched(std::string_view url, const std::filesystem::path& file,
                                                       const std::function<void(std::uint64_t)>& progress, bool resume,
                                                       std::uint64_t cap, const Bounds& bounds = {});

namespace internal {
// The last "Content-Length" (any case) that parses among header lines.
std::optional<std::uint64_t> content_length(std::string_view headers);
// curl() over the given protocols ("https", or "https,file" in tests).
[[nodiscard]] std::expected<std::string, std::string> fetch(std::string_view url, const char* protocols, std::size_t cap,
                                                            const Bounds& bounds = {});
}  // namespace internal

}  // namespace update
