// The self-update's downloads (libcurl: https only, the certificate authorities of the web
// front) and the system tools it runs (a child process with an argument vector, never a shell).
// Both block: call them from background threads only.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace update {

// A child process: the program (looked up on PATH) and its arguments.
struct Command {
    std::string program;
    std::vector<std::string> args;
};

// Runs `command` to its end; its standard output, or why it failed (it could not start: the
// system's error; it ended badly: its standard error, trimmed). Output past `cap` bytes fails.
[[nodiscard]] std::expected<std::string, std::string> run(const Command& command, std::size_t cap = 64u << 20);

// The bytes at `url` (https, redirects to https only, two retries of passing failures, 10 s to
// connect); "ADDRESS: why" when not. More than `cap` bytes fail.
[[nodiscard]] std::expected<std::string, std::string> curl(std::string_view url, std::size_t cap = 512u << 20);

// The Content-Length the server announces for `url` (a HEAD request; after redirects the last
// header that parses wins); none when it cannot be asked or says none.
[[nodiscard]] std::optional<std::uint64_t> length(std::string_view url);

namespace internal {
// The last "Content-Length" (any case) that parses among header lines.
std::optional<std::uint64_t> content_length(std::string_view headers);
// curl() over the given protocols ("https", or "https,file" in tests).
[[nodiscard]] std::expected<std::string, std::string> fetch(std::string_view url, const char* protocols, std::size_t cap);
}  // namespace internal

}  // namespace update
