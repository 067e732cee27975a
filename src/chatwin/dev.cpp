// The chat window's developer switches: the demo conversation and the timed feeds.
#include "chatwin/dev.hpp"

#include <algorithm>
#include <charconv>

#include "vocab/chat/log.hpp"
#include "chatwin/systems.hpp"
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "vocab/hud/display.hpp"
#include "vorn/files.hpp"

namespace chatwin {

using namespace engine::ecs;
using engine::time::now_of;

namespace {

// One scripted chat line. The views point at string literals, so copying a Demo is cheap and never
// dangles. The age counts seconds back from the moment the demo runs: with now = 10000, an age of
// 1500 gives the stamp 8500.
struct Demo {
    Chan chan;
    std::string_view speaker;  // "Me": the hero
    std::string_view text;
    std::uint64_t age;
};

constexpr Demo WHISPERS[] = {
    {Chan::Whisper, "Liora", "hey, are you on?", 1500},
    {Chan::Whisper, "Me", "yes, just logged in", 1480},
    {Chan::Whisper, "Liora", "can you help me up the tower? floor 3 is too much alone", 1400},
    {Chan::Whisper, "Me", "sure, give me a minute to repair", 1390},
    {Chan::Whisper, "Liora", "where do we meet?", 1300},
    {Chan::Whisper, "Me", "at the tower gate, north of the square", 1100},
    {Chan::Whisper, "Liora", "ok, on my way", 1050},
    {Chan::Whisper, "Me", "bring potions, the mages hit hard", 1040},
    {Chan::Whisper, "Liora", "I'm at the gate", 600},
    {Chan::Whisper, "Me", "see you, coming down the stairs", 560},
    {Chan::Whisper, "Liora", "sending a party invite", 555},
    {Chan::Whisper, "Me", "accepted", 500},
    {Chan::Whisper, "Liora", "thanks for today! same time tomorrow?", 120},
    {Chan::Whisper, "Me", "got it, thanks!", 60},
};
static_assert(std::size(WHISPERS) == 14);

// The party and global blocks each run from old to new but overlap in time, so table order is not
// display order. The sort in demo_lines merges them: 820, 700, 650, 640, 635, 520, 300, 100.
constexpr Demo PARTY_TALK[] = {
    {Chan::Party, "Me", "which map?", 820},
    {Chan::Party, "Daven", "the lake, south shore", 700},
    {Chan::Party, "Me", "ok, warping", 520},
    {Chan::Party, "Daven", "pull them to the bridge", 300},
    {Chan::Party, "Me", "done, next wave", 100},
    {Chan::Global, "Orsk", "selling a white horse, 40k", 650},
    {Chan::Global, "Pell", "lf party for the ruins, lvl 120", 640},
    {Chan::Global, "Orsk", "still selling the horse, whisper me", 635},
};
static_assert(std::size(PARTY_TALK) == 8);

// Also the fallback: demo_lines uses this set for a key it does not know.
constexpr Demo MARKET[] = {
    {Chan::Global, "Orsk", "selling a white horse, 40k", 1700},
    {Chan::Global, "Pell", "buying jewels of bless, 8k each", 1600},
    {Chan::Global, "Me", "when does the castle event start?", 1500},
    {Chan::Global, "Tamsin", "in about 20 minutes", 1480},
    {Chan::Global, "Me", "thanks!", 1470},
    {Chan::Global, "Vrell", "how do I get to the ice fields?", 1300},
    {Chan::Global, "Tamsin", "gate north of the square, then left", 1280},
    {Chan::Global, "Vrell", "found it, ty", 1200},
    {Chan::Global, "Kasso", "guild Dawnwatch looks for members, lvl 80+", 1100},
    {Chan::Global, "Pell", "still buying bless", 1000},
    {Chan::Global, "Orsk", "horse now 35k", 900},
    {Chan::Global, "Me", "is the horse still there?", 800},
    {Chan::Global, "Orsk", "yes, whisper me", 790},
    {Chan::Global, "Kasso", "Dawnwatch: two places left", 600},
    {Chan::Global, "Tamsin", "event starts in 5 minutes", 400},
    {Chan::Global, "Vrell", "see you there", 300},
    {Chan::Global, "Pell", "selling a +9 shield", 150},
    {Chan::Global, "Kasso", "Dawnwatch is full, thanks all", 90},
    {Chan::Party, "Daven", "party up for the event?", 260},
    {Chan::General, "Me", "ready", 240},
    {Chan::Party, "Daven", "invite sent", 230},
    {Chan::Guild, "Sela", "guild meeting after the event", 220},
};
static_assert(std::size(MARKET) == 22);

// Reads a whole word as a number or gives nothing. std::from_chars rejects a leading plus, so one
// is taken off first, and the end pointer must reach the end of the word: "+2.5" gives 2.5, while
// "6s" and a lone "+" give nothing.
std::optional<float> float_word(std::string_view w) {
    float v = 0;
    if (!w.empty() && w.front() == '+') w.remove_prefix(1);
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (w.empty() || ec != std::errc{} || p != w.data() + w.size()) return std::nullopt;
    return v;
}

// Gives at least one item, and empty ones are kept: "a; b;" yields "a", "b" and "". The results
// are views into the value, so its text must outlive them.
std::vector<std::string_view> items_of(std::string_view value) {
    std::vector<std::string_view> out;
    while (true) {
        const auto i = value.find(';');
        out.push_back(text::trim(value.substr(0, i)));
        if (i == std::string_view::npos) return out;
        value.remove_prefix(i + 1);
    }
}

// A feed's items, read from its variable on first use.
template <class Parse>
const std::vector<FeedItem>& items(Feed& feed, std::string_view var, Parse parse) {
    // The result is stored even when it is empty, so the variable is read once per Feed and later
    // changes to it go unnoticed. The parser sees a view of a temporary string that dies with this
    // statement; that works because FeedItem owns its strings.
    if (!feed.items) feed.items = parse(env::text(var).value_or(std::string()));
    return *feed.items;
}

}  // namespace

// [SECTION] Demo

DemoSwitch demo_switch(std::string_view value) {
    DemoSwitch s;
    // The order of the two tests matters. "talk+closed+all" sets both flags and leaves "talk";
    // "talk+all+closed" loses only "+closed", and the remaining key "talk+all" then selects the
    // fallback set.
    if (value.ends_with("+all")) {
        s.all = true;
        value.remove_suffix(4);
    }
    if (value.ends_with("+closed")) {
        s.closed = true;
        value.remove_suffix(7);
    }
    s.key = std::string(value);
    return s;
}

std::vector<Entry> demo_lines(std::string_view key, std::string_view me, std::uint64_t now) {
    std::vector<Demo> set;
    if (key == "talk") {
        // Ages run from 900 down to 210 in steps of 30. The text stays empty here and is numbered
        // in the loop below.
        for (int i = 0; i < 24; ++i) set.push_back({Chan::General, "Brannoc", {}, static_cast<std::uint64_t>(900 - 30 * i)});
        set.insert(set.end(), std::begin(PARTY_TALK), std::end(PARTY_TALK));
    } else if (key == "whisper") {
        set.assign(std::begin(WHISPERS), std::end(WHISPERS));
    } else {
        set.assign(std::begin(MARKET), std::end(MARKET));
    }
    std::vector<Entry> out;
    int n = 0;
    for (const Demo& d : set) {
        // The ages are unsigned, so a plain subtraction would wrap to a huge time when now is
        // smaller than the age. Such lines are stamped 0 instead.
        const std::uint64_t at = d.age > now ? 0 : now - d.age;
        // The counter advances only for lines without text, so the numbering starts at 1 and has
        // no gaps even if other lines stand between them.
        std::string text = d.text.empty() ? "gear talk line " + std::to_string(++n) : std::string(d.text);
        std::string speaker = d.speaker == "Me" ? std::string(me) : std::string(d.speaker);
        // Both directions of a whisper carry the same partner, including the hero's own lines; the
        // speaker alone tells who wrote them.
        std::string partner = d.chan == Chan::Whisper ? std::string(DEMO_PARTNER) : std::string();
        out.push_back(Entry{d.chan, std::move(speaker), std::move(partner), std::move(text), clock_text(at), at});
    }
    // Stable, so lines with equal stamps, such as several clamped to 0, keep their table order.
    // run_demo feeds the lines to the window in this order.
    std::ranges::stable_sort(out, {}, &Entry::at);
    return out;
}

void run_demo(const DemoSwitch& s, std::string_view me, std::uint64_t now, ChatWin& win, ui::Panes& panes,
              const Place& place, bool phone) {
    // Only the entries are dropped here; the tabs stay, and the choice of tab below works on
    // whatever tabs exist after the lines were heard.
    win.entries.clear();
    if (s.key != "empty")
        for (Entry& e : demo_lines(s.key, me, now)) win.hear(std::move(e), me);
    if (s.key == "whisper") {
        // Looked up after the lines went in. Without such a thread the selection stays as it was.
        if (auto t = win.thread(DEMO_PARTNER)) win.select(*t);
    } else if (s.key == "empty") {
        // No line was heard for this key, so the thread is opened explicitly to show a
        // conversation with nothing in it.
        win.select(win.open_thread(DEMO_PARTNER));
    } else {
        // Picks the first tab that shows the global channel alone; if there is none, the selection
        // does not change.
        for (std::size_t i = 0; i < win.tabs.size(); ++i)
            if (win.tabs[i].only(Chan::Global)) {
                win.select(i);
                break;
            }
    }
    // Must come after the choices above, because it overrides them with the first tab.
    if (s.all) win.select(0);
    if (!s.closed && !panes.is_open(PANE)) show(panes, place, phone);
    engine::log::info("chat: demo {}: {} lines", s.key, win.entries.size());
}

void dev_demo(std::optional<Res<engine::time::Time<>>> clock, std::optional<Res<hud::Stats>> stats,
              std::optional<Res<Place>> place, ResMut<ChatWin> win, std::optional<ResMut<ui::Panes>> panes,
              Local<bool> done) {
    // Nothing is marked done here, so the system tries again on its next run until the hero has a
    // name and the panes exist.
    if (*done || !stats || (*stats)->name.empty() || !panes) return;
    const auto value = env::text("VORN_CHAT_DEMO");
    if (!value) {
        *done = true;  // the environment is not read again
        return;
    }
    // Also retried: the model must already belong to the named hero, and the engine clock must
    // have reached DEMO_AFTER.
    if ((*stats)->name != win.read().owner || now_of(clock) < DEMO_AFTER) return;
    *done = true;
    run_demo(demo_switch(*value), (*stats)->name, vorn::unix_now().secs, *win, **panes, place ? **place : Place{},
             hud::touch_build());
}

// [SECTION] Feeds

std::vector<FeedItem> whisper_items(std::string_view value, bool time_optional) {
    std::vector<FeedItem> out;
    if (text::trim(value).empty()) return out;
    for (std::string_view item : items_of(value)) {
        const auto blank = item.find(' ');
        // The time is the word before the first blank: "3 Liora: hi" gives 3, and the rest is
        // "Liora: hi". With an optional time, "Liora: hi" fails to parse as a number at "Liora:",
        // so the time becomes 6 and the whole item is kept. When the time is required, that item
        // is skipped.
        std::optional<float> at = blank == std::string_view::npos ? std::nullopt : float_word(item.substr(0, blank));
        std::string_view rest = item;
        if (at) rest = item.substr(blank + 1);
        else if (time_optional) at = 6.0f;
        else continue;
        // Only the first colon separates name and text, so "Liora: at 10:30" keeps "at 10:30"
        // whole. An item with no colon is skipped.
        const auto colon = rest.find(':');
        if (colon == std::string_view::npos) continue;
        out.push_back({*at, std::string(text::trim(rest.substr(0, colon))), std::string(text::trim(rest.substr(colon + 1)))});
    }
    return out;
}

std::vector<FeedItem> view_items(std::string_view value) {
    std::vector<FeedItem> out;
    if (text::trim(value).empty()) return out;
    for (std::string_view item : items_of(value)) {
        const auto blank = item.find(' ');
        if (blank == std::string_view::npos) continue;
        auto at = float_word(item.substr(0, blank));
        if (!at) continue;
        // Everything after the first blank is the title, so titles may contain blanks. It is
        // stored in the name field, and the text stays empty.
        out.push_back({*at, std::string(item.substr(blank + 1)), {}});
    }
    return out;
}

// Items go in written order, not sorted by time, so a late item holds back those behind it: with
// times 5 and 3, nothing goes at 4 and both go at 5. The counter belongs to the caller's Feed and
// moves past each item given out, so none goes twice. The results are copies, which callers may
// move from.
std::vector<FeedItem> release(const std::vector<FeedItem>& items, std::size_t& released, float now, bool need_name,
                              bool named) {
    std::vector<FeedItem> out;
    while (released < items.size()) {
        // Checked before the time, so items that came due while the hero was nameless all go
        // together once the name is there.
        if (need_name && !named) break;
        if (now < items[released].at) break;
        out.push_back(items[released++]);
    }
    return out;
}

void dev_whisper(std::optional<Res<engine::time::Time<>>> clock, std::optional<Res<hud::Stats>> stats,
                 MessageWriter<chat::Said> said, Local<Feed> feed) {
    const auto& list = items(*feed, "VORN_WHISPER", [](std::string_view v) { return whisper_items(v, true); });
    if (list.empty()) return;
    const bool named = stats && !(*stats)->name.empty();
    for (FeedItem& it : release(list, feed->released, now_of(clock), true, named))
        said.write(chat::Said{std::move(it.text), std::move(it.name)});
}

void dev_whisper_in(std::optional<Res<engine::time::Time<>>> clock, std::optional<Res<hud::Stats>> stats,
                    ResMut<chat::ChatLog> log, Local<Feed> feed) {
    const auto& list = items(*feed, "VORN_WHISPER_IN", [](std::string_view v) { return whisper_items(v, false); });
    if (list.empty()) return;
    const bool named = stats && !(*stats)->name.empty();
    for (FeedItem& it : release(list, feed->released, now_of(clock), true, named)) {
        engine::log::info("chat: VORN_WHISPER_IN from {}: {}", it.name, it.text);
        // The name is passed twice because the sender is also the thread's partner. The text is
        // moved here, so the log line above has to come first.
        log->waiting.push_back(Entry::make(Chan::Whisper, it.name, it.name, std::move(it.text)));
    }
}

void dev_view(std::optional<Res<engine::time::Time<>>> clock, ResMut<ChatWin> win, Local<Feed> feed) {
    const auto& list = items(*feed, "VORN_CHAT_VIEW", view_items);
    if (list.empty()) return;
    // Switching tabs needs no hero name, so only the time holds these items back.
    for (const FeedItem& it : release(list, feed->released, now_of(clock), false, true)) {
        const auto& tabs = win.read().tabs;
        auto at = std::ranges::find_if(tabs, [&](const Tab& t) { return same_name(t.title, it.name); });
        if (at == tabs.end()) {
            engine::log::warn("chat: VORN_CHAT_VIEW: no view {}", it.name);
            // The item already counts as released, so a title that matches no tab is reported once
            // and not tried again later.
            continue;
        }
        engine::log::info("chat: view {} open (VORN_CHAT_VIEW)", at->title);
        win->select(static_cast<std::size_t>(at - tabs.begin()));
    }
}

}  // namespace chatwin
