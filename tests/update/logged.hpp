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
// A part whose first try failed, tried again from zero within its limit.
inline constexpr support::Logged FROM_ZERO{"update: {} is fetched again from zero ({})"};
// The first progress of a download.
inline constexpr support::Logged HOLDING{"update: holding the login for the download ({} MB)"};

// A fake download starting, and its end.
inline constexpr support::Logged FAKE{"update: a fake update of {} MB over {} s{}"};
inline constexpr support::Logged FAKE_DONE{"update: the fake update is done, the login is free"};
// A failure the login waits on.
inline constexpr support::Logged WAITS_FOR_RETRY{"update: failed, the login waits for Retry or Play anyway"};
// Play anyway pressed during a download, and the job's end after it.
inline constexpr support::Logged CANCELLED_DOWNLOAD{"update: the download is cancelled, the login is free"};
inline constexpr support::Logged JOB_CANCELLED{"update: the download was cancelled ({})"};
// A button pressed, and Retry while a job runs.
inline constexpr support::Logged PRESSED{"update: {} pressed"};
inline constexpr support::Logged RETRY_WAITS{"update: one is already under way, Retry waits for it"};
// Later on an offer.
inline constexpr support::Logged PUT_OFF{"update: build {} put off until the game starts again"};
// A developer fake that would open a link.
inline constexpr support::Logged WOULD_OPEN{"update: would open {} (VORN_FAKE_NEWER)"};
// The re-check asking, and what its thread heard.
inline constexpr support::Logged ASKING_AGAIN{"update: asking the update server again{}"};
inline constexpr support::Logged HEARD{"update: this build {}, the download's {}"};
// The server refusing this version.
inline constexpr support::Logged REFUSED{"update: the server refuses this version, the login waits for the new one"};
// The restart, and one that could not start the new copy.
inline constexpr support::Logged RESTARTING{"update: restarting into the new version"};
inline constexpr support::Logged NO_RESTART{"update: couldn't restart ({}); the new version starts next time"};
// The developer watch's chat notice.
inline constexpr support::Logged NOTICE{"update: {}"};
// VORN_FAKE_NEWER with no platform.
inline constexpr support::Logged NOT_A_PLATFORM{"update: VORN_FAKE_NEWER={}: not ios, android, windows, mac or web"};

}  // namespace logged::update
