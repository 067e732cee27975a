// libFuzzer target for the chat window's files: the first byte picks the reader, the rest is
// the file's text. 0: a character's history (chatwin::read_history), taken into a window as a
// new session does it, written back and read again; 1 and 2: "chat_window.txt" on the desktop
// and on a phone (chatwin::place_of). Built only with clang (target chatwin_fuzz). A crash, a
// sanitizer report or a broken promise (a trap) is a finding:
//   - a history keeps the ten default views first and selects one of its views; every text
//     read is valid UTF-8, and the lines keep the text helpers' promises;
//   - what the client writes of any history reads back cleanly (so it is never set aside as
//     damaged), and writing that again gives the same text;
//   - taken into a window, the lines kept stay within their channel groups' caps and a day
//     for the public ones; each view shows only lines it holds, and the search only lines
//     that hold the words looked for; a whisper to each speaker opens its thread, and the
//     threads stay within their cap;
//   - a place is on some screen: finite, within 100,000 pixels, with a size; its opacity step
//     is 0 to 3; a place written reads back as itself.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "chatwin/formats.hpp"
#include "engine/base/text.hpp"
#include "tests/support/fuzz/text_checks.hpp"
#include "vorn/files.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

chatwin::ChatWin window_of(const chatwin::Saved& s) {
    chatwin::ChatWin w;
    w.tabs = s.tabs;
    w.entries.assign(s.entries);
    w.selected = s.selected;
    return w;
}

std::string written(const chatwin::Saved& s) { return chatwin::history_text(window_of(s), s.muted, s.hidden); }

// As a session takes a history in: its lines trimmed to the caps, then each view shown.
void session(const chatwin::Saved& s) {
    chatwin::ChatWin w = window_of(s);
    const std::uint64_t now = vorn::unix_now().secs;
    chatwin::trim(w.entries, now);
    for (std::uint8_t g = 0; g < chatwin::Chan::GROUPS; ++g) check(w.entries.in_group(g) <= chatwin::group_cap(g));
    for (const chatwin::Entry& e : w.entries)
        check(!e.chan.is_public() || e.at == 0 || e.at >= now || now - e.at <= 86'400);
    for (std::size_t i = 0; i < w.tabs.size(); ++i) {
        w.select(i);
        for (const chatwin::Entry* e : w.shown()) check(w.tabs[w.selected].holds(*e));
    }
    if (!w.entries.empty()) {
        const std::string& line = w.entries.back().text;
        w.find = std::string(text::cut_chars(line, 3));
        const std::string needle = text::to_lower(text::trim(w.find));
        for (const chatwin::Entry* e : w.shown())
            check(text::to_lower(e->text).find(needle) != std::string::npos ||
                  text::to_lower(e->speaker).find(needle) != std::string::npos);
    }
    // A whisper to each speaker opens its thread; the oldest close past the cap.
    for (const chatwin::Entry& e : w.entries) {
        if (e.speaker.empty()) continue;
        const std::size_t at = w.open_thread(e.speaker);
        check(at < w.tabs.size() && w.selected == at && w.tabs[at].partner());
    }
    std::size_t threads = 0;
    for (const auto& tab : w.tabs) threads += tab.is_thread();
    check(threads <= chatwin::MAX_THREADS);
}

void history(std::string_view t) {
    const chatwin::ReadBack first = chatwin::read_history(t);
    const chatwin::Saved& s = first.saved;
    const auto defaults = chatwin::default_tabs();
    check(s.tabs.size() >= defaults.size() && std::equal(defaults.begin(), defaults.end(), s.tabs.begin()));
    check(s.selected < s.tabs.size());
    for (const auto& tab : s.tabs) check(text::is_utf8(tab.title));
    for (const std::string& m : s.muted) check(text::is_utf8(m));
    for (const auto& e : s.entries) check(text::is_utf8(e.speaker) && text::is_utf8(e.partner) && text::is_utf8(e.text));
    // The window cuts and draws them with the text helpers.
    for (std::size_t i = 0; i < s.entries.size() && i < 4; ++i) {
        fuzz_text::check_text(s.entries[i].text);
        fuzz_text::check_text(s.entries[i].speaker);
    }
    const std::string once = written(s);
    const chatwin::ReadBack again = chatwin::read_history(once);
    check(again.clean);
    check(written(again.saved) == once);
    session(s);
}

void place(std::string_view t, bool phone) {
    const chatwin::Place p = chatwin::place_of(t, phone);
    check(p.opacity <= 3);
    if (!p.rect) return;
    for (float v : *p.rect) check(std::isfinite(v) && std::abs(v) <= 100000);
    check((*p.rect)[2] > 0 && (*p.rect)[3] > 0);
    check(chatwin::place_of(chatwin::place_text(p), phone) == p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view t(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0: history(t); break;
        case 1: place(t, false); break;
        default: place(t, true); break;
    }
    return 0;
}
