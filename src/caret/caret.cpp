// caret::Caret over code points: each operation decodes the text once, edits the decoded
// characters and writes the text back; caret::mods, caret::show.
#include "caret/caret.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/text.hpp"
#include "engine/ui/components.hpp"

namespace caret {

namespace {

// Covers the C0 controls, DEL and the C1 range. Both inserts drop these, so a pasted tab or line
// break never enters the text.
bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Index of the next word start (or the end) from i.
std::size_t word_forward(const std::u32string& s, std::size_t i) {
    // Leaves the current word, then the spaces after it: in "ab  cd", 0 goes to 4.
    const std::size_t n = s.size();
    while (i < n && !text::is_whitespace(s[i])) ++i;
    while (i < n && text::is_whitespace(s[i])) ++i;
    return i;
}

// Index of the start of the word before i (0 at the text's start).
std::size_t word_backward(const std::u32string& s, std::size_t i) {
    // Skips spaces first, then the word before them: in "ab cd ", 6 goes to 3.
    if (i == 0) return 0;
    while (i > 0 && text::is_whitespace(s[i - 1])) --i;
    while (i > 0 && !text::is_whitespace(s[i - 1])) --i;
    return i;
}

}  // namespace

std::size_t count(std::string_view t) { return text::char_count(t); }

std::string_view head(std::string_view t, std::size_t n) { return text::cut_chars(t, n); }

// [SECTION] Moving

void Caret::sync(std::string_view text) {
    // A text that differs from the copy was changed outside this caret, so old positions mean
    // nothing: the caret goes to the end and the selection is dropped. Edits made here update the
    // copy themselves to avoid this.
    if (text != copy) {
        copy.assign(text);
        at = count(text);
        anchor.reset();
    }
    const std::size_t n = count(text);
    at = std::min(at, n);
    if (anchor && *anchor > n) anchor = n;
}

// Works out where a move would end without moving there; key() and erase() both use it. Results
// stop at 0 and at the character count. Line means the whole text.
std::size_t Caret::target(std::string_view text, Dir dir, Unit unit) {
    sync(text);
    const std::size_t n = count(text), c = at;
    switch (unit) {
        case Unit::Character: return dir == Dir::Forward ? std::min(c + 1, n) : (c == 0 ? 0 : c - 1);
        case Unit::Line: return dir == Dir::Forward ? n : 0;
        case Unit::Word: {
            const std::u32string s = text::decode(text);
            return dir == Dir::Forward ? word_forward(s, std::min(c, n)) : word_backward(s, std::min(c, n));
        }
    }
    return c;
}

bool Caret::key(std::string& text, const engine::input::Key& key, bool word, bool line, bool select) {
    using engine::input::NamedKey;
    // Printable characters aren't handled here; they come in through insert(). The result tells
    // whether the key was one of the caret's, so Backspace at the start still returns true.
    if (key.kind != engine::input::Key::Kind::Named) return false;
    // Line wins when both flags are set.
    const Unit unit = line ? Unit::Line : word ? Unit::Word : Unit::Character;
    auto move_to = [&](std::size_t to) {
        if (select) {
            // The first selecting move fixes the anchor where the caret stood; later ones keep it.
            // From 3, two steps right with select leave anchor 3 and caret 5.
            if (!anchor) anchor = at;
        } else {
            anchor.reset();
        }
        at = to;
    };
    switch (key.named) {
        case NamedKey::ArrowLeft:
        case NamedKey::ArrowRight: {
            sync(text);
            const bool forward = key.named == NamedKey::ArrowRight;
            // An arrow without Shift first collapses a selection to its side.
            if (auto sel = selection(); sel && !select && unit == Unit::Character) {
                // With 2 to 5 selected, Right lands on 5 and Left on 2, with no further step.
                at = forward ? sel->second : sel->first;
                anchor.reset();
                return true;
            }
            move_to(target(text, forward ? Dir::Forward : Dir::Backward, unit));
            return true;
        }
        case NamedKey::Home:
            sync(text);
            move_to(0);
            return true;
        case NamedKey::End:
            sync(text);
            move_to(count(text));
            return true;
        case NamedKey::Backspace:
            // A selection is removed as a whole, and the unit then plays no part.
            if (!erase_selection(text)) erase(text, Dir::Backward, unit);
            return true;
        case NamedKey::Delete:
            if (!erase_selection(text)) erase(text, Dir::Forward, unit);
            return true;
        default: return false;
    }
}

// [SECTION] Editing

void Caret::erase(std::string& text, Dir dir, Unit unit) {
    // The sync must come before at is read, or a stale position would be used.
    const std::size_t c = (sync(text), at);
    const std::size_t t = target(text, dir, unit);
    std::u32string s = text::decode(text);
    // Ordering the two ends serves both directions. Backward in "abc" from 2 removes index 1 and
    // leaves the caret at 1; forward from 2 removes index 2 and the caret stays.
    const std::size_t lo = std::min(c, t), hi = std::max(c, t);
    s.erase(lo, hi - lo);
    text = text::encode(s);
    at = lo;
    anchor.reset();
    // Without this the next sync would take the edit for an outside change and throw the caret to
    // the end.
    copy = text;
}

void Caret::insert(std::string& text, std::string_view typed, const Accept& accept) {
    // The selection goes first, even if every typed character is then refused.
    erase_selection(text);
    sync(text);
    std::u32string s = text::decode(text);
    for (char32_t c : text::decode(typed)) {
        if (is_control(c)) continue;
        std::u32string next = s;
        next.insert(next.begin() + std::ptrdiff_t(at), c);
        // Each character is judged by the whole text it would produce. A refused one is skipped
        // and the rest still get their turn: with a digits-only rule, "1a2" typed into an empty
        // text gives "12".
        if (!accept(text::encode(next))) continue;
        s = std::move(next);
        ++at;
    }
    text = text::encode(s);
    copy = text;
}

void Caret::insert(std::string& text, std::string_view typed, std::size_t max_chars) {
    // Removing the selection before counting lets a full field still take a replacement.
    erase_selection(text);
    sync(text);
    std::u32string s = text::decode(text);
    std::u32string kept;
    for (char32_t c : text::decode(typed)) {
        if (is_control(c)) continue;
        // With a limit of 5 and "abcd" in the field, typing "xy" keeps x (4 + 0 + 1) and drops y
        // (4 + 1 + 1).
        if (s.size() + kept.size() + 1 > max_chars) continue;  // dropped: the field is full
        kept.push_back(c);
    }
    s.insert(at, kept);
    at += kept.size();
    text = text::encode(s);
    copy = text;
}

// [SECTION] Showing

std::pair<std::size_t, float> Caret::view(std::string_view display, float width, const Measure& measure) {
    const std::size_t n = count(display), c = std::min(at, n);
    // The first visible character never lies beyond the caret. From here it moves right until the
    // caret fits the width, then back left while the whole tail still fits, so no space is wasted
    // after a deletion.
    std::size_t s = std::min(scroll, c);
    if (scroll < c)
        while (s < c && measure(s, c) > width) ++s;
    while (s > 0 && measure(s - 1, n) <= width) --s;
    // Kept for the next call and for click(), which measures from the same first character.
    scroll = s;
    return {s, std::min(measure(s, c), width)};
}

void Caret::click(std::string_view text, std::string_view display, float x, const Measure& measure) {
    sync(text);
    const std::size_t n = count(display), s = std::min(scroll, n);
    std::size_t chosen = n;
    if (scroll < n) {
        float best = INFINITY;
        // Runs to n inclusive, so a click past the last character can land behind it.
        for (std::size_t i = s; i <= n; ++i) {
            float d = std::abs(measure(s, i) - x);
            // Strictly smaller, so a tie goes to the earlier gap. With characters 10 wide, x = 14
            // and x = 15 both choose the first gap after the start, and 16 the second.
            if (d < best) {
                best = d;
                chosen = i;
            }
        }
    }
    // The displayed string may be longer than the text, so the index is cut to the text's own
    // count.
    at = std::min(chosen, count(text));
    anchor.reset();
}

// [SECTION] Selection

std::optional<std::pair<std::size_t, std::size_t>> Caret::selection() const {
    // An anchor at the caret itself counts as no selection, so callers never get an empty range.
    if (!anchor || *anchor == at) return std::nullopt;
    return std::pair{std::min(*anchor, at), std::max(*anchor, at)};
}

std::string Caret::selected(std::string_view text) {
    sync(text);
    auto sel = selection();
    if (!sel) return {};
    std::u32string s = text::decode(text);
    return text::encode(std::u32string_view(s).substr(sel->first, sel->second - sel->first));
}

void Caret::select_all(std::string_view text) {
    sync(text);
    // In an empty text both ends are 0, which selection() reports as nothing selected.
    anchor = 0;
    at = count(text);
}

// Returns false with the text untouched when nothing is selected, which lets key() fall back to
// erasing by unit.
bool Caret::erase_selection(std::string& text) {
    sync(text);
    auto sel = selection();
    if (!sel) return false;
    std::u32string s = text::decode(text);
    s.erase(sel->first, sel->second - sel->first);
    text = text::encode(s);
    at = sel->first;
    anchor.reset();
    copy = text;
    return true;
}

// [SECTION] Keys and the caret bar

std::pair<bool, bool> mods(const engine::input::Modifiers& held) { return {held.control || held.alt, held.super}; }

void show(float x, float w, engine::ecs::Mut<engine::ui::Node>& node,
          engine::ecs::Mut<engine::ui::BackgroundColor>& background, bool visible, engine::render::Color colour) {
    using engine::ui::Display;
    using engine::ui::Val;
    const Display display = visible ? Display::Flex : Display::None;
    // Node and background are written only on a difference, so a still caret causes no change.
    if (node.read().display != display) node->display = display;
    // Keeps the divisions below away from zero for a field without width.
    const float span = std::max(w, 1.0f);
    // Left and width are percentages of w. The bar is 2 wide and its left edge stops at w - 2:
    // with w = 200, x = 50 gives 25 % and x = 200 gives 99 %, each 1 % wide.
    const Val left = Val::percent(std::max(std::min(x, w - 2), 0.0f) * 100 / span);
    const Val width = Val::percent(200 / span);
    if (node.read().left != left) node->left = left;
    if (node.read().width != width) node->width = width;
    colour.a = 1;
    if (background.read().color != colour) background->color = colour;
}

}  // namespace caret
