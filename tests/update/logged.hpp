// The log lines of update that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::update {

// A link that is no web address, or no browser to open it.
inline constexpr support::Logged NO_BROWSER{"update: no browser for "};
// A link handed to the browser.
inline constexpr support::Logged BROWSER_OPENED{"update: the browser opened at"};

// A release no newer than the running one.
inline constexpr support::Logged UP_TO_DATE{"update: up to date (release {})"};
// A job that ended in a failure the player sees.
inline constexpr support::Logged FAILED{"update: failed: {}"};
// A job whose system cannot check signatures.
inline constexpr support::Logged NO_SELF{"update: {}, asking for the download instead"};
// A re-check that failed before downloading.
inline constexpr support::Logged RECHECK_FAILED{"update: the re-check failed: {}"};
// The release's plan: its number over the running one, parts to fetch of all, megabytes, builds.
inline constexpr support::Logged PLAN{"update: release {} over {}: {} of {} files to fetch ({} MB), build {} over {}"};
// Installed into the installed folder, or as the user copy.
inline constexpr support::Logged IN_PLACE{"update: release {} installed in place in {}"};
inline constexpr support::Logged IN_USER_COPY{"update: release {} installed in {}"};
// The environment's signer and base, honoured or not.
inline constexpr support::Logged SIGNER_FROM_ENV{"update: the release signer comes from VORN_UPDATE_SIGNER (a developer run)"};
inline constexpr support::Logged BASE_FROM_ENV{"update: the release base comes from VORN_UPDATE (a developer run)"};
inline constexpr support::Logged BASE_IGNORED{"update: VORN_UPDATE is ignored outside developer runs"};
// An offer at the login.
inline constexpr support::Logged OFFERED{"update: {} is out (build {}{}), offered at the login: {}{}"};
// The first progress of a download.
inline constexpr support::Logged HOLDING{"update: holding the login for the download ({} MB)"};

}  // namespace logged::update
