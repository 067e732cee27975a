// The placement and history files of the chat window: paths, reading back (the formats are
// chatwin/formats.cpp), setting a damaged history aside, and the save steps that write the
// current character's history.
#include "chatwin/files.hpp"

#include <fmt/format.h>

#include <system_error>

#include "vocab/chat/log.hpp"
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/log/log.hpp"
#include "vocab/hud/display.hpp"
#include "vorn/files.hpp"

namespace fs = std::filesystem;

namespace chatwin {

namespace {

constexpr float SYSTEM_WAIT = 5.0f;  // seconds between writes after a System line
constexpr float LINE_GAP = 1.0f;     // seconds between writes after any other line

std::string as_text(const vorn::Bytes& b) { return std::string(b.begin(), b.end()); }

}  // namespace

// [SECTION] Paths

std::string history_file(std::string_view name) {
    std::string kept = vorn::escaped_name(name);
    // File names stop at 255 bytes; server names are far shorter, this only guards odd input:
    // a long one is cut and told apart by a hash of it all after "--", which no escape makes.
    if (kept.size() > 200) {
        std::uint64_t h = 0xcbf29ce484222325;
        for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3;
        kept = fmt::format("{}--{:016x}", std::string_view(kept).substr(0, 180), h);
    }
    if (kept.empty() || text::to_lower(kept) == "purged") kept += "-";
    return kept + ".txt";
}

fs::path history_rel(std::string_view name) { return fs::path(HISTORY_DIR) / history_file(name); }
fs::path history_path(std::string_view name) { return vorn::user_dir() / history_rel(name); }
fs::path layout_path() { return vorn::user_dir() / PLACE_FILE; }
fs::path done_path() { return vorn::user_dir() / HISTORY_DIR / DONE_FILE; }

// [SECTION] Placement

void save_place(const Place& place) {
    if (!place.rect) return;
    if (auto ok = vorn::write_user_file(PLACE_FILE, place_text(place)); !ok)
        engine::log::warn("chat: window place not saved: {}", ok.error());
}

// A file that cannot be read, or gives no place, is kept aside: the next save writes it anew.
Place read_place() {
    auto got = vorn::read_user_or_aside("chat", PLACE_FILE);
    const std::string t = got ? as_text(*got) : std::string();
    Place p = place_of(t, hud::touch_build());
    if (!p.rect && !text::trim(t).empty()) (void)vorn::keep_aside("chat", PLACE_FILE, "holds no window place", vorn::Aside::Move);
    return p;
}

void load_place(engine::ecs::ResMut<Place> place) { *place = read_place(); }

// [SECTION] Writing a history

bool write_history(const ChatWin& win, std::span<const std::string> muted, std::span<const Chan> hidden) {
    if (win.owner.empty() || win.keep_file) return false;
    if (auto ok = vorn::write_user_file(history_rel(win.owner), history_text(win, muted, hidden)); !ok) {
        engine::log::warn("chat: history not saved: {}", ok.error());
        return false;
    }
    engine::log::debug("chat: history saved for {}: {} lines, {} views", win.owner, win.entries.size(), win.tabs.size());
    return true;
}

// [SECTION] Reading a history

namespace {

Saved fresh_history() { return Saved{default_tabs(), 0, {Chan::System}, {}, {}}; }

// The file could not be read at all: moved aside whole, the chat starts empty.
Saved set_aside(std::string_view name, const fs::path& from) {
    const auto aside = vorn::set_aside(from, vorn::Aside::Move);
    Saved empty = fresh_history();
    if (!aside) {
        engine::log::warn("chat: history of {} cannot be read nor set aside ({}); left as it is, not written this session",
                          name, aside.error());
        empty.writable = false;
    } else {
        engine::log::warn("chat: history of {} cannot be read; kept as {}, the chat starts empty", name,
                          aside->filename().string());
    }
    return empty;
}

// Some lines were unreadable: the rest is used, and the file as it was is copied aside first,
// since the next save rewrites it with the readable lines only.
Saved keep_readable(std::string_view name, const fs::path& from, Saved readable) {
    const auto aside = vorn::set_aside(from, vorn::Aside::Copy);
    if (!aside) {
        engine::log::warn("chat: history of {} has unreadable lines and cannot be copied aside ({}); its readable "
                          "lines are shown, the file is not written this session",
                          name, aside.error());
        readable.writable = false;
    } else {
        engine::log::warn("chat: history of {} has unreadable lines; they are skipped, the file as it was is kept as {}",
                          name, aside->filename().string());
    }
    return readable;
}

}  // namespace

Saved load_history(std::string_view name) {
    const fs::path rel = history_rel(name);
    const fs::path from = vorn::user_dir() / rel;
    std::error_code ec;
    auto got = vorn::read_user_file(rel, vorn::HISTORY_LIMIT);
    // Missing: a new character. There but unreadable: kept aside whole.
    if (!got && !fs::exists(from, ec)) return fresh_history();
    if (!got) return set_aside(name, from);
    ReadBack r = read_history(as_text(*got));
    if (r.clean) return std::move(r.saved);
    return keep_readable(name, from, std::move(r.saved));
}

// [SECTION] When to write

bool save_due(const ChatWin& win, float now, std::optional<float> last_write) {
    if (!win.unsaved || win.owner.empty()) return false;
    if (!win.entries.empty() && win.entries.back().chan == Chan::System) return now - last_write.value_or(0) >= SYSTEM_WAIT;
    // A flood of lines is written once a second, not once a line; the exit save keeps the rest.
    return !last_write || now - *last_write >= LINE_GAP;
}

void save(engine::ecs::ResMut<ChatWin> win, engine::ecs::Res<chat::ChatLog> log,
          std::optional<engine::ecs::Res<engine::time::Time<>>> clock, engine::ecs::Local<std::optional<float>> last_write) {
    const float now = engine::time::now_of(clock);
    if (!save_due(win.read(), now, *last_write)) return;
    *last_write = now;
    win.bypass_change_detection().unsaved = false;
    write_history(win.read(), log->muted, log->hidden);
}

void save_on_exit(engine::ecs::ResMut<ChatWin> win, engine::ecs::Res<chat::ChatLog> log) {
    if (!win.read().unsaved || win.read().owner.empty()) return;
    win.bypass_change_detection().unsaved = false;
    write_history(win.read(), log->muted, log->hidden);
}

}  // namespace chatwin
