// The system's store of secrets: one secret per service and account name (the Secret Service
// on the session bus here, the keychain on macOS). Nothing here writes a secret to a file.
// Depends on the standard library only (libsecret and GLib inside the .cpp).
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace engine::platform {

// Calls below may block while the store answers (a stuck session bus can hold them for long);
// callers that must not wait run them on a thread of their own. Errors carry the store's text,
// or NO_SECRET_STORE when there is none to ask.
inline constexpr std::string_view NO_SECRET_STORE = "no secret store reachable (no session bus)";

// Whether a store may answer: a session bus is named or its socket exists. Answers at once,
// without touching the bus; false in a build without the Secret Service.
bool secrets_reachable();
// The secret kept for `account` under `service`; none when there is none. Fails at once with
// NO_SECRET_STORE when no store is reachable.
[[nodiscard]] std::expected<std::optional<std::string>, std::string> secret_lookup(std::string_view service,
                                                                                 std::string_view account);
// Keeps `secret` for `account` under `service` in the default collection, shown to the user as
// `label`; replaces the one kept before. Fails at once with NO_SECRET_STORE when no store is
// reachable.
[[nodiscard]] std::expected<void, std::string> secret_store(std::string_view service, std::string_view account,
                                                           std::string_view label, std::string_view secret);

}  // namespace engine::platform
