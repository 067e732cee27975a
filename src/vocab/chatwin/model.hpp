// The chat window's model (chatwin::ChatWin): its tabs, its entries within the channel caps,
// taking in a line (hear), opening, closing and selecting tabs, what the selected tab shows,
// and the routing rule the chat log applies. The window's interface draws from it; the
// history saver writes it while `unsaved` is set.
#pragma once

#include <algorithm>
#include <array>
#include <iterator>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/color.hpp"
#include "vocab/chatwin/chan.hpp"

namespace chatwin {

// [SECTION] Values

// One line of the chat window.
struct Entry {
    Chan chan;
    std::string speaker;  // empty for server notices
    std::string partner;  // the whisper partner of a Whisper entry, else empty
    std::string text;
    std::string clock;    // local "HH:MM" when it was made
    std::uint64_t at = 0; // Unix seconds when it was made; 0 when the clock reads earlier

    // An entry stamped with the current time ("new" in the design's words).
    static Entry make(Chan chan, std::string speaker, std::string partner, std::string text);
    friend bool operator==(const Entry&, const Entry&) = default;
};

// One tab: a list of channels, or a whisper partner's thread.
struct Tab {
    std::variant<std::vector<Chan>, std::string> shows;
    std::string title;
    std::uint32_t unread = 0;

    static Tab channels(std::vector<Chan> chans, std::string title);
    static Tab thread(std::string partner);  // titled with the partner's name

    bool is_thread() const { return shows.index() == 1; }
    const std::string* partner() const { return std::get_if<std::string>(&shows); }
    const std::vector<Chan>* chans() const { return std::get_if<std::vector<Chan>>(&shows); }
    // A thread of the entry's partner (a Whisper), or a channel tab listing its channel.
    bool holds(const Entry& e) const;
    // A channel tab whose list is exactly this one channel.
    bool only(Chan c) const;
    friend bool operator==(const Tab&, const Tab&) = default;
};

// Where a tab's typed lines go: a channel or a whisper partner.
struct Target {
    std::variant<Chan, std::string> to;

    static Target chan(Chan c) { return Target{c}; }
    static Target name(std::string n) { return Target{std::move(n)}; }
    const std::string* partner() const { return std::get_if<std::string>(&to); }
    // A channel's label, or "chatwin.to_p" filled with the partner's name.
    std::string caption() const;
    friend bool operator==(const Target&, const Target&) = default;
};

// A speaker's name on the phone rows: tapping it whispers, holding it opens the speaker menu.
// x from the sheet's left edge, y upward from the rows' bottom in the stack's coordinates (px).
struct NameArea {
    std::string name;
    float x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const NameArea&, const NameArea&) = default;
};

// One run of a speaker's phone messages under one head, for the sticky speaker bar: the name
// shown, its colour, the head's time, the bottom offset of the run's newest message and the
// top of the head's name row (px upward from the stack's bottom).
struct PRun {
    std::string name;
    engine::render::Color colour;
    std::string time;
    float bottom = 0;
    float head_top = 0;
    friend bool operator==(const PRun&, const PRun&) = default;
};

// The finger (or mouse button) down on the phone sheet.
struct Gesture {
    enum class Area : std::uint8_t { OnStrip, OnRows, OnInput };
    enum class Phase : std::uint8_t { Undecided, Vertical, Horizontal };
    glm::vec2 start{0}, last{0};  // chat-view px
    glm::vec2 vel{0};             // smoothed, px per second
    float started_at = 0, moved_at = 0;
    float start_value = 0;        // the scroll value at the press
    Area area = Area::OnRows;
    Phase phase = Phase::Undecided;
};

// A tab switch decided by a swipe, carried out 0.12 s after `at`.
struct Swipe {
    float at = 0;
    float dir = 0;  // +1 or -1
    std::size_t tab = 0;
};

// The interface's touch state. The model resets only pos to slide_len (and reveal_selected
// on select); the rest is the phone sheet's own. Lengths are px of the chat view, times are
// engine seconds.
struct Feel {
    float pos = 0;                      // phone list moved back from the newest line (list scroll)
    float vel = 0;                      // its speed
    std::optional<float> glide;         // where the list glides to
    std::optional<float> touch_from;    // touch tracking
    std::optional<float> touch_last;    // touch tracking
    std::uint64_t added = 0;            // entries that arrived while moved back (new below)
    float drag = 0;                     // sideways drag of the rows (drag x)
    float slide_at = 0;                 // tab-switch slide start; NaN: the interface stamps it
    float slide_dir = 0;                // +1 or -1
    float slide_len = 0;                // distance

    // [SECTION] The phone sheet (placement, keyboard, slides)
    bool sheet_was_closed = true;       // the sheet was closed in the last frame
    bool waits_to_turn = false;         // pushed away until the screen turns upright
    std::optional<float> keyboard_since;
    float last_keyboard = 0;            // the last positive keyboard height, logical px
    float lift = 0, lift_target = 0;    // the input row's lift by the keyboard, logical px
    bool lift_riding = false, lift_rode = false;
    float drag_y = 0;                   // the sheet pulled down by the strip
    std::optional<std::size_t> tray_editing;  // the saved message being changed

    // [SECTION] The rows (message stack)
    std::optional<float> list_content;  // the stack's height when wholly measured
    std::optional<float> list_max;      // the largest list scroll, when known
    float list_built_scroll = 0;        // the scroll the rows were last built at
    float view_height = 0;              // the rows' viewport as last measured
    std::vector<NameArea> name_areas;
    std::vector<PRun> sticky_groups;
    std::optional<std::size_t> sticky_group;
    bool thread_banner = false;         // the "To {name}" banner tops the rows

    // [SECTION] The tab strip
    float strip_scroll = 0, strip_vel = 0, strip_max = 0;
    std::optional<float> strip_glide_to;
    std::optional<std::size_t> pill_held;  // the tab whose pill is under the finger
    bool reveal_selected = false;          // scroll the selected pill into view

    // [SECTION] Touches
    std::optional<Gesture> gesture;
    std::optional<Swipe> swipe;
    std::optional<glm::vec2> touch_was;  // last frame's touch, logical px
    bool touch_seen = false;             // from the first touch on, the mouse is ignored
    bool hit_pressed = false;            // a button of the sheet took this frame's press

    // [SECTION] Notes
    std::optional<std::string> note;     // a short text shown over the message row
    float note_at = 0;
};

// [SECTION] Entries

// The kept entries, oldest first. Each group's entries sit in a queue of their own, so the
// oldest of a group leaves in constant time however the groups interleave; iteration merges
// the queues back into arrival order. Running counts per channel, group and whisper partner
// keep taking in a line from ever walking the whole list. Changed only through these methods.
class Entries {
public:
    using List = std::deque<Entry>;

    class const_iterator {
    public:
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using reference = const Entry&;
        using pointer = const Entry*;
        using iterator_category = std::forward_iterator_tag;

        const_iterator() = default;
        reference operator*() const { return es_->groups_[cur_][pos_[cur_]].entry; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++() {
            ++pos_[cur_];
            settle();
            return *this;
        }
        const_iterator operator++(int) {
            auto old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.cur_ == b.cur_ && a.pos_ == b.pos_; }

    private:
        friend class Entries;
        const_iterator(const Entries* es, bool at_end);
        void settle();  // cur_ = the group whose next entry is the oldest

        const Entries* es_ = nullptr;
        std::array<std::uint32_t, Chan::GROUPS> pos_{};
        std::size_t cur_ = Chan::GROUPS;  // GROUPS: the end
    };

    const_iterator begin() const { return const_iterator(this, false); }
    const_iterator end() const { return const_iterator(this, true); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The i-th entry in arrival order (walks the list: for tests and rare look-ups).
    const Entry& operator[](std::size_t i) const;
    const Entry& front() const { return *begin(); }
    const Entry& back() const;
    // A copy in arrival order.
    List list() const { return List(begin(), end()); }

    void push_back(Entry e);
    // Removes the oldest entry of a group and gives it back; none when the group has none.
    std::optional<Entry> drop_oldest(std::uint8_t group);
    // Removes every entry the predicate takes (each group's visited oldest first); the number removed.
    template <class P>
    std::size_t erase_if(P pred) {
        std::size_t n = 0;
        for (auto& q : groups_)
            n += std::erase_if(q, [&](const Kept& k) {
                if (!pred(k.entry)) return false;
                forget(k.entry);
                return true;
            });
        return n;
    }
    void assign(List list);
    void clear() { assign({}); }

    std::size_t in_group(std::uint8_t group) const { return group < groups_.size() ? groups_[group].size() : 0; }
    std::size_t in_chan(Chan c) const { return chans_[c]; }
    // Whisper entries with this partner (ASCII letters in any case).
    std::size_t with_partner(std::string_view partner) const;

    friend bool operator==(const Entries& a, const Entries& b) {
        return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    struct Kept {
        std::uint64_t seq;  // arrival number, increasing
        Entry entry;
    };
    void count(const Entry& e);
    void forget(const Entry& e);

    std::array<std::deque<Kept>, Chan::GROUPS> groups_;
    std::uint64_t next_seq_ = 0;
    std::size_t size_ = 0;
    std::array<std::size_t, Chan::COUNT> chans_{};
    // Partner names compared with ASCII letters in any case, looked up without a copy.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept;
    };
    struct NameEq {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const noexcept;
    };
    std::unordered_map<std::string, std::size_t, NameHash, NameEq> partners_;
};

// [SECTION] The model

// The ten default tabs: "All", then one per channel in the design's order.
std::vector<Tab> default_tabs();

// Thread tabs beyond this many close their oldest unselected one, so a flood of whispers
// from ever new names cannot grow the tab strip without bound.
inline constexpr std::size_t MAX_THREADS = 50;

struct ChatWin {
    std::string owner;                    // the character whose history this is
    std::vector<Tab> tabs = default_tabs();
    Entries entries;
    std::size_t selected = 0;             // at or past the end: no tab
    std::size_t scroll = 0;               // entries scrolled back from the newest
    std::uint32_t unseen = 0;             // arrived in the selected tab while scrolled back
    std::map<std::string, std::pair<std::size_t, std::uint32_t>> kept_scroll;  // title -> (scroll, unseen)
    std::string find;                     // the search row's text
    bool search_all = false;              // find through every channel
    std::uint8_t since = 2;               // 0: 10 minutes, 1: an hour, 2: any time (mod 3)
    Chan target_chan = Chan::General;     // where a tab of several channels posts
    std::optional<std::pair<std::string, std::string>> banner;  // (partner, text)
    std::uint32_t banner_run = 0;         // whispers of that partner in a row
    std::uint32_t banner_total = 0;
    std::uint64_t banner_serial = 0;      // grows with every banner raised, never starts over
    bool unsaved = false;                 // the history must be written
    bool keep_file = false;               // the owner's file is broken and stays as it is
    bool rows_changed = true;             // the body must be built again (the interface clears it)
    bool tab_switched = true;             // a tab was selected since the interface looked
    bool away = false;                    // the window is not on screen
    bool want_focus = false;              // the input line should take the keyboard
    std::uint8_t enter_hold = 0;          // frames the Enter handling stands aside
    std::vector<std::pair<std::string, float>> hit_back;  // (name, until)
    std::vector<std::uint32_t> hit_back_secs;
    std::optional<std::uint32_t> wait_shown;
    std::optional<std::string> menu_for;  // the speaker whose menu is open
    std::array<float, 2> menu_at{};       // where it opens (virtual pixels of the drawing)
    bool settings_open = false;
    bool search_open = false;
    bool tray_open = false;
    std::uint8_t post_state = 0;          // 0 open, 1 shut, 2 read only
    std::size_t tab_scroll = 0;
    float opened_at = 0;
    std::optional<float> closing_since;   // engine time the phone sheet's close slide began
    std::uint32_t line_bytes = 0;         // phone: the input line's bytes as last kept
    bool strip_dirty = true;              // phone: the tab strip must be built again
    Feel feel;

    // Takes in one entry; `me` is the hero's name (may be empty).
    void hear(Entry entry, std::string_view me);
    // The partner's thread (made when missing), selected; returns its index.
    std::size_t open_thread(std::string_view name);
    // Closes a thread tab; anything else does nothing.
    void shut(std::size_t index);
    void select(std::size_t index);
    Target target() const;
    std::optional<std::size_t> thread(std::string_view name) const;
    // What the selected tab shows under the find text and time limit, oldest first.
    std::vector<const Entry*> shown() const;

private:
    void cap_threads();
    // What hear left behind: when tabs, entries or unread counts were changed from outside
    // since, the next hear clamps every tab; otherwise only the tabs that held a dropped entry
    // can hold fewer entries than they count.
    struct Left {
        std::size_t tabs = 0, entries = 0;
        std::uint64_t unread = 0;
        friend bool operator==(const Left&, const Left&) = default;
    };
    Left left_after() const;
    Left left_;
};

// [SECTION] Functions

// Which of `tabs` hold the entry (none for a muted speaker) and whether its channel may show
// in the chat box.
struct Routes {
    std::vector<std::size_t> tabs;
    bool in_box = false;
};
Routes routes(std::span<const Tab> tabs, const Entry& entry, std::span<const Chan> hidden,
              std::span<const std::string> muted);
// The same answer without the list: whether any tab takes the entry.
bool routed(std::span<const Tab> tabs, const Entry& entry, std::span<const std::string> muted);

// Drops public posts older than a day (when `now` is known) and the oldest entries of each
// group beyond its cap; kept entries keep their order.
void trim(Entries& entries, std::optional<std::uint64_t> now);
void trim(Entries& entries);  // with the system clock

// Every tab with unread entries gets at most as many as it holds.
void clamp_unread(std::span<Tab> tabs, const Entries& entries);

// The find rule of shown(): entries that the view holds (or every entry with `all`), within
// the time limit of `since`, whose text or else speaker contains the find text in any case.
std::vector<const Entry*> found(const Entries& entries, const Tab* view, std::string_view find, bool all,
                                std::uint8_t since, std::optional<std::uint64_t> now);

// Local "HH:MM" of a Unix time.
std::string clock_text(std::uint64_t secs);

// ASCII letters compared without case; every other byte exactly.
bool same_name(std::string_view a, std::string_view b);

}  // namespace chatwin
