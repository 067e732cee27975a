// The chat window's file formats: the placement text and the history records, written and
// read back; see chatwin/formats.hpp.
#include "chatwin/formats.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"

namespace chatwin {

namespace {

// Turns the window's placement and a character's history into text and back, without touching the
// disk. Writing blanks the separators inside values, so that reading can split records at line
// feeds and fields at tabs. Reading is forgiving: a bad placement gives a Place without a
// rectangle, and a bad history record is skipped while the clean flag drops, which load_history
// answers by copying the file aside.
constexpr float MIN_W = 480, MIN_H = 340;  // the desktop default's size

// Tabs, line feeds and carriage returns would split a record: each becomes one blank.
std::string field(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}

// At most `n` fields split at tabs; the last holds the rest of the line.
std::vector<std::string_view> fields(std::string_view line, std::size_t n) {
    std::vector<std::string_view> out;
    // Stops one field short of n, so further tabs stay in the last one. There is always at least
    // one field, even for an empty line, so callers read f[0] unchecked.
    while (out.size() + 1 < n) {
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos) break;
        out.push_back(line.substr(0, tab));
        line.remove_prefix(tab + 1);
    }
    out.push_back(line);
    return out;
}

}  // namespace

// [SECTION] Placement

std::vector<float> place_from_text(std::string_view t) {
    std::vector<float> out;
    std::size_t i = 0;
    while (i < t.size()) {
        std::size_t start = i;
        // Skip white space, then take one word.
        while (i < t.size()) {
            std::size_t next = i;
            if (!text::is_whitespace(text::next_char(t, next))) break;
            i = next;
        }
        start = i;
        while (i < t.size()) {
            std::size_t next = i;
            if (text::is_whitespace(text::next_char(t, next))) break;
            i = next;
        }
        std::string_view word = t.substr(start, i - start);
        // Only white space at the end of the text gives an empty word; i is then at the end and
        // the loop stops.
        if (word.empty()) continue;
        // from_chars takes no leading plus sign.
        if (word.front() == '+') word.remove_prefix(1);
        float v = 0;
        auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
        // The whole word must be a number. Others are dropped without holding a place, so "10 x
        // 20" gives two numbers, 10 and 20.
        if (!word.empty() && ec == std::errc{} && p == word.data() + word.size()) out.push_back(v);
    }
    return out;
}

// A rectangle no screen could show (not a number, beyond any desktop, no size) would open the
// window nowhere: the default placement is taken instead.
bool placeable(const std::array<float, 4>& r) {
    constexpr float FAR = 100000;
    const bool finite = std::ranges::all_of(r, [](float v) { return std::isfinite(v) && std::abs(v) <= FAR; });
    // Only the size must be positive; a position may be negative.
    return finite && r[2] > 0 && r[3] > 0;
}

Place place_of(std::string_view t, bool phone) {
    const std::vector<float> n = place_from_text(t);
    Place p;
    // The missing rectangle is also how read_place tells that a text with content was no
    // placement.
    if (n.size() < 4 || n.size() > 6) return p;
    std::array<float, 4> r{n[0], n[1], n[2], n[3]};
    if (!placeable(r)) {
        engine::log::warn("chat: window place {} is out of range; the default place is used", text::debug_cut(t));
        return p;
    }
    // Four or five numbers are raised to the minimum size on the desktop: "10 20 300 400" becomes
    // 480 by 400. A sixth number, whatever its value, keeps the size as written.
    if (n.size() < 6 && !phone) {
        r[2] = std::max(r[2], MIN_W);
        r[3] = std::max(r[3], MIN_H);
    }
    p.rect = r;
    if (n.size() >= 5) {
        const float s = n[4];
        // The range is settled before the cast, because converting a NaN or an out-of-range float
        // to an integer is undefined. 2.7 gives 2, 300 ends as 3, NaN as 0.
        const std::uint64_t whole = (s != s || s <= 0) ? 0 : (s >= 255 ? 255 : static_cast<std::uint64_t>(s));
        p.opacity = static_cast<std::uint8_t>(std::min<std::uint64_t>(whole, 3));
    }
    return p;
}

std::string place_text(const Place& place) {
    if (!place.rect) return {};
    const auto& r = *place.rect;
    // The closing 1 is the sixth number that lets place_of keep a smaller size.
    return fmt::format("{} {} {} {} {} 1", text::shortest(r[0]), text::shortest(r[1]), text::shortest(r[2]),
                       text::shortest(r[3]), place.opacity);
}

// [SECTION] Histories

std::string history_text(const ChatWin& win, std::span<const std::string> muted, std::span<const Chan> hidden) {
    std::string out;
    // Tabs without a partner are not written; read_history starts from the default tabs and
    // appends the threads in file order.
    for (const Tab& t : win.tabs)
        if (const std::string* partner = t.partner()) out += fmt::format("T\t{}\tt{}\n", field(t.title), field(*partner));
    // The index counts every tab, so it finds the same one again only if the default tabs come
    // first in win.tabs.
    out += fmt::format("A\t{}\n", win.selected);
    out += fmt::format("O\t{}\n", to_text(hidden));
    for (const std::string& m : muted) out += fmt::format("M\t{}\n", field(m));
    for (const Entry& e : win.entries)
        out += fmt::format("L\t{}\t{}\t{}\t{}\t{}\t{}\n", e.chan.letter(), field(e.speaker), field(e.partner),
                           field(e.text), field(e.clock), e.at);
    return out;
}

std::optional<Entry> entry_of(std::string_view line) {
    const std::vector<std::string_view> f = fields(line, 7);
    // Clock and time may be missing, the text may not. The empty check comes before the channel
    // letter is read from f[1].
    if (f[0] != "L" || f.size() < 5 || f[1].empty()) return std::nullopt;
    std::size_t i = 0;
    const auto chan = Chan::from_code(text::next_char(f[1], i));
    if (!chan) return std::nullopt;
    Entry e{*chan, std::string(f[2]), std::string(f[3]), std::string(f[4]), {}, 0};
    if (f.size() > 5) e.clock = std::string(f[5]);
    // An unreadable time becomes 0, which grouped() takes as no time known.
    if (f.size() > 6) e.at = text::parse_uint<std::uint64_t>(f[6]).value_or(0);
    return e;
}

ReadBack read_history(std::string_view t) {
    ReadBack r;
    r.saved.tabs = default_tabs();
    if (!text::is_utf8(t) || t.find('\0') != std::string_view::npos) r.clean = false;
    // Our writer ends every record with a line feed: a text that does not was cut short.
    if (!t.empty() && t.back() != '\n') r.clean = false;
    // The loop's views point into this copy, so it must outlive them; what is kept is copied into
    // strings.
    const std::string lossy = text::lossy(t);
    std::string_view rest = lossy;
    // Held back until the end, since the limit on the index depends on how many T records follow.
    std::optional<std::size_t> selected;
    std::optional<std::vector<Chan>> hidden;
    while (!rest.empty()) {
        const auto nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::vector<std::string_view> f = fields(line, 7);
        // Our writer never puts a zero byte in a record: a line that holds one is damage.
        bool ok = f[0].size() == 1 && line.find('\0') == std::string_view::npos;
        if (ok) switch (f[0][0]) {
            case 'T':
                // The partner after the "t" must not be empty.
                ok = f.size() >= 3 && f[2].size() > 1 && f[2].front() == 't';
                if (ok) {
                    Tab tab = Tab::thread(std::string(f[2].substr(1)));
                    tab.title = std::string(f[1]);
                    r.saved.tabs.push_back(std::move(tab));
                }
                break;
            case 'A': {
                auto n = f.size() > 1 ? text::parse_uint<std::uint64_t>(f[1]) : std::nullopt;
                ok = n.has_value();
                selected = n.value_or(0);
                break;
            }
            // An O record replaces the default even when its list is empty, and the last one wins.
            case 'O': hidden = from_text(f.size() > 1 ? f[1] : std::string_view{}); break;
            case 'M':
                ok = f.size() > 1;
                if (ok) r.saved.muted.emplace_back(f[1]);
                break;
            case 'L':
                if (auto e = entry_of(line)) r.saved.entries.push_back(std::move(*e));
                else ok = false;
                break;
            default: ok = false;
            }
        if (!ok) r.clean = false;
    }
    // Needs at least one default tab, or the subtraction would wrap. With 3 tabs a stored 9
    // becomes 2.
    r.saved.selected = std::min<std::size_t>(selected.value_or(0), r.saved.tabs.size() - 1);
    if (hidden) r.saved.hidden = *hidden;
    return r;
}

}  // namespace chatwin
