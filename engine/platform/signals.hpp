// Fatal signals noted in a file for the next start. The handler runs with nothing but the note
// path it was given, so it stays async-signal-safe: no callback, no allocation, no lock.
// Depends on the standard library only (POSIX signals inside the .cpp).
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace engine::platform {

// On SIGSEGV, SIGBUS, SIGILL, SIGFPE or SIGABRT, writes the signal's number in decimal to
// `note` (created or truncated), then puts back the action that was in place before and raises
// the signal again; it stays blocked until the handler returns, by when the default action is
// set, so the process ends by that signal. The handler runs on an alternate stack of the
// calling thread, so a stack overflow there is noted too.
// Installs once per process; fails without installing anything when `note` holds a NUL or is
// too long for the handler's fixed buffer, and on every call after the first that succeeded.
[[nodiscard]] std::expected<void, std::string> install_crash_signals(const std::filesystem::path& note);

// Ignores SIGXFSZ (once per process), so a write past the file-size limit fails with EFBIG like a
// full disk instead of ending the process.
void survive_file_size_limit();

}  // namespace engine::platform
