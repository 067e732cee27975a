// The game server's friend, letter and chat-room frames: decoded into the model
// (friends::apply) and turned into chat lines, boxes and windows (friends::report).
#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "engine/base/bytes.hpp"
#include "engine/log/log.hpp"
#include "friends/friends.hpp"
#include "net/parse.hpp"
#include "tooltip/texts.hpp"

namespace friends {

namespace {

using C = Change;
using Span = std::span<const std::uint8_t>;

constexpr std::size_t NAME = 10;
// The taller height makes room for the row of shown items under the body.
constexpr float READ_H = 182, READ_H_SHOWN = 234;
// A server cannot grow the lists past these: the list frame's count byte, and requests that
// wait for an answer.
constexpr std::size_t MAX_FRIENDS = 255, MAX_REQUESTS = 64, MAX_LETTERS = 255, BODY_LOGGED = 120;

// Reads the low byte first and gives 0 past the frame's end. As 0 could also be a real key,
// callers check the size before they rely on it.
std::uint16_t u16(Span f, std::size_t at) { return bytes::le<std::uint16_t>(f, at).value_or(0); }
// A field cut short by the frame's end is read as far as it goes. `at` must not lie beyond the
// end, or the unsigned subtraction wraps.
std::string field(Span f, std::size_t at, std::size_t n) { return net::cstr(f.subspan(at, std::min(n, f.size() - at))); }
std::string shown_name(std::string_view s) { return text::debug(s); }

// Byte 5, the size of the letter box, is stored even when the frame ends there and no change is
// reported. Friend records follow from byte 7, each 10 bytes of name and one of state, so the
// second starts at 18 with its state at 28.
std::optional<C> init(Messenger& m, Span f) {
    if (f.size() <= 5) return std::nullopt;
    m.mailbox = f[5];
    if (f.size() == 6) return std::nullopt;
    std::vector<Friend> list;
    for (std::size_t i = 0; i < f[6]; ++i) {
        const std::size_t at = 7 + 11 * i;
        if (at + NAME >= f.size()) break;  // the state byte lies beyond the frame
        list.push_back({field(f, at, NAME), f[at + NAME]});
    }
    // The new list is built apart and replaces the old one whole, so friends missing from the
    // frame vanish. The chosen row belonged to the old list and is dropped with it.
    m.friends = std::move(list);
    m.friend_row.reset();
    return C::Init{f[4]};
}

// Reads f[3] unchecked; apply makes sure it is there. Sub-code 1 adds a friend, and the other
// known ones become refusals that carry a text number and, for 0 and 4, the name the text is
// about.
std::optional<C> added(Messenger& m, Span f) {
    const std::uint8_t sub = f[3];
    if (sub == 1) {
        if (f.size() <= 14) return std::nullopt;
        std::string name = field(f, 4, NAME);
        // A name already listed is not added twice and keeps its old state, yet the change is
        // still reported. The same holds for a new name when the list is full.
        const bool listed = std::ranges::any_of(m.friends, [&](const Friend& x) { return x.name == name; });
        if (!listed && m.friends.size() < MAX_FRIENDS) m.friends.push_back({name, f[14]});
        return C::Added{std::move(name)};
    }
    switch (sub) {
        case 0:
        case 4:
            if (f.size() <= 13) return std::nullopt;
            return C::Refused{sub == 0 ? 1047u : 1049u, field(f, 4, NAME)};
        case 3: return C::Refused{1048, std::nullopt};
        case 5: return C::Refused{1050, std::nullopt};
        case 6: return C::Refused{1068, std::nullopt};
        default: return std::nullopt;
    }
}

std::optional<C> deleted(Messenger& m, Span f) {
    if (f[3] == 0) return C::Refused{1052, std::nullopt};
    if (f[3] != 1 || f.size() <= 13) return std::nullopt;
    std::string name = field(f, 4, NAME);
    std::erase_if(m.friends, [&](const Friend& x) { return x.name == name; });
    m.friend_row.reset();
    return C::Deleted{std::move(name)};
}

// The change is returned even for a name that is not in the list, because the reporter also uses
// it to end a wait in m.asked.
std::optional<C> state(Messenger& m, Span f) {
    if (f.size() <= 13) return std::nullopt;
    std::string name = field(f, 3, NAME);
    const auto it = std::ranges::find(m.friends, name, &Friend::name);
    if (it != m.friends.end()) it->state = f[13];
    return C::State{std::move(name), f[13]};
}

// The fixed fields run on without gaps: 6 + 10 = 16, 16 + 30 = 46, 46 + 32 = 78, where the state
// byte sits. The size test for that last byte therefore covers them all.
std::optional<C> arrived(Messenger& m, Span f) {
    if (f.size() <= 78) return std::nullopt;
    const std::uint16_t key = u16(f, 4);
    Letter l{field(f, 6, 10), field(f, 16, 30), field(f, 46, 32), f[78] == 0};
    // The box holds what the server said it holds (the most a size byte can say before it has).
    const std::size_t most = m.mailbox ? m.mailbox : MAX_LETTERS;
    // A key already in the box is overwritten even when the box is full, since that does not make
    // it grow.
    if (!m.letters.contains(key) && m.letters.size() >= most) {
        // The exchange lets the warning through once; removed() clears the flag when a letter
        // goes, and the next overflow is logged again.
        if (!std::exchange(m.letters_full, true))
            engine::log::warn("friends: the letter box holds {} letters already; letter {} from {} and later ones are "
                              "not kept",
                              m.letters.size(), key, shown_name(l.from));
        return std::nullopt;
    }
    // Copies the sender and subject before the letter is moved into the map, which leaves `l`
    // without them.
    C::Arrived a{key, l.from, l.subject, f[78]};
    m.letters[key] = std::move(l);
    return a;
}

// The body without the shown-items marker: cut before the marker's last start.
std::string without_marker(Span body) {
    std::string s = net::cstr(body);
    // The escape ends after 1F because 's' is no hex digit; a letter from a to f in its place
    // would be taken into the number.
    const std::size_t at = s.rfind("\x1Fs:");
    if (at != std::string::npos) s.resize(at);
    return s;
}

// A frame of 6 to 49 bytes marks the letter as read but opens nothing, as the body starts at byte
// 50.
std::optional<C> read(Messenger& m, Span f) {
    if (f.size() < 6) return std::nullopt;
    const std::uint16_t key = u16(f, 4);
    if (auto it = m.letters.find(key); it != m.letters.end()) it->second.read = true;
    if (f.size() < 50) return std::nullopt;
    std::string body = without_marker(f.subspan(50));
    m.reading = Reading{key, body};
    // A list that arrived earlier for this same letter is kept; one for another letter is dropped.
    if (m.shown && m.shown->key != key) m.shown.reset();
    return C::Read{key, std::move(body)};
}

// Keys above `k` move down by one.
std::uint16_t down(std::uint16_t key, std::uint16_t k) { return key > k ? std::uint16_t(key - 1) : key; }

// Takes key `k` out of a map or set and moves the keys above it down by one, node by node:
// nothing is copied, however many letters the box holds.
template <class Sorted>
void close_up(Sorted& keyed, std::uint16_t k) {
    // With keys 2, 3 and 5, closing up 3 leaves 2 and 4. When k is not in the container, the keys
    // above it still move down, starting from the first one greater than k.
    auto it = keyed.find(k);
    if (it != keyed.end()) it = keyed.erase(it);
    else it = keyed.upper_bound(k);
    while (it != keyed.end()) {
        // The iterator steps on before its element is taken out, since extraction makes an
        // iterator to that element invalid.
        auto node = keyed.extract(it++);
        // Map nodes give access to their key through key(), set nodes through value(); the test
        // picks the one that compiles.
        if constexpr (requires { node.key(); }) node.key() = down(node.key(), k);
        else node.value() = down(node.value(), k);
        // Going upwards means the place one below is free by now: it was k itself, or its holder
        // has already moved down.
        keyed.insert(std::move(node));
    }
}

// Deleting a letter renumbers those above it, so each key kept in the model has to follow: the
// box, the ticks, the chosen row, the open letter and its shown items. If letter 3 goes while 5 is
// open, the open one becomes 4.
std::optional<C> removed(Messenger& m, Span f) {
    if (f[3] == 0) return C::Refused{1055, std::nullopt};
    if (f[3] != 1 || f.size() < 6) return std::nullopt;
    const std::uint16_t k = u16(f, 4);
    close_up(m.letters, k);
    close_up(m.ticked, k);
    m.letters_full = false;
    if (m.letter_row == k) m.letter_row.reset();
    else if (m.letter_row) m.letter_row = down(*m.letter_row, k);
    if (m.reading && m.reading->key == k) m.reading.reset();
    else if (m.reading) m.reading->key = down(m.reading->key, k);
    // The shown items follow their letter, or the letter that moves into its key would show them.
    if (m.shown && m.shown->key == k) m.shown.reset();
    else if (m.shown) m.shown->key = down(m.shown->key, k);
    return C::Removed{k};
}

// The ticket is put together low byte first, unlike the serial in invited(), which has its high
// byte first. The two orders must not be merged into one helper.
std::optional<C> room(Span f) {
    if (f.size() < 36) return std::nullopt;
    const std::uint32_t ticket = std::uint32_t(f[20]) | std::uint32_t(f[21]) << 8 | std::uint32_t(f[22]) << 16 |
                                 std::uint32_t(f[23]) << 24;
    return C::Room{field(f, 3, 15), field(f, 25, NAME), ticket, u16(f, 18), f[35]};
}

std::optional<C> invited(Span f) {
    if (f.size() < 8) return std::nullopt;
    const std::uint32_t serial = std::uint32_t(f[4]) << 24 | std::uint32_t(f[5]) << 16 | std::uint32_t(f[6]) << 8 | f[7];
    return C::Invited{serial, f[3]};
}

// The length of the item record at `b`'s start, or none when it runs past `b`.
std::optional<std::size_t> item_len(Span b) {
    // A record has 5 fixed bytes, and bits 0, 3, 4 and 5 of the fifth add one each. Bit 7 adds a
    // byte whose low half counts the bytes after it. Flags 0x89 give 5 + 2 = 7, and if byte 7 is
    // 0x02 the length is 7 + 1 + 2 = 10.
    if (b.size() < 5) return std::nullopt;
    const std::uint8_t flags = b[4];
    std::size_t n = 5;
    for (int bit : {0, 3, 4, 5}) n += (flags >> bit) & 1;
    if (flags & 0x80) {
        if (n >= b.size()) return std::nullopt;
        n += 1 + (b[n] & 0x0F);
    }
    if (n > b.size()) return std::nullopt;
    return n;
}

// The length in byte 1 sets where the frame ends, so bytes after it are ignored. A list that
// breaks off anywhere is refused whole, and m.shown keeps what it had.
std::optional<C> shows(Messenger& m, Span all) {
    if (all.size() < 6) return std::nullopt;
    const std::size_t len = all[1];
    if (len < 6 || len > all.size()) return std::nullopt;
    const Span f = all.first(len);
    if (f[0] != 0xC1 || f[2] != 0xF3 || f[3] != 0xE1 || f.size() == 6) return std::nullopt;
    const std::uint16_t key = u16(f, 4);
    const std::size_t n = f[6];
    std::vector<Shown> list;
    std::size_t at = 7, held = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Each entry starts with two bytes, and an item record follows if the second is not 0. An
        // entry without a record takes 2 bytes, one with the shortest record 7.
        if (at + 2 > f.size()) return std::nullopt;
        Shown s{std::nullopt, f[at], f[at + 1] != 0};
        at += 2;
        if (s.with_sender) {
            const std::optional<std::size_t> l = item_len(f.subspan(at));
            if (!l) return std::nullopt;
            s.item = items::decode(f.subspan(at, *l));
            at += *l;
            ++held;
        }
        list.push_back(std::move(s));
    }
    // Counted before the list is moved away.
    const std::size_t listed = list.size();
    m.shown = ShownList{key, std::move(list)};
    return C::Shows{key, listed, held};
}

// Result 1 does not come here, as the reporter handles success itself; unlisted results get the
// general text.
std::string sent_text(std::uint8_t result) {
    switch (result) {
        case 2: return tooltip::gt(1061);
        case 3: return tooltip::gt(1064);
        case 4: return tooltip::gt(1065);
        case 6: return tooltip::gt(1068);
        case 7: return tooltip::gt(423);
        default: return tooltip::gt(1053);
    }
}

std::string name_and(std::string_view name, std::uint32_t text) { return fmt::format("{} {}", name, tooltip::gt(text)); }

}  // namespace

// Frames that start with C2 or C4 have their code at byte 3, the others at byte 2. Code F3 needs
// its sub-code as well. The choices must stay in step with apply(), which routes the same frames.
bool ours(std::span<const std::uint8_t> f) {
    if (f.size() < 4) return false;
    switch (f[0]) {
        case 0xC2: return f[3] == 0xC0;
        case 0xC4: return f[3] == 0xC7;
        case 0xC3: return f[2] == 0xC6 || f[2] == 0xCA || f[2] == 0xCB;
        case 0xC1: return (f[2] >= 0xC1 && f[2] <= 0xC5) || f[2] == 0xC8 || (f[2] == 0xF3 && f[3] == 0xE1);
        default: return false;
    }
}

// No result means there is nothing to report, not that the model is unchanged: init() and read()
// can store something and still return none. The handlers that read f[3] without a check are
// guarded here, while the others test the size themselves.
std::optional<Change> apply(Messenger& m, Span f) {
    if (f.size() < 3) return std::nullopt;
    const std::uint8_t kind = f[0];
    if (kind == 0xC2 || kind == 0xC4) {
        if (f.size() < 4) return std::nullopt;
        if (kind == 0xC2 && f[3] == 0xC0) return init(m, f);
        if (kind == 0xC4 && f[3] == 0xC7) return read(m, f);
        return std::nullopt;
    }
    const std::uint8_t code = f[2];
    if (kind == 0xC3) {
        if (code == 0xC6) return arrived(m, f);
        if (code == 0xCA) return room(f);
        if (code == 0xCB) return invited(f);
        return std::nullopt;
    }
    if (kind != 0xC1) return std::nullopt;
    switch (code) {
        case 0xC1: return f.size() > 3 ? added(m, f) : std::nullopt;
        // The request is not queued here; the reporter does that, as it must number the question
        // it asks. The name fills bytes 3 to 12, hence at least 13 bytes.
        case 0xC2: return f.size() > 12 ? std::optional<C>(C::Request{field(f, 3, NAME)}) : std::nullopt;
        case 0xC3: return f.size() > 3 ? deleted(m, f) : std::nullopt;
        case 0xC4: return state(m, f);
        case 0xC5: return f.size() > 3 ? std::optional<C>(C::Sent{f[3]}) : std::nullopt;
        case 0xC8: return f.size() > 3 ? removed(m, f) : std::nullopt;
        case 0xF3: return f.size() > 3 && f[3] == 0xE1 ? shows(m, f) : std::nullopt;
        default: return std::nullopt;
    }
}

namespace {

// What each change says to the player and does to the window, one change kind a member.
struct Reporter {
    // The reporter changes the model too: it ends waits in m.asked, queues requests, sets the
    // alert time and settles invites.
    Messenger& m;
    float now;
    Report& r;

    void operator()(const C::Init& v) const {
        engine::log::debug("friends: init {} friends, {} letters", m.friends.size(), v.letters);
        if (v.letters != 0) r.lines.push_back(tooltip::fmt(1072, v.letters, m.mailbox));
    }

    void operator()(const C::Added& v) const {
        engine::log::info("friends: added {}", shown_name(v.name));
        r.lines.push_back(tooltip::gt(1075));
    }

    void operator()(const C::Deleted& v) const {
        engine::log::info("friends: deleted {}", shown_name(v.name));
    }

    void operator()(const C::State& v) const {
        std::erase(m.asked, v.name);
        engine::log::debug("friends: {} server {:x}", shown_name(v.name), v.state);
    }

    void operator()(const C::Refused& v) const {
        const std::string t = v.name ? name_and(*v.name, v.text) : tooltip::gt(v.text);
        engine::log::info("friends: refused: {}", text::debug(t));
        r.tells.push_back(t);
    }

    void operator()(const C::Request& v) const {
        engine::log::info("friends: request from {}", shown_name(v.name));
        if (m.requests.size() >= MAX_REQUESTS) {
            engine::log::warn("friends: {} requests wait already; the one from {} is dropped", m.requests.size(),
                              shown_name(v.name));
            return;
        }
        // The box asks; the friend list does not open by itself over what is open.
        r.asks.emplace_back(std::uint32_t(m.requests.size()), name_and(v.name, 1051));
        // Added after the question, which took the queue's size as its number: with two waiting,
        // the question gets 2 and this name lands at index 2.
        m.requests.push_back(v.name);
    }

    void operator()(const C::Sent& v) const {
        // Success alone asks for the writing window to close; a refusal gives a message and leaves
        // close_write as it was.
        if (v.result == 1) {
            engine::log::info("friends: letter sent");
            r.close_write = true;
            r.lines.push_back(tooltip::fmt(1046, 1000));
        } else {
            engine::log::info("friends: letter refused ({})", v.result);
            r.tells.push_back(sent_text(v.result));
        }
    }

    void operator()(const C::Arrived& v) const {
        engine::log::debug("friends: letter {} from {} {} state {}", v.key, shown_name(v.from), text::debug(v.subject),
                          v.state);
        // Letters in another state are stored by apply() without a word to the player.
        if (v.state != 2) return;
        r.lines.push_back(tooltip::gt(1062));
        m.alert = now;
        // The new letter is already counted, as apply() runs first: in a box for 50, the fiftieth
        // letter brings the notice. A mailbox of 0 means no size is known, so nothing is said.
        if (m.mailbox != 0 && m.letters.size() >= m.mailbox) r.lines.push_back(tooltip::gt(1073));
    }

    void operator()(const C::Read& v) const {
        engine::log::info("friends: read {}: {}", v.key, text::debug(text::cut_bytes(v.body, BODY_LOGGED)));
        r.read_height = READ_H;
    }

    void operator()(const C::Removed& v) const {
        engine::log::info("friends: letter {} deleted", v.key);
    }

    void operator()(const C::Shows& v) const {
        engine::log::info("friends: letter {} shows {} items ({} still with sender)", v.key, v.listed, v.held);
        // A list for a letter that is not open, or an empty one, does not ask for the taller
        // window.
        if (m.reading && m.reading->key == v.key && v.listed > 0) r.read_height = READ_H_SHOWN;
    }

    void operator()(const C::Invited& v) const {
        const auto it = std::ranges::find(m.invites, v.serial, &Invite::serial);
        if (it == m.invites.end()) return;
        // Copied because the erase below destroys the stored invite, while its name and window are
        // still needed.
        const Invite inv = *it;
        m.invites.erase(it);
        const std::string t = v.result == 1   ? name_and(inv.name, 1057)
                              : v.result == 3 ? tooltip::gt(1074)
                                              : tooltip::gt(1056);
        engine::log::info("friends: invite {}: {}", v.serial, text::debug(t));
        for (Room& room : m.rooms)
            if (room.window == inv.window) {
                room.lines.emplace_back(t, true);
                // Drops the oldest line once the room holds more than ROOM_LINES.
                if (room.lines.size() > ROOM_LINES) room.lines.erase(room.lines.begin());
            }
    }

    void operator()(const C::Room& v) const {
        // The wait for this partner ends whatever the answer, so a refusal does not leave it
        // hanging.
        std::erase(m.asked, v.with);
        if (v.result != 1) {
            engine::log::info("friends: no chat room with {} ({})", shown_name(v.with), v.result);
            r.tells.push_back(tooltip::gt(v.result == 2 ? 1070 : 1069));
            return;
        }
        r.join = v;
    }
};

}  // namespace

// Call it after apply() on the same model, with the change that returned, since several texts use
// the counts as they are after the change.
Report report(Messenger& m, const Change& c, float now, bool friends_open) {
    (void)friends_open;
    Report r;
    std::visit(Reporter{m, now, r}, static_cast<const ChangeVariant&>(c));
    return r;
}

// Splits at the first space: "a b c" gives "a" and "b c", and text without a space comes back
// whole with an empty second part. Both parts are views into the argument, which must outlive
// them; read_window keeps its own string for that.
std::pair<std::string_view, std::string_view> split_date(std::string_view date) {
    const std::size_t sp = date.find(' ');
    if (sp == std::string_view::npos) return {date, {}};
    return {date.substr(0, sp), date.substr(sp + 1)};
}

}  // namespace friends
