// The chat window model: channel table helpers, entries with running counts, taking in a
// line, tabs and their selection, what a tab shows, routing and trimming.
// Index:
//   [SECTION] Channels and names
//   [SECTION] Values
//   [SECTION] Entries
//   [SECTION] The model
//   [SECTION] Routing, trimming, finding
#include "vocab/chatwin/model.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

#include "engine/base/text.hpp"
#include "i18n/i18n.hpp"
#include "vorn/files.hpp"

namespace chatwin {

// [SECTION] Channels and names

std::optional<Chan> Chan::from_code(char32_t c) {
    for (const ChanRow& r : CHANNELS)
        if (static_cast<char32_t>(r.letter) == c) return r.chan;
    return std::nullopt;
}

std::uint16_t group_cap(std::uint8_t group) {
    // Channels that share a group carry the same cap in the table, so the first row found answers
    // for all of them.
    for (const ChanRow& r : CHANNELS)
        if (r.group == group) return r.cap;
    return 0;
}

std::string to_text(std::span<const Chan> chans) {
    std::string out;
    out.reserve(chans.size());
    for (Chan c : chans) out += c.letter();
    return out;
}

std::vector<Chan> from_text(std::string_view letters) {
    std::vector<Chan> out;
    // The loop has no step of its own: next_char moves `i` past the character it reads.
    for (std::size_t i = 0; i < letters.size();)
        if (auto c = Chan::from_code(text::next_char(letters, i))) out.push_back(*c);
    return out;
}

namespace {

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Local "HH:MM" of a Unix time; the answer of the last minute asked is kept, since lines
// arrive many a minute.
std::string clock_of(std::uint64_t secs) {
    // Starts at a minute that no time divided by 60 can reach, so the first call always formats.
    // Each thread keeps its own copy, so no lock is needed.
    thread_local std::uint64_t minute = std::numeric_limits<std::uint64_t>::max();
    thread_local std::string shown;
    // Seconds 120 and 179 both give minute 2 and share one formatted text.
    if (secs / 60 != minute) {
        const auto t = static_cast<std::time_t>(secs);
        std::tm local{};
        // If the conversion fails, the zeroed time shows as 00:00.
        if (!localtime_r(&t, &local)) local = std::tm{};
        shown = fmt::format("{:02}:{:02}", local.tm_hour, local.tm_min);
        minute = secs / 60;
    }
    return shown;
}

}  // namespace

std::string clock_text(std::uint64_t secs) { return clock_of(secs); }

// Ignores case for A to Z only; bytes outside ASCII must match exactly. Partner lookups, muting
// and the hash below all rest on this rule.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

// [SECTION] Values

Entry Entry::make(Chan chan, std::string speaker, std::string partner, std::string text) {
    // The clock is read once, so the shown time and the stored seconds belong to the same moment.
    const std::uint64_t at = vorn::unix_now().secs;
    return Entry{chan, std::move(speaker), std::move(partner), std::move(text), clock_of(at), at};
}

Tab Tab::channels(std::vector<Chan> chans, std::string title) { return Tab{std::move(chans), std::move(title), 0}; }

Tab Tab::thread(std::string partner) {
    // Copied first, because the next line moves `partner` away.
    std::string title = partner;
    return Tab{std::move(partner), std::move(title), 0};
}

bool Tab::holds(const Entry& e) const {
    // A thread matches on the partner and not the speaker, so it holds both sides of a
    // conversation.
    if (shows.index() == 1) return e.chan == Chan::Whisper && same_name(e.partner, *std::get_if<1>(&shows));
    const auto& list = *std::get_if<0>(&shows);
    return std::find(list.begin(), list.end(), e.chan) != list.end();
}

bool Tab::only(Chan c) const {
    // For a thread chans() is null, so the answer is false even for Whisper.
    const auto* list = chans();
    return list && list->size() == 1 && list->front() == c;
}

std::string Target::caption() const {
    if (const std::string* p = partner()) return i18n::fill(i18n::tr("chatwin.to_p"), {{"p", *p}});
    return std::string(std::get<Chan>(to).label());
}

// [SECTION] Entries

Entries::const_iterator::const_iterator(const Entries* es, bool at_end) : es_(es) {
    if (at_end) {
        // The end stands past the last entry of every group with no current group, the same state
        // settle() leaves once all groups are used up.
        for (std::size_t g = 0; g < Chan::GROUPS; ++g) pos_[g] = static_cast<std::uint32_t>(es->groups_[g].size());
        cur_ = Chan::GROUPS;
        return;
    }
    settle();
}

// One step of a merge: each group is a queue in arrival order, and the entry with the lowest
// sequence number among the queues' next ones becomes current. With 4 and 9 in one group and 5 in
// another, the order is 4, 5, 9. If nothing is left, cur_ stays at GROUPS.
void Entries::const_iterator::settle() {
    cur_ = Chan::GROUPS;
    std::uint64_t best = std::numeric_limits<std::uint64_t>::max();
    for (std::size_t g = 0; g < Chan::GROUPS; ++g) {
        const auto& q = es_->groups_[g];
        if (pos_[g] < q.size() && q[pos_[g]].seq < best) {
            best = q[pos_[g]].seq;
            cur_ = g;
        }
    }
}

const Entry& Entries::operator[](std::size_t i) const {
    // Steps through the merge from the oldest entry, so the cost grows with i; i must be below the
    // number of entries.
    auto it = begin();
    std::advance(it, static_cast<std::ptrdiff_t>(i));
    return *it;
}

// The newest entry is the last of some group, so comparing the groups' last sequence numbers is
// enough. There must be at least one entry, as `last` is otherwise null.
const Entry& Entries::back() const {
    const Kept* last = nullptr;
    for (const auto& q : groups_)
        if (!q.empty() && (!last || q.back().seq > last->seq)) last = &q.back();
    return last->entry;
}

// FNV-1a over lower-cased bytes. It must fold case exactly as same_name does: names that compare
// equal have to hash alike, or the partner lookup would miss them.
std::size_t Entries::NameHash::operator()(std::string_view s) const noexcept {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (char c : s) h = (h ^ static_cast<unsigned char>(ascii_lower(c))) * 0x100000001b3ull;
    return static_cast<std::size_t>(h);
}

bool Entries::NameEq::operator()(std::string_view a, std::string_view b) const noexcept { return same_name(a, b); }

// Keeps the running totals per channel, overall and per whisper partner, so those counts need no
// walk over the entries. Every entry added must pass here and every one removed through forget().
void Entries::count(const Entry& e) {
    ++chans_[e.chan];
    ++size_;
    if (e.chan != Chan::Whisper) return;
    if (auto it = partners_.find(std::string_view(e.partner)); it != partners_.end()) ++it->second;
    else partners_.emplace(e.partner, 1);
}

void Entries::forget(const Entry& e) {
    --chans_[e.chan];
    --size_;
    if (e.chan != Chan::Whisper) return;
    auto it = partners_.find(std::string_view(e.partner));
    // A partner whose last whisper leaves is erased, so the map holds no zero counts.
    if (it != partners_.end() && --it->second == 0) partners_.erase(it);
}

void Entries::push_back(Entry e) {
    // Counted before the move below empties the entry's strings.
    count(e);
    groups_[e.chan.group()].push_back(Kept{next_seq_++, std::move(e)});
}

std::optional<Entry> Entries::drop_oldest(std::uint8_t group) {
    if (in_group(group) == 0) return std::nullopt;
    auto& q = groups_[group];
    // forget() reads the partner's name, so it has to run before the entry is moved out.
    forget(q.front().entry);
    std::optional<Entry> gone(std::move(q.front().entry));
    q.pop_front();
    return gone;
}

// Replaces everything and rebuilds the counts by adding the entries one by one. The sequence
// number runs on from its old value; only its order matters. The caps are not applied here.
void Entries::assign(List list) {
    for (auto& q : groups_) q.clear();
    chans_ = {};
    size_ = 0;
    partners_.clear();
    for (Entry& e : list) push_back(std::move(e));
}

std::size_t Entries::with_partner(std::string_view partner) const {
    auto it = partners_.find(partner);
    return it == partners_.end() ? 0 : it->second;
}

// [SECTION] The model

std::vector<Tab> default_tabs() {
    std::vector<Tab> tabs;
    tabs.reserve(Chan::COUNT);
    std::vector<Chan> all;
    for (std::size_t i = 0; i < Chan::COUNT; ++i) all.push_back(Chan::at(i));
    tabs.push_back(Tab::channels(std::move(all), "All"));
    // One tab per channel, in this order (not the channel order).
    constexpr Chan ONE[] = {Chan::General, Chan::Notice, Chan::Party,   Chan::Guild,   Chan::System,
                            Chan::Global,  Chan::Selling, Chan::Buying, Chan::Lfp};
    static_assert(std::size(ONE) == 9, "ten default tabs with All");
    // Whisper gets no tab of its own: whispers show under All and in the partner threads that
    // hear() opens.
    for (Chan c : ONE) tabs.push_back(Tab::channels({c}, std::string(c.label())));
    return tabs;
}

// A fingerprint of the model: tab count, entry count and the sum of unread counts. hear() stores
// it at its end and compares it at its next start to notice changes made in between.
ChatWin::Left ChatWin::left_after() const {
    Left l{tabs.size(), entries.size(), 0};
    for (const Tab& t : tabs) l.unread += t.unread;
    return l;
}

namespace {

// A whisper's banner: the same partner again keeps counting its run, another one starts anew.
void raise_banner(ChatWin& w, const Entry& e) {
    // Whispers from A, A, B give runs of 1, 2, 1 and totals of 1, 2, 3; the serial rises with each
    // of them.
    ++w.banner_serial;
    if (w.banner && same_name(w.banner->first, e.partner)) {
        w.banner->second = e.text;
        ++w.banner_run;
        ++w.banner_total;
        return;
    }
    // The total goes on while a banner is still up and restarts at 1 otherwise, so it must be
    // worked out before the banner is replaced.
    w.banner_total = w.banner ? w.banner_total + 1 : 1;
    w.banner = std::pair{e.partner, e.text};
    w.banner_run = 1;
}

// Tab `i` holds the new entry: its unread count (one-channel tabs and threads only, when
// `counted`), and a view scrolled back keeps showing the same lines.
void count_in_tab(ChatWin& w, std::size_t i, bool counted) {
    Tab& t = w.tabs[i];
    // The selected tab collects unread entries only while `away` is set. All and other tabs of
    // several channels never count.
    if (counted && (i != w.selected || w.away) && (t.is_thread() || t.chans()->size() == 1)) ++t.unread;
    if (i == w.selected) {
        // The view counts back from the newest entry, so one more entry below means one more step
        // back to stay on the same lines.
        if (w.scroll != 0) {
            ++w.scroll;
            ++w.unseen;
        } else if (w.feel.pos > 1) {
            ++w.feel.added;
            ++w.unseen;
        }
        return;
    }
    if (w.kept_scroll.empty()) return;
    // Tabs not on view keep their pair of scroll and unseen under their title; a stored scroll of
    // 0 needs no shift.
    if (auto it = w.kept_scroll.find(t.title); it != w.kept_scroll.end() && it->second.first != 0) {
        ++it->second.first;
        ++it->second.second;
    }
}

}  // namespace

// Takes in one line: opens a thread for a new whisper partner, raises the banner, makes room in
// the group, stores the entry and updates the tabs' counts. `me` is the player's own name and may
// be empty, in which case no line counts as the player's.
void ChatWin::hear(Entry e, std::string_view me) {
    // Must come first: the thread opened below changes the tab count and would look like an
    // outside change.
    const bool changed_outside = left_after() != left_;
    if (e.chan == Chan::Whisper && !e.partner.empty() && !thread(e.partner)) {
        tabs.push_back(Tab::thread(e.partner));
        cap_threads();
    }
    const bool mine = !me.empty() && same_name(e.speaker, me);
    // Banner, unless the window shows this partner's thread.
    const Tab* sel = selected < tabs.size() ? &tabs[selected] : nullptr;
    const bool in_view = !away && sel && sel->is_thread() && same_name(*sel->partner(), e.partner);
    if (!in_view && e.chan == Chan::Whisper && !mine && !e.partner.empty()) raise_banner(*this, e);

    // The cap first: the oldest entry of the group leaves (its tabs are clamped below).
    const std::uint8_t group = e.chan.group();
    std::optional<Entry> dropped;
    // A group at its cap gives up one entry for the new one: a 301st General line pushes out the
    // oldest of the 300.
    if (entries.in_group(group) >= e.chan.cap()) dropped = entries.drop_oldest(group);
    entries.push_back(std::move(e));
    const Entry& added = entries.back();

    // One pass over the tabs. Unread counts never come from system lines or the hero's own
    // words (compared byte for byte here). Every tab with unread entries counts no more than it
    // holds: each count added here comes with the entry it counts, so only the dropped entry's
    // tabs need clamping, unless the tabs or counts were changed from outside.
    const bool counted = added.chan != Chan::System && !(!me.empty() && added.speaker == me);
    Left after{tabs.size(), entries.size(), 0};
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        Tab& t = tabs[i];
        if (t.holds(added)) count_in_tab(*this, i, counted);
        // Runs after the new entry was counted: a Party tab with 300 unread goes to 301, then back
        // to the 300 entries that remain.
        if (!changed_outside && dropped && t.unread > 0 && t.holds(*dropped))
            chatwin::clamp_unread(std::span<Tab>(&t, 1), entries);
        after.unread += t.unread;
    }
    // After an outside change any count may be off, so all tabs are clamped and the fingerprint is
    // taken afresh.
    if (changed_outside) {
        chatwin::clamp_unread(tabs, entries);
        after = left_after();
    }
    left_ = after;
    unsaved = true;
    rows_changed = true;
}

void ChatWin::cap_threads() {
    std::size_t threads = 0;
    for (const Tab& t : tabs) threads += t.is_thread();
    while (threads > MAX_THREADS) {
        // Finds the first thread that is not selected. New threads are added at the end, so the
        // longest open one goes first and the one being read stays.
        std::size_t i = 0;
        while (i < tabs.size() && (!tabs[i].is_thread() || i == selected)) ++i;
        if (i == tabs.size()) return;
        const std::string title = tabs[i].title;
        tabs.erase(tabs.begin() + static_cast<std::ptrdiff_t>(i));
        // The tab list is already one shorter here, so the + 1 restores its old length: only a
        // selection that pointed at a real tab moves down.
        if (selected > i && selected < tabs.size() + 1) --selected;
        // Scroll positions are keyed by title, so the stored one must stay if another tab bears
        // the same title.
        if (std::none_of(tabs.begin(), tabs.end(), [&](const Tab& t) { return t.title == title; }))
            kept_scroll.erase(title);
        --threads;
        unsaved = true;
        rows_changed = true;
    }
}

std::size_t ChatWin::open_thread(std::string_view name) {
    std::optional<std::size_t> at = thread(name);
    if (!at) {
        tabs.push_back(Tab::thread(std::string(name)));
        cap_threads();
        // Read after cap_threads(), which may have removed a tab in front and shifted the new one.
        at = tabs.size() - 1;
    }
    select(*at);
    unsaved = true;
    if (banner && same_name(banner->first, name)) banner.reset();
    return *at;
}

void ChatWin::shut(std::size_t index) {
    // Only threads can be closed; channel tabs and bad indexes are ignored.
    if (index >= tabs.size() || !tabs[index].is_thread()) return;
    tabs.erase(tabs.begin() + static_cast<std::ptrdiff_t>(index));
    // Closing the selected thread falls back to the first tab; closing one before it shifts the
    // selection down so it stays on the same tab.
    if (selected == index) selected = 0;
    else if (selected > index) --selected;
    unsaved = true;
    rows_changed = true;
}

void ChatWin::select(std::size_t index) {
    if (index >= tabs.size()) return;
    // Puts away the scroll of the tab being left, or removes a stale one if that tab is at the
    // newest line. Selecting the current tab again stores the pair and takes it straight back, so
    // its view does not jump.
    if (selected < tabs.size()) {
        const std::string& title = tabs[selected].title;
        if (scroll != 0) kept_scroll[title] = {scroll, unseen};
        else kept_scroll.erase(title);
    }
    Tab& tab = tabs[index];
    tab.unread = 0;
    // Taken out of the map, because from here on `scroll` and `unseen` are the live values for
    // this tab.
    if (auto node = kept_scroll.extract(tab.title)) {
        scroll = node.mapped().first;
        unseen = node.mapped().second;
    } else {
        scroll = 0;
        unseen = 0;
    }
    // Needs the old selection, so it runs before `selected` is set. Motion left over from the old
    // tab is cleared, and the slide direction is 1 towards a later tab, -1 towards an earlier one.
    if (index != selected) {
        feel.pos = 0;
        feel.vel = 0;
        feel.glide.reset();
        feel.touch_from.reset();
        feel.touch_last.reset();
        feel.added = 0;
        feel.drag = 0;
        feel.slide_at = std::numeric_limits<float>::quiet_NaN();
        feel.slide_dir = index > selected ? 1.0f : -1.0f;
        feel.slide_len = 96;
    }
    selected = index;
    feel.reveal_selected = true;  // the phone strip brings the pill into view
    rows_changed = true;
    tab_switched = true;
}

Target ChatWin::target() const {
    if (selected >= tabs.size()) return Target::chan(target_chan);
    const Tab& t = tabs[selected];
    if (const std::string* p = t.partner()) return Target::name(*p);
    const auto& list = *t.chans();
    // Channels before Notice in the enum, General to Lfp, can be written to from their own tab.
    // Tabs for Notice, System or Whisper, and those of several channels, use target_chan.
    if (list.size() == 1 && list.front() < Chan::Notice) return Target::chan(list.front());
    return Target::chan(target_chan);
}

std::optional<std::size_t> ChatWin::thread(std::string_view name) const {
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (const std::string* p = tabs[i].partner(); p && same_name(*p, name)) return i;
    return std::nullopt;
}

std::vector<const Entry*> ChatWin::shown() const {
    const Tab* view = selected < tabs.size() ? &tabs[selected] : nullptr;
    const std::uint64_t now = vorn::unix_now().secs;
    // The pointers refer to the stored entries, so use them before `entries` changes. A clock
    // reading of 0 is passed on as no time, which switches the age limit off.
    return found(entries, view, find, search_all, since, now == 0 ? std::nullopt : std::optional(now));
}

// [SECTION] Routing, trimming, finding

namespace {

bool muted_speaker(const Entry& e, std::span<const std::string> muted) {
    // A line without a speaker cannot be muted.
    if (e.speaker.empty()) return false;
    return std::any_of(muted.begin(), muted.end(), [&](const std::string& m) { return same_name(m, e.speaker); });
}

}  // namespace

Routes routes(std::span<const Tab> tabs, const Entry& entry, std::span<const Chan> hidden,
              std::span<const std::string> muted) {
    Routes r;
    if (muted_speaker(entry, muted)) return r;
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].holds(entry)) r.tabs.push_back(i);
    r.in_box = std::find(hidden.begin(), hidden.end(), entry.chan) == hidden.end();
    return r;
}

bool routed(std::span<const Tab> tabs, const Entry& entry, std::span<const std::string> muted) {
    if (muted_speaker(entry, muted)) return false;
    // Gives the same yes or no as a non-empty tab list from routes(), but stops at the first tab
    // that holds the entry.
    return std::any_of(tabs.begin(), tabs.end(), [&](const Tab& t) { return t.holds(entry); });
}

// Drops public posts older than a day and whatever exceeds a group's cap. Without `now`, only the
// caps apply.
void trim(Entries& entries, std::optional<std::uint64_t> now) {
    constexpr std::uint64_t DAY = 86'400;
    std::array<std::size_t, Chan::GROUPS> left{};
    for (std::uint8_t g = 0; g < Chan::GROUPS; ++g) left[g] = entries.in_group(g);
    entries.erase_if([&](const Entry& e) {
        const std::uint8_t g = e.chan.group();
        // An entry with time 0 has no known age and is kept. Testing for a later `now` first keeps
        // the unsigned subtraction from wrapping. An age of exactly 86400 seconds still stays.
        const bool stale = e.chan.is_public() && e.at != 0 && now && *now > e.at && *now - e.at > DAY;
        if (stale || left[g] > group_cap(g)) {
            // Stale posts count towards the excess: with 1002 posts, two stale ones removed first
            // bring the group to 1000 and no more have to go.
            --left[g];
            return true;
        }
        return false;
    });
}

void trim(Entries& entries) {
    const std::uint64_t now = vorn::unix_now().secs;
    trim(entries, now == 0 ? std::nullopt : std::optional(now));
}

// Lowers each unread count to the number of entries the tab still holds, and never raises one. It
// reads the running totals, so no entry is visited.
void clamp_unread(std::span<Tab> tabs, const Entries& entries) {
    for (Tab& t : tabs) {
        if (t.unread == 0) continue;
        std::size_t held = 0;
        if (const std::string* p = t.partner()) {
            held = entries.with_partner(*p);
        } else {
            std::uint16_t seen = 0;  // a channel listed twice counts once
            for (Chan c : *t.chans()) {
                // One bit per channel; the ten channels fit the 16 bits.
                if (seen & (1u << c)) continue;
                seen = static_cast<std::uint16_t>(seen | (1u << c));
                held += entries.in_chan(c);
            }
        }
        if (held < t.unread) t.unread = static_cast<std::uint32_t>(held);
    }
}

std::vector<const Entry*> found(const Entries& entries, const Tab* view, std::string_view find, bool all,
                                std::uint8_t since, std::optional<std::uint64_t> now) {
    std::vector<const Entry*> out;
    const std::string_view needle_raw = text::trim(find);
    // With no search text the tab's entries come back whole; `all` and the age limit play no part.
    if (needle_raw.empty()) {
        if (!view) return out;
        for (const Entry& e : entries)
            if (view->holds(e)) out.push_back(&e);
        return out;
    }
    std::optional<std::uint64_t> limit;
    // `since` cycles through three choices: 0 is ten minutes, 1 an hour, 2 no limit; 3 is ten
    // minutes again.
    const std::uint64_t span = since % 3 == 0 ? 600 : since % 3 == 1 ? 3600 : 0;
    // Skipped when the clock is below the span, as the subtraction would wrap.
    if (span != 0 && now && *now >= span) limit = *now - span;
    const std::string needle = text::to_lower(needle_raw);
    for (const Entry& e : entries) {
        if (!all && !(view && view->holds(e))) continue;
        if (limit && e.at < *limit) continue;
        // Both sides are lower-cased, so case does not matter; a match in the text or the speaker
        // is enough.
        if (text::to_lower(e.text).find(needle) != std::string::npos ||
            text::to_lower(e.speaker).find(needle) != std::string::npos)
            out.push_back(&e);
    }
    return out;
}

}  // namespace chatwin
