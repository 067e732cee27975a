// Delivery of a finished problem report: its folder in "reports" (report.md, log.txt, shot.png
// and, while it waits, unsent.txt), the post on a background thread with its outcome for the
// window's chat line, and the start's second try of reports that did not go.
#include "bugreport/bugreport.hpp"
#include "bugreport/report.hpp"
#include "bugreport/window.hpp"

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "engine/render/screenshot.hpp"
#include "i18n/i18n.hpp"
#include "ui/panes.hpp"
#include "vocab/chat/log.hpp"
#include "vorn/files.hpp"
#include "web/web.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <ctime>

namespace bugreport {

namespace fs = std::filesystem;

namespace {

// Larger than any body the client writes (a 300 KiB picture in Base64 and 300 log lines).
constexpr std::uint64_t UNSENT_MOST = 4 << 20;

// UTC, with the largest unit first and zeros filled in, so names sort by time: 0 gives
// "1970-01-01_00-00-00". tm_year counts from 1900 and tm_mon from 0, hence the additions.
std::string folder_time(std::uint64_t at) {
    const auto t = static_cast<std::time_t>(at);
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    return fmt::format("{:04}-{:02}-{:02}_{:02}-{:02}-{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                       tm.tm_min, tm.tm_sec);
}

bool ascii_alnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Widens three bytes a pixel to the four that encode_png is given. Alpha is never copied; it keeps
// the 255 the buffer is filled with.
std::expected<void, std::string> write_png(const fs::path& path, const Taken& t) {
    std::vector<std::uint8_t> rgba(std::size_t(t.width) * t.height * 4, 255);
    // The copy below trusts width and height for the size of its target, so a picture of any other
    // size is refused first. send_report then treats the report as not saved.
    if (t.rgb.size() != std::size_t(t.width) * t.height * 3) return std::unexpected(std::string("no picture"));
    // The second pixel, for example, goes from bytes 3-5 to bytes 4-6, and byte 7 stays 255.
    for (std::size_t i = 0, j = 0; j < t.rgb.size(); i += 4, j += 3) std::copy_n(t.rgb.begin() + std::ptrdiff_t(j), 3, rgba.begin() + std::ptrdiff_t(i));
    auto png = engine::render::encode_png(t.width, t.height, rgba);
    if (!png) return std::unexpected(png.error());
    return vorn::write_file(path, std::span<const std::uint8_t>(*png));
}

// No folder means that the report was not saved, so there is nothing to remove. An error is
// dropped: at worst the file stays and is found by a later start.
void remove_unsent(const std::optional<fs::path>& folder) {
    if (!folder) return;
    std::error_code ec;
    fs::remove(*folder / UNSENT, ec);
}

}  // namespace

// [SECTION] Outcomes

void Outcomes::add(std::uint8_t code) {
    // deliver_report calls this on a background worker, send_report on its own thread when the
    // queue refuses the job, so the list is reached only under the lock.
    std::lock_guard g(lock);
    codes.push_back(code);
}

// Hands over the codes and leaves the list empty in one locked step, so an outcome is given out
// once and none added meanwhile is lost.
std::vector<std::uint8_t> Outcomes::take() {
    std::lock_guard g(lock);
    return std::exchange(codes, {});
}

// [SECTION] Folder and texts

fs::path reports_dir() {
    if (auto v = env::raw("VORN_REPORTS")) return fs::path(*v);
    return vorn::user_dir() / "reports";
}

fs::path reports_fallback() { return vorn::user_dir() / "reports-local"; }

// Slashes and dots become "_" as well, so a hero's name can't lead out of the reports folder.
// "Zoë" gives "Zo_", and an empty name "nobody".
std::string folder_name(std::uint64_t at, std::string_view hero) {
    std::string who;
    // Each character, of one byte or several, becomes one "_".
    for (std::size_t i = 0; i < hero.size();) {
        const auto c = static_cast<unsigned char>(hero[i]);
        // The first byte of a UTF-8 character tells its length. A stray continuation byte
        // (0x80-0xbf) counts as one, so the loop always moves on.
        std::size_t len = c < 0x80 ? 1 : c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
        who += ascii_alnum(hero[i]) ? hero[i] : '_';
        // A character cut off at the end of the name would step past it; the step is held to the
        // bytes left.
        i += std::min(len, hero.size() - i);
    }
    return fmt::format("{}-{}", folder_time(at), who.empty() ? "nobody" : who);
}

std::string report_text(std::uint64_t at, std::string_view description, const std::vector<Section>& sections) {
    // What the player typed is scrubbed as the log lines are: a password typed in it by
    // mistake, or a path below the home folder, stays on the machine.
    std::string said;
    // Scrubbed line by line because scrub knows a whisper only by how its line begins.
    for (std::string_view line : text::split(text::trim(description), '\n')) said += (said.empty() ? "" : "\n") + scrub(line);
    std::string out = fmt::format("{}{}\n\n{}\n", REPORT_HEAD, utc_date(at), said.empty() ? "(no description)" : said);
    for (const Section& s : sections) {
        out += fmt::format("\n## {}\n\n", s.title);
        if (s.lines.empty()) out += "- (none)\n";
        for (const std::string& l : s.lines) out += fmt::format("- {}\n", l);
    }
    return out;
}

// Three bytes become four characters of six bits each, and "=" stands for the bytes missing at the
// end. The single byte 0x4D gives the indexes 19 and 16, so "TQ==".
std::string base64(const std::vector<std::uint8_t>& b) {
    static constexpr char A[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((b.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < b.size(); i += 3) {
        const std::uint32_t n = std::uint32_t(b[i]) << 16 | (i + 1 < b.size() ? std::uint32_t(b[i + 1]) << 8 : 0) |
                                (i + 2 < b.size() ? b[i + 2] : 0);
        out += A[n >> 18 & 63];
        out += A[n >> 12 & 63];
        out += i + 1 < b.size() ? A[n >> 6 & 63] : '=';
        out += i + 2 < b.size() ? A[n & 63] : '=';
    }
    return out;
}

// Builds the whole text that is posted. The same text is kept in the unsent file, so resend can
// post it as it stands. Without a picture the Screenshot section is left out.
std::string post_body(std::string_view report, std::string_view machine_line, const std::vector<std::string>& log,
                      const std::vector<std::uint8_t>& jpeg) {
    std::string lines;
    for (std::size_t i = 0; i < log.size(); ++i) lines += (i ? "\n" : "") + log[i];
    const std::string shot = jpeg.empty() ? "" : fmt::format("\n## Screenshot\n\ndata:image/jpeg;base64,{}\n", base64(jpeg));
    return fmt::format("{}\n## Machine\n\n- {}\n\n## Log\n\n{}\n{}", report, machine_line, lines, shot);
}

// [SECTION] Sending

std::uint8_t deliver_report(const std::string& body, const std::optional<fs::path>& folder, bool kept) {
    // Runs on a background worker, after send_report has written the unsent file. That file goes
    // once the post succeeds or is refused with 413; after another failure it stays for the next
    // start. A 413 therefore counts as LOST even when the report was kept.
    auto r = try_post("/report", body);
    std::uint8_t code = LOST;
    if (r) {
        remove_unsent(folder);
        code = SENT;
    } else if (r.error().status == 413) {
        remove_unsent(folder);  // too large to go on any later try
    } else {
        code = kept ? KEPT : LOST;
    }
    OUTCOMES.add(code);
    return code;
}

void send_report(Report& report, std::string_view description, chat::ChatLog& chat) {
    if (!report.taken) return;
    const Taken& t = *report.taken;
    // Read before this function logs anything, so its own lines about saving and posting are not
    // in the report.
    const std::vector<std::string> log = recent();
    const std::string name = folder_name(t.at, t.hero);
    fs::path folder = reports_dir() / name;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // If the second folder can't be made either, the first path stays and the writes below bring
    // out the error.
    if (ec) {
        engine::log::warn("bugreport: can't make {}: {}", text::lossy(folder.string()), ec.message());
        std::error_code ec2;
        const fs::path other = reports_fallback() / name;
        fs::create_directories(other, ec2);
        if (!ec2) folder = other;
    }
    const std::string text = report_text(t.at, description, t.sections);
    std::string joined;
    for (const std::string& l : log) joined += l + "\n";
    std::expected<void, std::string> saved = vorn::write_file(folder / "report.md", text);
    // Each write runs only if the one before succeeded, so saved holds the first error. A failure
    // changes the chat line but doesn't stop the post.
    if (saved) saved = vorn::write_file(folder / "log.txt", joined);
    if (saved) saved = write_png(folder / "shot.png", t);
    std::string_view key = "bugreport.sending_the_report";
    if (!saved) {
        engine::log::warn("bugreport: not saved in {}: {}", text::lossy(folder.string()), saved.error());
        key = "bugreport.sending_the_report_it_could";
    } else {
        engine::log::info("bugreport: saved {}", text::lossy(folder.string()));
    }
    chat.push(std::string(i18n::tr(key)), engine::render::Color::linear(1.0f, 0.8f, 0.4f, 1.0f));
    std::string body = post_body(text, machine(), log, t.jpeg);
    engine::log::info("bugreport: posting {} KB with a {} KB screenshot", body.size() / 1024, t.jpeg.size() / 1024);
    bool kept = false;
    std::optional<fs::path> where;
    // The unsent file is written before the post is queued: if the client ends during the post,
    // the next start still finds the report. kept is true only when that write succeeded.
    if (saved) {
        where = folder;
        kept = vorn::write_file(folder / UNSENT, body).has_value();
    }
    // The player sent it: it goes on the player's own workers, never behind background posts.
    const bool queued = web::background("report", [body = std::move(body), where, kept] { (void)deliver_report(body, where, kept); },
                                        web::Lane::player);
    // A refused job never reaches deliver_report, so its outcome has to be added here.
    if (!queued) OUTCOMES.add(kept ? KEPT : LOST);  // the chat line says it did not go now
}

void step_aside(Report& report, ui::Panes& panes, Step shot) {
    // A step that holds Frames takes the shot without a countdown.
    const bool now = std::holds_alternative<Frames>(shot);
    report.step = shot;
    panes.close("bugreport");
    engine::log::info("bugreport: window out of the way for a shot ({})", now ? "now" : "countdown");
}

// [SECTION] Sending again at start

void resend(const std::vector<fs::path>& files) {
    for (const fs::path& f : files) {
        auto bytes = vorn::read(f, UNSENT_MOST);
        if (!bytes) continue;
        const std::string body(bytes->begin(), bytes->end());
        // The file comes from a folder others can write to, so its text is checked before it is
        // posted; one that fails stays on disk and the next is tried.
        if (!queued_report(body)) {
            engine::log::warn("bugreport: {} is not a report of this client, left alone", text::debug(text::lossy(f.string())));
            continue;
        }
        auto r = try_post("/report", body);
        // A report that went, or one refused as too large, is removed. After any other failure the
        // loop ends, and this file and those after it wait for the next start.
        if (r || r.error().status == 413) {
            std::error_code ec;
            fs::remove(f, ec);
            continue;
        }
        return;
    }
}

void retry_unsent() {
    // A quiet run neither posts nor removes what a normal run left behind.
    if (quiet()) return;
    auto files = unsent_files(reports_dir(), 5);
    if (files.empty()) return;
    engine::log::info("bugreport: {} report(s) left unsent, sending again", files.size());
    web::background("report-retry", [files = std::move(files)] { resend(files); });
}

}  // namespace bugreport
