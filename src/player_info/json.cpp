// The JSON reader and the game values read from its trees.
#include "player_info/json.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/base/num.hpp"
#include "engine/base/text.hpp"
#include "items/item_info/sets.hpp"

namespace player_info {

namespace {

// Takes the form feed as well as the four white space characters of standard JSON.
bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
// Tells only which bytes may belong to a number; whether they stand in a valid order is left to
// decimal().
bool number_byte(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Optional sign, digits with an optional point (digits on at least one side), optional exponent.
bool decimal(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // Counts the digits on both sides of the point together, so "5." and ".5" pass while "." and
    // "-" fail the test for zero.
    std::size_t digits = 0;
    while (i < s.size() && digit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && digit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t e = 0;
        while (i < s.size() && digit(s[i])) ++i, ++e;
        // An exponent mark needs digits after it: "1e5" passes, "1e" and "1e+" do not.
        if (e == 0) return false;
    }
    // Anything left over refuses the run, for example "1-2", whose bytes all pass number_byte.
    return i == s.size();
}

std::optional<std::uint32_t> hex4(std::string_view s) {
    if (!text::is_utf8(s)) return std::nullopt;
    std::size_t i = 0;
    if (!s.empty() && s[0] == '+') i = 1;
    // Nothing, or a plus alone, is no number; without this test it would come out as 0.
    if (i == s.size()) return std::nullopt;
    std::uint32_t n = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        std::uint32_t d = 0;
        if (digit(c)) d = std::uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f') d = std::uint32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') d = std::uint32_t(c - 'A' + 10);
        else return std::nullopt;
        n = n * 16 + d;
    }
    return n;
}

template <class T>
T whole(double x) {
    return num::saturate<T>(x);
}

std::uint8_t clamped(double x, double lo, double hi) {
    // std::clamp would hand a NaN back, and converting that to an integer is undefined, so it
    // becomes the lower bound first. The cast then drops any fraction: 7.9 gives 7.
    if (std::isnan(x)) x = lo;
    return std::uint8_t(std::clamp(x, lo, hi));
}

// Turns a list of numbers counted from 1 into bits: [1, 3] gives 1 | 4 = 5. Entries that are not
// numbers or lie outside 1 to 8 are passed over, which also keeps the shift in range, and repeats
// change nothing.
std::uint8_t bits_of(const J* list) {
    std::uint8_t bits = 0;
    if (!list || !list->arr()) return 0;
    for (const J& e : *list->arr())
        if (const double* n = e.num(); n && *n >= 1 && *n <= 8) bits |= std::uint8_t(1u << (std::uint32_t(*n) - 1));
    return bits;
}

// Reduces a name to its ASCII letters and digits in lower case, so that names differing only in
// case, spaces or punctuation compare equal.
std::string normalised(std::string_view name) {
    std::string out;
    for (const char c : text::to_lower(name))
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) out.push_back(c);
    return out;
}

// The position of a word is its slot number, used by worn() and slot_name(). RANK below is indexed
// by the same number, so the two tables must change together.
constexpr std::array<std::string_view, 12> SLOTS = {"main",  "off",  "helm", "armor",   "pants", "gloves",
                                                    "boots", "wings", "pet", "pendant", "ring1", "ring2"};
// Display order of slots: helm, armor, pants, gloves, boots, main, off, wings, pendant, ring1, ring2, pet.
constexpr std::array<std::uint8_t, 12> RANK = {5, 6, 0, 1, 2, 3, 4, 7, 11, 8, 9, 10};

// A member whose value is JSON null still counts as present.
bool has_member(const J& v, std::string_view key) { return v.get(key) != nullptr; }
bool non_empty_obj(const J& v) { return v.obj() && !v.obj()->empty(); }

}  // namespace

// The pointer leads into this tree, so it holds only as long as the tree lives and is not changed.
const J* J::get(std::string_view key) const {
    const Obj* o = obj();
    if (!o) return nullptr;
    for (const auto& [k, value] : *o)
        if (k == key) return &value;
    return nullptr;
}

void Reader::skip() {
    while (pos < text.size() && space(text[pos])) ++pos;
}

// Picks the reader by the first byte without consuming it; each reader takes its own opening byte.
// Arrays and objects call back with depth + 1, so the limit bounds the recursion: document()
// starts at 0, and a value at depth 33 is refused.
std::optional<J> Reader::value(std::size_t depth) {
    if (depth > MAX_DEPTH) return std::nullopt;
    skip();
    if (pos >= text.size()) return std::nullopt;
    switch (text[pos]) {
        case '"': {
            auto s = string();
            if (!s) return std::nullopt;
            return J{std::move(*s)};
        }
        case '[': return array(depth);
        case '{': return object(depth);
        case 't': return literal("true", J{true});
        case 'f': return literal("false", J{false});
        case 'n': return literal("null", J{J::Null{}});
        // Any other byte ends up here too. If it cannot begin a number, the run is empty and
        // decimal() refuses it.
        default: return number();
    }
}

std::optional<J> Reader::literal(std::string_view word, J value) {
    // Near the end of the text substr returns fewer bytes, which then differ from the word, so no
    // separate length test is needed.
    if (text.substr(pos, word.size()) != word) return std::nullopt;
    pos += word.size();
    return value;
}

std::optional<J> Reader::number() {
    const std::size_t start = pos;
    while (pos < text.size() && number_byte(text[pos])) ++pos;
    // std::strtod needs a terminating zero, which a view into the body does not have, hence the
    // copy.
    const std::string run(text.substr(start, pos - start));
    // Checked first because std::strtod stops quietly at the first byte it cannot use and would
    // read "1-2" as 1.
    if (!decimal(run)) return std::nullopt;
    return J{std::strtod(run.c_str(), nullptr)};
}

std::optional<J> Reader::array(std::size_t depth) {
    ++pos;
    skip();
    J::Arr out;
    // An empty array is recognised only here. After a comma the loop demands another value, so
    // "[1,]" is refused.
    if (pos < text.size() && text[pos] == ']') {
        ++pos;
        return J{std::move(out)};
    }
    for (;;) {
        auto e = value(depth + 1);
        if (!e) return std::nullopt;
        out.push_back(std::move(*e));
        skip();
        if (pos >= text.size()) return std::nullopt;
        if (text[pos] == ']') {
            ++pos;
            return J{std::move(out)};
        }
        if (text[pos] != ',') return std::nullopt;
        ++pos;
    }
}

std::optional<J> Reader::object(std::size_t depth) {
    ++pos;
    skip();
    J::Obj out;
    if (pos < text.size() && text[pos] == '}') {
        ++pos;
        return J{std::move(out)};
    }
    for (;;) {
        // string() does not skip white space itself, unlike value(), so it has to happen before
        // each key.
        skip();
        auto key = string();
        if (!key) return std::nullopt;
        skip();
        if (pos >= text.size() || text[pos] != ':') return std::nullopt;
        ++pos;
        auto v = value(depth + 1);
        if (!v) return std::nullopt;
        // Members are appended without a search for the same key; get() later finds the first of
        // them.
        out.emplace_back(std::move(*key), std::move(*v));
        skip();
        if (pos >= text.size()) return std::nullopt;
        if (text[pos] == '}') {
            ++pos;
            return J{std::move(out)};
        }
        if (text[pos] != ',') return std::nullopt;
        ++pos;
    }
}

std::optional<std::string> Reader::string() {
    if (pos >= text.size() || text[pos] != '"') return std::nullopt;
    ++pos;
    std::string out;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (c == '"') {
            // Bytes are copied one at a time, so whether they form valid UTF-8 can only be judged
            // on the finished string.
            if (!text::is_utf8(out)) return std::nullopt;
            return out;
        }
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (pos >= text.size()) return std::nullopt;
        const char e = text[pos++];
        switch (e) {
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u': {
                // pos never exceeds the size here, so the subtraction cannot wrap around.
                if (text.size() - pos < 4) return std::nullopt;
                const auto n = hex4(text.substr(pos, 4));
                if (!n) return std::nullopt;
                pos += 4;
                // Surrogate values have no UTF-8 form, so each escape from D800 to DFFF becomes
                // REPLACEMENT. Escapes are taken singly, not joined in pairs.
                const bool scalar = *n < 0xD800 || (*n > 0xDFFF && *n <= 0x10FFFF);
                text::append_utf8(out, scalar ? char32_t(*n) : text::REPLACEMENT);
                break;
            }
            // The other escaped characters stand for themselves, which covers the quote, the
            // backslash and the slash.
            default: text::append_utf8(out, char32_t(static_cast<unsigned char>(e)));
        }
    }
    // The text ended before a closing quote.
    return std::nullopt;
}

std::optional<J> document(std::string_view body) {
    Reader r{body, 0};
    auto v = r.value(0);
    if (!v) return std::nullopt;
    while (r.pos < body.size() && space(body[r.pos])) ++r.pos;
    // Something other than white space after the value, as in "{} x", makes the whole body
    // invalid.
    if (r.pos != body.size()) return std::nullopt;
    return v;
}

SetNames kind_sets(std::uint8_t group, std::uint16_t index) {
    const item_info::Sets& s = item_info::set();
    // The table holds 512 entries per group: group 2, index 5 is entry 1029. A place past its end
    // gives two empty names.
    const std::size_t at = std::size_t(group) * 512 + index;
    SetNames out;
    if (at >= s.pairs.size()) return out;
    auto name = [&](std::uint8_t id) -> std::string {
        // Ids 0 and 255 stand for no set, and an id past the set list is treated the same way.
        if (id == 0 || id == 255 || id >= s.sets.size()) return {};
        return s.sets[id].name;
    };
    return {name(s.pairs[at][0]), name(s.pairs[at][1])};
}

std::optional<items::Item> item_of(const J& value) { return item_of(value, kind_sets); }

std::optional<items::Item> item_of(const J& value, SetNames (*sets)(std::uint8_t, std::uint16_t)) {
    if (!non_empty_obj(value)) return std::nullopt;
    const J* g = value.get("g");
    const J* n = value.get("n");
    // Group and number are required. The members read below are optional, and one of the wrong
    // type is ignored, leaving the field at its default.
    if (!g || !g->num() || !n || !n->num()) return std::nullopt;
    items::Item it;
    it.group = whole<std::uint8_t>(*g->num());
    it.number = whole<std::uint16_t>(*n->num());
    it.durability = 255;
    if (const J* l = value.get("level"); l && l->num()) it.level = clamped(*l->num(), 0, 15);
    if (const J* o = value.get("option"); o && o->num()) it.option = clamped(*o->num(), 0, 7);
    if (const J* l = value.get("luck"); l && l->boolean()) it.luck = *l->boolean();
    if (const J* s = value.get("skill"); s && s->boolean()) it.skill = *s->boolean();
    // Both lists feed the same byte, so a number in "wing" sets the same bit as that number in
    // "excellent".
    it.excellent = std::uint8_t(bits_of(value.get("excellent")) | bits_of(value.get("wing")));
    const J* anc = value.get("ancient");
    if (anc && !anc->null()) {
        const J* set = anc->get("set");
        const std::string wanted = normalised(set && set->str() ? *set->str() : std::string{});
        const SetNames names = sets(it.group, it.number);
        // Tier 1 stands unless the second name matches, so an unknown or absent set name still
        // makes the item ancient.
        it.ancient = 1;
        // The emptiness tests matter when the answer names no set: the wanted name is then empty
        // too and would match a missing second tier, giving 2.
        if (!names.first.empty() && normalised(names.first) == wanted) it.ancient = 1;
        else if (!names.second.empty() && normalised(names.second) == wanted) it.ancient = 2;
        const J* bonus = anc->get("bonus");
        // A bonus of 10 or more gives 2. Anything less, or no number at all, gives 1.
        it.ancient_bonus = bonus && bonus->num() && *bonus->num() >= 10 ? 2 : 1;
    }
    return it;
}

// Returns nothing for an unknown slot word or an unreadable item, which lets sheet() leave out
// that one entry and keep the rest.
std::optional<Worn> worn(const J& value) {
    if (!value.obj()) return std::nullopt;
    const J* slot = value.get("slot");
    if (!slot || !slot->str()) return std::nullopt;
    const auto at = std::ranges::find(SLOTS, std::string_view(*slot->str()));
    if (at == SLOTS.end()) return std::nullopt;
    auto item = item_of(value);
    if (!item) return std::nullopt;
    return Worn{*item, std::uint8_t(at - SLOTS.begin())};
}

std::optional<Public> sheet(std::uint16_t status, std::string_view body) {
    if (status != 200) return std::nullopt;
    const auto doc = document(body);
    if (!doc) return std::nullopt;
    Public p;
    // A readable body that is empty or no object still yields a sheet, with profile and stall
    // shown. Only a failed status or invalid JSON gives none.
    if (!non_empty_obj(*doc)) {
        p.shows_profile = p.shows_stall = true;
        return p;
    }
    p.takes_kudos = has_member(*doc, "kudos");
    const bool equipped = has_member(*doc, "equipped");
    if (const J* in_game = doc->get("inGame")) {
        // An "inGame" that is present but empty or no object leaves all three flags false, unlike
        // an absent one, which shows the profile and stall by default.
        if (non_empty_obj(*in_game)) {
            const J* e = in_game->get("equipment");
            // The setting alone is not enough: the equipment list must also be present, or there
            // would be nothing to show.
            p.shows_equipment = e && e->boolean() && *e->boolean() && equipped;
            const J* pr = in_game->get("profile");
            p.shows_profile = pr && pr->boolean() && *pr->boolean();
            const J* st = in_game->get("stall");
            p.shows_stall = st && st->boolean() && *st->boolean();
        }
    } else {
        p.shows_profile = p.shows_stall = true;
        p.shows_equipment = equipped;
    }
    if (p.shows_equipment)
        if (const J* list = doc->get("equipped"); list && list->arr()) {
            for (const J& e : *list->arr())
                if (auto w = worn(e)) p.worn.push_back(*w);
            // Sorts for display and keeps document order among entries of the same slot. RANK can
            // be indexed directly because worn() only returns slots 0 to 11.
            std::ranges::stable_sort(p.worn, {}, [](const Worn& w) { return RANK[w.slot]; });
        }
    if (const J* c = doc->get("class"); c && c->obj())
        if (const J* n = c->get("name"); n && n->str()) p.class_name = *n->str();
    if (const J* l = doc->get("level"); l && l->num()) p.level = whole<std::uint32_t>(*l->num());
    return p;
}

std::optional<std::uint32_t> stall_items(std::uint16_t status, std::string_view body) {
    if (status != 200) return std::nullopt;
    const auto doc = document(body);
    if (!doc || !non_empty_obj(*doc)) return std::nullopt;
    const J* m = doc->get("items");
    // "forSale" is consulted only when "items" is absent; an "items" that is not a number gives no
    // count.
    if (!m) m = doc->get("forSale");
    if (!m || !m->num()) return std::nullopt;
    return whole<std::uint32_t>(*m->num());
}

std::optional<std::pair<decltype(Kudos::counts), decltype(Kudos::mine)>> kudos_of(std::string_view body) {
    const auto doc = document(body);
    if (!doc || !non_empty_obj(*doc)) return std::nullopt;
    const J* counts = doc->get("counts");
    if (!counts || !counts->obj()) return std::nullopt;
    std::pair<decltype(Kudos::counts), decltype(Kudos::mine)> out;
    // A count that is not a number is kept as 0, so its kind stays in the list, in document order.
    for (const auto& [k, v] : *counts->obj()) out.first.emplace_back(k, v.num() ? whole<std::uint32_t>(*v.num()) : 0);
    // Unlike the counts, the hero's own kinds may be missing, which leaves that list empty.
    // Entries that are not strings are passed over.
    if (const J* mine = doc->get("mine"); mine && mine->arr())
        for (const J& e : *mine->arr())
            if (e.str()) out.second.push_back(*e.str());
    return out;
}

// Slot numbers from 12 up give an empty view instead of reading past the table.
std::string_view slot_name(std::uint8_t slot) { return slot < SLOTS.size() ? SLOTS[slot] : std::string_view{}; }

}  // namespace player_info
