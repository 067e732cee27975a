// The matcher: the box's items folded into stacks, each recipe of the group tried in order
// until one takes every item, its rate expression and zen cost, the luck charm's second try,
// and the closest recipe with how full each of its ingredient lines is.
#include <algorithm>
#include <cmath>
#include <limits>

#include "chaos/chaos.hpp"
#include "items/item_info/price.hpp"
#include "items/item_info/sets.hpp"

namespace chaos {

namespace {

// Packs group and index into one number that sorts by group: group 14, index 13 gives 7181.
// Dividing by 512 gives the group back, as harmony_cost() does, as long as the index stays below
// 512.
constexpr std::int32_t code_of(std::int32_t group, std::int32_t index) { return group * 512 + index; }

// For these items stacks() leaves flag 1 unset whatever their excellent bits say, so they cannot
// satisfy a source that asks for it.
bool never_excellent(const items::Item& it) {
    if (it.group == 13 && it.number == 30) return true;
    if (it.group != 12) return false;
    const auto n = it.number;
    return n <= 6 || (n >= 36 && n <= 43) || n == 49 || n == 50;
}

// Items whose durability is a number of pieces. stacks() counts them by it and folds them together
// even when it differs.
bool counted_kind(const items::Item& it) { return it.group == 14 && (it.number == 3 || it.number == 38 || it.number == 39); }

// A few items have a fixed worth for the rate expression; the rest take the general item value.
// The fixed zero for index 16 means it adds nothing to any of the sums.
std::int64_t value_of(const items::Item& it) {
    if (it.group == 14) {
        switch (it.number) {
            case 13: return 100'000;
            case 14: return 70'000;
            case 16: return 0;
            case 22: return 450'000;
            default: break;
        }
    }
    if (it.group == 12 && it.number == 15) return 40'000;
    return item_info::value(it, 0);
}

// Used to keep these codes out of the sum in v[7]; they still count in the total, v[1].
bool is_jewel(std::int32_t code) {
    constexpr std::int32_t JEWELS[] = {code_of(14, 13), code_of(14, 14), code_of(14, 16), code_of(14, 22), code_of(14, 31),
                                       code_of(14, 42), code_of(12, 15), code_of(12, 30), code_of(12, 31)};
    return std::ranges::find(JEWELS, code) != std::end(JEWELS);
}

// All ranges include both ends. The low five bits of the source's flags are demands: each one set
// must be set in the stack too, while extra flags on the stack do no harm. With 5 demanded and 1
// present, bit 4 is missing and the stack fails. The number of pieces is left to the callers.
bool fits(const Source& s, const Stack& k) {
    const std::int32_t needed = s.flags & 0x1F;
    return s.code_lo <= k.code && k.code <= s.code_hi && s.level_lo <= k.level && k.level <= s.level_hi &&
           s.dur_lo <= k.durability && k.durability <= s.dur_hi && s.option_lo <= k.option && k.option <= s.option_hi &&
           (needed & ~k.flags) == 0;
}

// One candidate tried: whether it takes every item, and the first source's last stack.
bool matches(const Recipe& r, std::vector<Stack>& st, std::int32_t& first_code, std::int32_t& first_level) {
    // remaining is scratch space shared by all candidates, so it starts again from count;
    // otherwise stacks taken by the previous recipe would look used up.
    for (Stack& k : st) k.remaining = k.count;
    first_code = first_level = 0;
    // An empty box fits only a recipe none of whose sources demands a piece.
    if (st.empty()) return std::ranges::none_of(r.sources, [](const Source& s) { return s.count_lo > 0; });
    bool ok = true;
    for (std::size_t j = 0; j < r.sources.size(); ++j) {
        const Source& s = r.sources[j];
        std::int64_t sum = 0;
        bool took = false;
        for (Stack& k : st) {
            // A stack is taken whole or not at all. With a limit of 10 and 6 taken, a stack of 5
            // would make 11, so it is passed over and left for a later source.
            if (!fits(s, k) || k.remaining <= 0 || s.count_hi < sum + k.remaining) continue;
            sum += k.remaining;
            k.remaining = 0;
            took = true;
            // Each further stack the first source takes overwrites these, so the last one stays.
            // They later feed the recipe's name and v[6].
            if (j == 0) first_code = k.code, first_level = k.level;
        }
        if ((!took && s.count_lo > 0) || sum < s.count_lo) ok = false;
    }
    // Satisfied sources are not enough: one leftover stack rejects the recipe.
    return ok && std::ranges::none_of(st, [](const Stack& k) { return k.remaining > 0; });
}

// Casting a float outside the int32 range, or NaN, is undefined in C++, so those cases are settled
// first. A division by zero in the expression can produce them.
std::int32_t truncated(float r) {
    if (std::isnan(r)) return 0;
    if (r >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
    if (r <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(r);
}

// Finds the price in the harmony table. Rows come in blocks by item group: 0 to 4 start at 0,
// group 5 at 10, groups 6 to 11 at 20. Group 7 with type 3 gives row 22, and level 5 reads column
// 19. Levels above 13 use the column for 13; a missing row or other group costs 0.
std::int32_t harmony_cost(const Stack& first) {
    const std::int32_t group = first.code / 512;
    std::int32_t offset = 0;
    if (group <= 4) offset = 0;
    else if (group == 5) offset = 10;
    else if (group <= 11) offset = 20;
    else return 0;
    // Types count from 1, so type 0 has to leave before the subtraction, which would otherwise
    // land outside its own block.
    if (first.harmony_type == 0) return 0;
    const std::size_t row = std::size_t(first.harmony_type - 1 + offset);
    const auto& rows = item_info::harmony();
    if (row >= rows.size() || !rows[row]) return 0;
    return std::max(rows[row]->values[14 + std::min<std::size_t>(first.harmony_level, 13)], 0);
}

// Fills the variables the expression can read, runs it, then sets the cost. v.first_level must
// already be set, and the rate must come before the cost because one kind of cost is built from
// it.
void rate_and_cost(const Recipe& r, const std::vector<Stack>& st, std::int32_t bonus, Verdict& v) {
    Vars vars;
    for (const Stack& k : st) {
        const float value = float(k.value);
        vars.v[1] += value;
        if (k.first_wings) vars.v[2] += value;
        if (k.flags & 1) vars.v[3] += value;
        if (k.equipment) vars.v[4] += value;
        if (k.flags & 4) vars.v[5] += value;
        if (!is_jewel(k.code)) vars.v[7] += value;
        vars.lucky = vars.lucky || k.lucky;
    }
    vars.v[0] = float(r.max_rate);
    vars.v[6] = float(v.first_level);
    // The sum is made in 64 bits, so a bonus on top of a result clamped to the int32 maximum
    // cannot overflow.
    const std::int64_t raw = std::int64_t(truncated(evaluate(r.tokens, vars))) + bonus;
    // The lowest of the recipe's maximum, the result with bonus, and 100 wins: 85 plus a bonus of
    // 10 under a maximum of 90 gives 90.
    v.rate = std::int32_t(std::min<std::int64_t>(std::min<std::int64_t>(r.max_rate, raw), 100));
    // With 'B' the zen is a price per point of rate: rate 60 at 10,000 costs 600,000. 'D' takes
    // the price from the first stack's harmony option, and any other letter charges the zen as it
    // stands.
    if (r.zen_letter == 'B') v.cost = std::int32_t(std::uint32_t(v.rate) * r.zen);
    else if (r.zen_letter == 'D') v.cost = st.empty() ? 0 : harmony_cost(st.front());
    else v.cost = std::int32_t(r.zen);
}

// The closest candidate and its statuses.
void closest(std::span<const Recipe> list, const std::vector<std::size_t>& candidates, std::vector<Stack>& st, Verdict& v) {
    std::optional<std::size_t> best;
    std::int64_t best_score = 0;
    std::vector<std::int64_t> best_rooms;
    for (std::size_t c : candidates) {
        const Recipe& r = list[c];
        // matches() used up remaining before this, so each candidate starts from full stacks
        // again.
        for (Stack& k : st) k.remaining = k.count;
        std::vector<std::int64_t> room;
        for (const Source& s : r.sources) room.push_back(s.count_hi);
        std::int64_t score = 0;
        for (std::size_t j = 0; j < r.sources.size(); ++j) {
            const Source& s = r.sources[j];
            for (Stack& k : st) {
                if (!fits(s, k) || k.remaining <= 0) continue;
                // A fitting stack is worth 10 for the first source, 5 for the second and 3 for
                // later ones. Code (12, 15), or a stack larger than the source allows, adds just
                // 1, so it weighs little in the choice.
                if (k.code == code_of(12, 15) || k.remaining > s.count_hi) score += 1;
                else score += j == 0 ? 10 : j == 1 ? 5 : 3;
                // Unlike in matches(), a stack can be split here. A source for up to 10 meeting a
                // stack of 25 ends with room -15 and leaves 15 pieces for later sources. Below
                // zero, room means full and remaining means used up.
                if (room[j] > 0) {
                    room[j] -= k.remaining;
                    k.remaining -= s.count_hi;
                }
            }
        }
        if (std::ranges::any_of(st, [](const Stack& k) { return k.remaining > 0; })) continue;
        // A lone point is too weak a hint to choose between recipes, so it counts only when the
        // group has a single one.
        if (score == 1 && candidates.size() != 1) score = 0;
        if (score <= 0) continue;
        // On equal scores the earlier candidate stays, except that the recipe that really matched
        // takes the place.
        if (!best || score > best_score || (score == best_score && v.matched && c == v.recipe)) {
            best = c;
            best_score = score;
            best_rooms = std::move(room);
        }
    }
    if (best) {
        v.has_statuses = true;
        v.closest = *best;
        const Recipe& r = list[*best];
        for (std::size_t j = 0; j < r.sources.size(); ++j) {
            const Source& s = r.sources[j];
            const std::int64_t room = best_rooms[j];
            // 2 means the line is full, or partly filled where it needs at most one piece; 1 means
            // partly filled with a higher minimum, or untouched but optional; 0 means untouched
            // and required. A line for 3 to 10 pieces holding 4 has room 6 and gets 1.
            if (room <= 0) v.statuses.push_back(2);
            else if (room >= s.count_hi) v.statuses.push_back(s.count_lo == 0 ? 1 : 0);
            else v.statuses.push_back(s.count_lo < 2 ? 2 : 1);
        }
        return;
    }
    // An empty box scores nothing above, but when the group has a single recipe its lines can
    // still be shown.
    if (st.empty() && candidates.size() == 1) {
        v.has_statuses = true;
        v.closest = candidates.front();
        for (const Source& s : list[v.closest].sources) v.statuses.push_back(s.count_lo == 0 ? 1 : 0);
    }
}

using Tokens = std::span<const std::pair<std::int32_t, float>>;

// Tokens that cannot start a factor: the four arithmetic operators and the closing bracket, 6.
// factor() leaves them unread for its callers.
bool operator_token(std::int32_t op) { return (op >= 1 && op <= 4) || op == 6; }

// Multiplies and divides from left to right, and stops without consuming a plus, a minus or a
// closing bracket, which belong to the caller. An expression that opens with 3 or 4 starts from 0.
float product(Tokens t, std::size_t& at, const Vars& vars) {
    float value = at < t.size() && (t[at].first == 3 || t[at].first == 4) ? 0.0f : factor(t, at, vars);
    while (at < t.size()) {
        const std::int32_t op = t[at].first;
        if (op == 3 || op == 4) {
            ++at;
            const float f = factor(t, at, vars);
            value = op == 3 ? value * f : value / f;
        } else if (operator_token(op)) {
            return value;
        } else {
            value = factor(t, at, vars);  // a factor right after a factor replaces it
        }
    }
    return value;
}

}  // namespace

// Folds like items into stacks in the order they first appear, so the front stack holds the box's
// first item; the 'D' cost relies on that.
std::vector<Stack> stacks(std::span<const items::Item> items) {
    std::vector<Stack> out;
    for (const items::Item& it : items) {
        Stack k;
        k.code = code_of(it.group, it.number);
        k.level = it.level;
        k.durability = it.durability;
        // Options become points, 5 a step for group 6 and 4 for the rest: option 3 is 15 or 12.
        // The sources' option ranges are compared with this number.
        k.option = it.option * (it.group == 6 ? 5 : 4);
        if ((it.excellent & 0x3F) != 0 && !never_excellent(it)) k.flags |= 1;
        if ((it.ancient & 0x0F) != 0) k.flags |= 4;
        if (it.harmony_option != 0) k.flags |= 8;
        k.value = value_of(it);
        k.counted = counted_kind(it);
        k.count = k.counted ? it.durability : 1;
        k.harmony_type = it.harmony_option;
        k.harmony_level = it.harmony_level;
        k.lucky = it.luck;
        k.equipment = it.group < 12;
        k.first_wings = it.group == 12 && (it.number <= 2 || it.number == 41);
        // Two counted items with 3 and 5 pieces become one stack of 8 with their values added.
        // Other kinds must agree in durability as well to be folded.
        const auto same = std::ranges::find_if(out, [&](const Stack& s) {
            return s.code == k.code && s.level == k.level && s.option == k.option && s.flags == k.flags &&
                   (s.durability == k.durability || k.counted);
        });
        if (same != out.end()) {
            same->value += k.value;
            same->count += k.count;
        } else {
            out.push_back(k);
        }
    }
    return out;
}

// The lowest level of the parser: a number, a variable or a bracketed expression. The position is
// shared by reference with product() and add_sub(), so whatever one of them reads is consumed for
// all.
float factor(Tokens t, std::size_t& at, const Vars& vars) {
    if (at >= t.size()) return 0;
    const auto [op, value] = t[at];
    if (operator_token(op)) return 0;  // no factor here: nothing is read
    ++at;
    switch (op) {
        case 0: return value;
        case 5: {
            const float inner = add_sub(t, at, vars);
            // The closing bracket is optional: an expression that ends early counts as closed.
            if (at < t.size() && t[at].first == 6) ++at;
            return inner;
        }
        case 7: {
            // Skipped without looking at it, so the token after a 7 is taken to be the bracket.
            // The result loses its fraction toward zero: 7.9 gives 7.
            if (at < t.size()) ++at;  // the opening bracket
            const float inner = add_sub(t, at, vars);
            if (at < t.size() && t[at].first == 6) ++at;
            return std::trunc(inner);
        }
        case 64: return vars.lucky ? 25.0f : 0.0f;
        // Operations 32 to 39 read v[0] to v[7], which rate_and_cost() fills. Any unknown
        // operation counts as 0 but is still consumed, so the parser moves on.
        default: return op >= 32 && op <= 39 ? vars.v[std::size_t(op - 32)] : 0.0f;
    }
}

// Leaves products to product(), so multiplication binds tighter than addition. It stops at a
// closing bracket, which factor() then consumes.
float add_sub(Tokens t, std::size_t& at, const Vars& vars) {
    float sum = product(t, at, vars);
    while (at < t.size()) {
        const std::int32_t op = t[at].first;
        if (op != 1 && op != 2) break;
        ++at;
        const float p = product(t, at, vars);
        sum = op == 1 ? sum + p : sum - p;
    }
    return sum;
}

float evaluate(Tokens t, const Vars& vars) {
    std::size_t at = 0;
    return add_sub(t, at, vars);
}

Verdict check_with(std::span<const Recipe> list, std::uint8_t group, std::span<const items::Item> items, std::int32_t bonus) {
    Verdict v;
    std::vector<Stack> st = stacks(items);
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].group == group) candidates.push_back(i);
    // List order decides: the first recipe that takes everything wins, even if a later one would
    // fit too.
    for (std::size_t c : candidates) {
        std::int32_t code = 0, level = 0;
        if (!matches(list[c], st, code, level)) continue;
        v.matched = true;
        v.recipe = c;
        v.first_code = code;
        v.first_level = level;
        rate_and_cost(list[c], st, bonus, v);
        break;
    }
    // Runs after a match as well, and must follow the loop because its tie rule reads the matched
    // recipe from the verdict.
    closest(list, candidates, st, v);
    return v;
}

// With a charm in the box, the other items are tried first with a bonus of 10. That verdict stands
// only if the recipe's kind is on the charmed list. Otherwise the check is repeated with the charm
// as an ordinary item and no bonus, and then a recipe must have a source for it.
Verdict check(std::span<const Recipe> list, std::uint8_t group, std::span<const items::Item> items) {
    const auto charm = [](const items::Item& it) { return it.group == 14 && it.number == 53; };
    if (std::ranges::any_of(items, charm)) {
        std::vector<items::Item> rest;
        std::ranges::copy_if(items, std::back_inserter(rest), [&](const items::Item& it) { return !charm(it); });
        Verdict v = check_with(list, group, rest, 10);
        constexpr std::uint8_t CHARMED[] = {1, 3, 4, 7, 11, 22, 23, 24, 38, 39};
        if (v.matched && std::ranges::find(CHARMED, list[v.recipe].kind) != std::end(CHARMED)) return v;
    }
    return check_with(list, group, items, 0);
}

Verdict check_with(std::uint8_t group, std::span<const items::Item> items, std::int32_t bonus) {
    return check_with(recipes(), group, items, bonus);
}
Verdict check(std::uint8_t group, std::span<const items::Item> items) { return check(recipes(), group, items); }

}  // namespace chaos
