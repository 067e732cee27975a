// update::panel and its texts, the message box's geometry, and update::act, what each of the
// update screen's buttons does to the record.
#include "update/panel.hpp"

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "ui/text.hpp"
#include "update/fake.hpp"
#include "update/job.hpp"
#include "update/open.hpp"
#include "vorn/files.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace update {

using i18n::fill;
using i18n::tr;

// [SECTION] Texts

std::string version_text() { return fmt::format("build {} ({})", BUILD, VERSION); }

// A platform name other than these two, including an empty or unknown one, gets the desktop link,
// so the result always names a link.
std::string_view download_link(std::string_view platform) {
    if (platform == "android") return ANDROID_LINK;
    if (platform == "windows") return WINDOWS_LINK;
    return DESKTOP_LINK;
}

// While a check runs its text stands in for the note without overwriting it, so the stored note
// shows again once `checking` is cleared.
std::string note_text(const Updater& u) {
    if (u.checking) return fill(tr("update.checking_for_updates_this_is"), {{"a", version_text()}});
    return u.note;
}

// The order matters: a running check wins over `self_update`, so "up to date" is not claimed
// before the check has ended. The checking text uses the same key as note_text, which keeps the
// two in step.
Status status(const Updater& u) {
    if (u.checking) return {fill(tr("update.checking_for_updates_this_is"), {{"a", version_text()}}), 0.3f};
    if (u.self_update) return {fill(tr("update.up_to_date_a_starting"), {{"a", version_text()}}), 1.0f};
    return {fill(tr("update.starting_kessa_vevidaz_a"), {{"a", version_text()}}), 1.0f};
}

// [SECTION] Panel

std::optional<Btn> main_button(const Updater& u) {
    // The result always holds a button: what offer_button leaves empty falls through to Download.
    if (auto b = offer_button(u.platform, u.self_update)) return b;
    // This desktop client without a self-update: the download page, not an empty box.
    return Btn::Download;
}

namespace {

std::string_view idle_row(std::optional<Btn> main) {
    if (!main) return "update.restart_it_to_update";
    switch (*main) {
        case Btn::Download: return "update.download_the_new_one";
        case Btn::TestFlight: return "update.update_it_in_testflight";
        case Btn::Update: return "update.update_it_now";
        case Btn::Reload: return "update.reload_the_page";
        default: return "update.restart_it_to_update";
    }
}

// Comparing an empty `main` with a button is simply false, so no check for a value is needed
// first. An `mb` of 0 counts as an unstated size and picks the wording without a number.
std::string offer_row(const Updater& u, std::optional<Btn> main, std::uint64_t mb) {
    if (main == Btn::TestFlight) return std::string{tr("update.update_it_in_testflight_then")};
    if (main == Btn::Update) return std::string{tr("update.it_downloads_now_then_the")};
    if (main == Btn::Reload) return std::string{tr("update.reload_the_page_to_play")};
    if (u.platform == "windows")
        return mb ? fill(tr("update.mb_mb_to_download_unzip"), {{"mb", mb}}) : std::string{tr("update.download_it_and_unzip_it")};
    return mb ? fill(tr("update.mb_mb_to_download"), {{"mb", mb}}) : std::string{tr("update.download_it_and_install_it")};
}

// Decimal megabytes with one digit: 12,345,678 bytes give "12.3".
std::string megabytes(std::uint64_t bytes) { return fmt::format("{:.1f}", static_cast<double>(bytes) / 1'000'000.0); }

// The pace of a download and the time it still takes; when its limit ends it before its speed
// would, the most it may still take, so a trickling server never holds the login unsaid.
std::string time_left(const Phase::Downloading& d, double speed) {
    // Unsigned subtraction: the caller must make sure that `total` is greater than `done`, or this
    // wraps to a huge number.
    const std::uint64_t left = d.total - d.done;
    // At 1000 or less the speed is too low to divide by usefully, which also keeps zero out of the
    // division below.
    const bool known = speed > 1000.0;
    // A `left` of 0 means no limit to report. Otherwise the estimate is rounded up and compared
    // with it: 30,000,000 bytes at 500,000 a second need 60 s, so a limit of 90 shows the normal
    // pace and a limit of 45 shows "at most" 45.
    if (d.left == 0 || (known && std::ceil(static_cast<double>(left) / speed) <= static_cast<double>(d.left)))
        return vorn::pace(left, speed);
    const std::string most = fill(tr("update.at_most_t_left"), {{"t", vorn::time_text(static_cast<double>(d.left))}});
    return (known ? " \u00B7 " + vorn::speed_text(speed) : std::string{}) + " \u00B7 " + most;
}

// The first `n` characters (code points) of `s`.
std::string first_chars(std::string_view s, std::size_t n) {
    std::size_t at = 0, count = 0;
    while (at < s.size() && count < n) {
        const auto c = static_cast<unsigned char>(s[at]);
        // The lead byte tells the length of a UTF-8 character, so a cut never falls inside a
        // well-formed one: 0xC3 opens two bytes, 0xE2 three, 0xF0 four.
        at += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++count;
    }
    // A sequence broken off at the end of the text can push `at` past it, hence the min.
    return std::string{s.substr(0, std::min(at, s.size()))};
}

// A failure text may carry a server's words: no control character reaches the screen.
std::string printable(std::string_view s) {
    // Bytes are replaced one for one. The cast to unsigned below matters: where char is signed,
    // the bytes of non-ASCII letters would be negative and turn into spaces.
    std::string out{s};
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return out;
}

}  // namespace

// The phase alone picks the branch; `refused` then adds its line and takes away the button that
// would let the player go on without the new version.
Content panel(const Updater& u) {
    const std::optional<Btn> main = main_button(u);
    const std::string refusal = u.refused ? std::string{tr("update.the_server_needs_the_new")} : std::string{};
    Content c;
    // Empty lines are dropped here, so `refusal` can be passed without a test when the server has
    // refused nothing.
    auto add = [&c](std::string line) {
        if (!line.empty()) c.lines.push_back(std::move(line));
    };
    if (const auto* d = std::get_if<Phase::Downloading>(&u.phase.value)) {
        const auto b = u.fetching;
        if (u.installed)
            c.head = b ? fill(tr("update.build_b_is_in_restarting"), {{"b", *b}}) : std::string{tr("update.kessa_vevidaz_is_updated_restarting")};
        else
            c.head = b ? fill(tr("update.downloading_update_build_build_to"), {{"BUILD", BUILD}, {"b", *b}})
                       : std::string{tr("update.downloading_the_update")};
        std::string body = fill(tr("update.done_total_mb"), {{"done", megabytes(d->done)}, {"total", megabytes(d->total)}});
        // This test protects the unsigned subtraction in time_left and leaves the time out when
        // nothing remains or the total is still 0.
        if (d->total > d->done) body += time_left(*d, u.speed);
        c.lines.push_back(std::move(body));
        // A total of 0 gives an empty bar instead of a division by zero; 5 MB of 20 MB give 0.25.
        // The clamp holds the bar at full should `done` exceed `total`.
        c.progress = d->total ? std::clamp(static_cast<float>(static_cast<double>(d->done) / static_cast<double>(d->total)), 0.0f, 1.0f) : 0.0f;
        // A download the player did not ask for must not keep them out of the game.
        if (!u.installed) c.buttons.push_back(Btn::Anyway);
    } else if (const auto* f = std::get_if<Phase::Failed>(&u.phase.value)) {
        c.head = tr("update.couldn_t_update_kessa_vevidaz");
        // The cut counts characters, not bytes, and works on text already cleaned, whose lead
        // bytes are untouched.
        add(first_chars(printable(f->text), 70));
        add(refusal);
        c.buttons.push_back(Btn::Retry);
        if (!u.refused) c.buttons.push_back(Btn::Anyway);
    } else if (const auto* o = std::get_if<Phase::Offer>(&u.phase.value)) {
        c.head = tr("update.a_new_kessa_vevidaz_is_5");
        add(offer_row(u, main, o->mb));
        add(refusal);
        if (main) c.buttons.push_back(*main);
        if (!u.refused) c.buttons.push_back(Btn::Later);
    } else {
        // Every phase without a branch above ends here, Idle included.
        c.head = tr("update.this_kessa_vevidaz_is_older");
        add(std::string{tr(idle_row(main))});
        if (main) c.buttons.push_back(*main);
    }
    return c;
}

// [SECTION] Message box

std::vector<Row> rows(std::string_view head, const std::vector<std::string>& lines) {
    // The head's rows come first and carry `true`. Row i here belongs to rectangle i of layout, so
    // its `n_rows` must be this vector's size.
    std::vector<Row> out;
    for (std::string& l : ui::wrap_px(head, 180, true)) out.push_back({std::move(l), true});
    for (const std::string& line : lines)
        for (std::string& l : ui::wrap_px(line, 180, false)) out.push_back({std::move(l), false});
    return out;
}

// How many 15-unit bands the box needs beyond its base height. Two rows or fewer need none, since
// the quotient is not above zero; five rows give 43 / 15, rounded up to 3.
int bands(std::size_t n) {
    const int k = static_cast<int>(std::ceil((16.0 * static_cast<double>(n) - 37.0) / 15.0));
    return std::max(k, 0);
}

// Five rows give 117 + 45 = 162. The fifth row then ends at 111 and the buttons start at 112.
float box_height(std::size_t n) { return 117.0f + 15.0f * static_cast<float>(bands(n)); }

// Turns a rectangle in the box's own units into screen units; the rows and buttons of a Layout
// must pass through it before drawing or hit tests.
Rect Layout::map(Rect b) const { return {x + b.left * scale, y + b.top * scale, x + b.right * scale, y + b.bottom * scale}; }

Layout layout(float panel_scale_, float height, std::size_t n_rows, std::size_t n_buttons) {
    Layout l;
    l.height = height;
    // The wanted scale gives way when the box would be taller than 429: at height 192 a scale of
    // 2.6 drops to about 2.23.
    l.scale = std::min(panel_scale_, 429.0f / height);
    // The box is 230 units wide, so half of it, scaled, is taken from the centre at 320.
    l.x = 320.0f - 115.0f * l.scale;
    l.y = (429.0f - height * l.scale) / 2.0f;
    for (std::size_t i = 0; i < n_rows; ++i) {
        const float top = 35.0f + 16.0f * static_cast<float>(i);
        l.rows.push_back({0, top, 230, top + 12});
    }
    const float y = height - 50.0f;
    // One button is centred, with 61 units on either side. Two stand side by side with 6 at the
    // edges and 2 between; a count above two still yields two rectangles.
    if (n_buttons == 1) l.buttons.push_back({61, y, 61 + 108, y + 29});
    if (n_buttons >= 2) {
        l.buttons.push_back({6, y, 6 + 108, y + 29});
        l.buttons.push_back({116, y, 116 + 108, y + 29});
    }
    return l;
}

float panel_scale(float hud_scale, bool phone) {
    // Written as a negation so that a NaN scale is caught along with zero and negative ones.
    if (!phone || !(hud_scale > 0)) return 1.0f;
    // Enlarges a 29-unit button to 48 after both scales: a HUD scale of 1 gives about 1.66, 0.5
    // hits the limit of 2.6, and 2 stays at 1.
    return std::clamp(48.0f / (hud_scale * 29.0f), 1.0f, 2.6f);
}

// [SECTION] Buttons

std::optional<std::string> fake_spec_of(const Updater& u) {
    // The environment variable wins over the built-in spec. With `fake` set there is always a
    // value; none means the real job is to run.
    if (auto v = env::text("VORN_FAKE_UPDATE")) return v;
    if (u.fake) return std::string{"40,4"};
    return std::nullopt;
}

// Changes the record at once and never waits for a download: own returns immediately, and the
// job's results arrive later through `tx`.
void act(Updater& u, Btn btn) {
    engine::log::info("update: {} pressed", name(btn));
    const std::optional<std::string> spec = fake_spec_of(u);
    switch (btn) {
        case Btn::Retry:
            // Leaving before the phase is touched keeps the failure on screen while the earlier
            // job winds down.
            if (!spec && u.jobs->updating.load(std::memory_order_acquire)) {
                engine::log::info("update: one is already under way, Retry waits for it");
                return;
            }
            u.phase.value = Phase::Idle{};
            u.note = tr("update.checking_for_the_update");
            if (spec) fake(without_fail(*spec), u.tx, u.jobs);
            else own(u.tx, u.jobs, false);
            return;
        case Btn::Anyway:
            if (std::holds_alternative<Phase::Downloading>(u.phase.value) && !u.installed) {
                // The download ends at once; the part cache keeps what came for the next try.
                engine::log::info("update: the download is cancelled, the login is free");
                // Only a request to the job thread, which may still be running when the phase
                // turns Idle on the next line.
                u.jobs->cancelled.store(true, std::memory_order_release);
                u.phase.value = Phase::Idle{};
            }
            // Set from the failure screen too, where there is no download to cancel.
            u.anyway = true;
            u.note = tr("update.playing_this_version");
            return;
        case Btn::Download:
            if (!u.fake) {
                // Each platform's own download: a Windows player never gets the Android package.
                open(download_link(u.platform));
            } else if (u.platform == "windows") {
                engine::log::info("update: would open {} (VORN_FAKE_NEWER)", "the download page");
            } else if (spec) {
                fake(*spec, u.tx, u.jobs);
            }
            return;
        case Btn::Update:
            if (!u.fake) {
                u.phase.value = Phase::Idle{};
                own(u.tx, u.jobs, false);
            } else if (spec) {
                fake(*spec, u.tx, u.jobs);
            }
            return;
        case Btn::Later:
            if (const auto* o = std::get_if<Phase::Offer>(&u.phase.value)) {
                // Keeps the build number rather than a mere flag, so a different build can be told
                // from the one put off. Outside an offer only the note changes.
                u.later = o->build;
                engine::log::info("update: build {} put off until the game starts again", o->build);
            }
            u.note = tr(u.platform == "ios"   ? "update.a_new_kessa_vevidaz_is"
                        : u.platform == "web" ? "update.a_new_kessa_vevidaz_is_2"
                                              : "update.a_new_kessa_vevidaz_is_3");
            return;
        case Btn::TestFlight:
            if (u.fake) engine::log::info("update: would open {} (VORN_FAKE_NEWER)", TESTFLIGHT_LINK);
            else open(TESTFLIGHT_LINK);
            return;
        case Btn::Reload:
            if (u.fake) engine::log::info("update: would open {} (VORN_FAKE_NEWER)", "the page again");
            else engine::log::info("update: reloading the page");
            return;
    }
}

}  // namespace update
