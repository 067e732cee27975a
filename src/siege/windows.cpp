// The siege windows' presses and questions.
#include "siege/windows.hpp"

#include <algorithm>
#include <limits>

#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "tooltip/texts.hpp"
#include "vocab/sidebar/sidebar.hpp"

namespace siege {

namespace {

// An item counts as a mark in marks() only when group, number and level match together.
constexpr std::uint8_t MARK_GROUP = 14, MARK_LEVEL = 3;
constexpr std::uint16_t MARK_NUMBER = 21;
// Inclusive slot range searched by marks(). guard() subtracts BAG_FIRST before sending, so slot 12
// goes out as 0 and slot 203 as 191.
constexpr std::uint8_t BAG_FIRST = 12, BAG_LAST = 203;

std::string lines(std::string a, std::string_view b) { return a.append("\n").append(b); }

// Tab, selection and rate changes are written straight into s. Buying, repairing, improving,
// taxing and withdrawing send nothing here: they raise a question, and yes() builds the request
// from its code.
Acts senior(Siege& s, const Ctl& ctl, std::string_view withdraw) {
    Acts out;
    if (const auto* t = std::get_if<Ctl::SeniorTab>(&ctl.what)) {
        if (t->tab <= 2) s.senior_tab = t->tab;
    } else if (const auto* g = std::get_if<Ctl::Gate>(&ctl.what)) {
        s.gate_pick = g->index;
    } else if (const auto* st = std::get_if<Ctl::Statue>(&ctl.what)) {
        s.statue_pick = st->index;
    } else if (std::holds_alternative<Ctl::Buy>(ctl.what)) {
        if (const Npc* n = picked(s))
            out.ask = Question{ASK_BUY, lines(tooltip::gt(1612), tooltip::fmt(1617, sidebar::thousands(kind_of(*n).price)))};
    } else if (std::holds_alternative<Ctl::Repair>(ctl.what)) {
        if (const Npc* n = picked(s))
            out.ask = Question{ASK_REPAIR, lines(tooltip::gt(1554), tooltip::fmt(1617, sidebar::thousands(repair_price(*n))))};
    } else if (const auto* i = std::get_if<Ctl::Improve>(&ctl.what)) {
        const Npc* n = picked(s);
        const std::optional<std::uint8_t> level = n ? raisable(*n, i->kind) : std::nullopt;
        // Leaving here keeps the jewels index valid: the table has three entries and raisable()
        // yields no level above 2.
        if (!level) return out;
        const bool gate = n->number == GATE;
        const std::uint32_t text = i->kind == 1 ? (gate ? 1556 : 1614) : i->kind == 2 ? 1615 : (gate ? 1555 : 1613);
        const std::uint32_t zen = i->kind == 1 ? DEFENCE_ZEN : i->kind == 2 ? RECOVERY_ZEN : LIFE_ZEN;
        // The kind travels inside the code, 11 to 13, and yes() subtracts ASK_IMPROVE to get it
        // back. A gate at defence level 1 is quoted 3 jewels and 3,000,000 zen.
        out.ask = Question{ASK_IMPROVE + i->kind,
                           lines(tooltip::gt(text), tooltip::fmt(1553, kind_of(*n).jewels[*level], sidebar::thousands(zen)))};
    } else if (const auto* t = std::get_if<Ctl::Tax>(&ctl.what)) {
        if (t->which == 1 || t->which == 2) {
            std::uint8_t& r = s.rate_edits[t->which - 1];
            // The sum is done in int so that a step below 0 stops at 0 instead of wrapping the
            // byte; the upper stop is 3.
            r = std::uint8_t(std::clamp(int(r) + t->step, 0, int(TOP)));
        }
    } else if (std::holds_alternative<Ctl::ApplyTax>(ctl.what)) {
        out.ask = Question{ASK_TAX, tooltip::gt(1568)};
    } else if (std::holds_alternative<Ctl::Withdraw>(ctl.what)) {
        const std::uint64_t amount = read_amount(withdraw);
        // Zero also stands for text read_amount() could not read, so both cases put the player
        // back in the field without a question.
        if (amount == 0) {
            out.focus_withdraw = true;
        } else if (amount > std::numeric_limits<std::uint32_t>::max()) {
            // The request carries 32 bits: asking for more would take out something else.
            engine::log::info("siege: a withdrawal of {} is more than one request carries, not asked", amount);
            out.tell = i18n::fill(i18n::tr("siege.withdraw_most"), {{"m", sidebar::thousands(std::numeric_limits<std::uint32_t>::max())}});
            out.focus_withdraw = true;
        } else {
            // Kept in s because yes() receives only the question's code, not the amount.
            s.withdraw_asked = std::uint32_t(amount);
            out.ask = Question{ASK_WITHDRAW, lines(tooltip::gt(1571), sidebar::thousands(amount))};
        }
    }
    return out;
}

Acts guard(Siege& s, const Ctl& ctl, const Hero& hero) {
    Acts out;
    if (const auto* t = std::get_if<Ctl::GuardTab>(&ctl.what)) {
        if (t->tab > 2) return out;
        s.guard_tab = t->tab;
        // The third tab needs a list from the server, and which one depends on the siege state, so
        // without a status nothing is requested.
        if (t->tab != 2 || !s.status) return out;
        const std::uint8_t st = s.status->state;
        // States 1 to 3 ask for the registered guilds, 5 and 6 for the siege guilds; other states
        // send nothing.
        if (st >= 1 && st <= 3) out.sends.push_back(request::registered_guilds());
        else if (st == 5 || st == 6) out.sends.push_back(request::siege_guilds());
    } else if (std::holds_alternative<Ctl::Announce>(ctl.what)) {
        if (hero.level >= SIGN_UP_LEVEL) out.sends.push_back(request::sign_up());
        else out.tell = lines(tooltip::gt(1429), tooltip::gt(1430));
    } else if (std::holds_alternative<Ctl::RegisterMark>(ctl.what)) {
        // The request counts from the start of the bag, hence the subtraction. marks() reports no
        // slot below BAG_FIRST, so a value it produced cannot wrap.
        if (hero.marks) out.sends.push_back(request::register_mark(std::uint8_t(hero.marks->slot - BAG_FIRST)));
    } else if (std::holds_alternative<Ctl::GiveUp>(ctl.what)) {
        out.ask = Question{ASK_GIVE_UP, tooltip::gt(1498)};
    }
    return out;
}

Acts trials(Siege& s, const Ctl& ctl, const Hero& hero) {
    Acts out;
    if (!s.hunt) return out;
    Hunt& h = *s.hunt;
    if (std::holds_alternative<Ctl::Enter>(ctl.what)) {
        // Roles other than 1 send a price of 0 without the open and zen tests. Role 1 has to pass
        // both, and a closed hunt is reported before a lack of zen.
        if (h.role != 1) out.sends.push_back(request::hunt_enter(0));
        else if (!h.open) out.tell = lines(tooltip::gt(1627), tooltip::gt(1629));
        else if (hero.zen < h.price) out.tell = lines(tooltip::gt(1627), tooltip::gt(1628));
        else out.sends.push_back(request::hunt_enter(h.price));
    } else if (std::holds_alternative<Ctl::Public>(ctl.what)) {
        // Asks for the opposite of the current state; h.open itself is left alone here.
        out.sends.push_back(request::hunt_public(!h.open));
    } else if (const auto* f = std::get_if<Ctl::Fee>(&ctl.what)) {
        // A unit of 0 would make the fee buttons do nothing, so it counts as 1.
        const std::int64_t step = h.unit <= 1 ? 1 : std::int64_t(h.unit);
        // Signed 64-bit arithmetic lets the sum go below 0 or past 32 bits before it is clamped:
        // fee 1000, unit 1000 and step -2 give -1000, stored as 0. The new fee stays local until
        // SetFee sends it.
        h.fee = std::uint32_t(std::clamp<std::int64_t>(std::int64_t(h.fee) + f->step * step, 0, h.max));
    } else if (std::holds_alternative<Ctl::SetFee>(ctl.what)) {
        out.sends.push_back(request::hunt_fee(h.fee));
    }
    return out;
}

// press() routes by this test and trials_ctl(). A control missing from both ends up in senior(),
// which ignores what it does not know.
bool guard_ctl(const Ctl& c) {
    return std::holds_alternative<Ctl::GuardTab>(c.what) || std::holds_alternative<Ctl::Announce>(c.what) ||
           std::holds_alternative<Ctl::RegisterMark>(c.what) || std::holds_alternative<Ctl::GiveUp>(c.what);
}
bool trials_ctl(const Ctl& c) {
    return std::holds_alternative<Ctl::Enter>(c.what) || std::holds_alternative<Ctl::Public>(c.what) ||
           std::holds_alternative<Ctl::Fee>(c.what) || std::holds_alternative<Ctl::SetFee>(c.what);
}

}  // namespace

const Kind& kind_of(const Npc& n) { return n.number == GATE ? GATES : STATUES; }

std::uint8_t life_level(const Npc& n) {
    // The first threshold is not consulted, so a maximum below it is still level 0. A gate with
    // 2,600,000 lies between 2,500,000 and 3,500,000 and is level 1.
    const auto& t = kind_of(n).life;
    if (n.max < t[1]) return 0;
    if (n.max < t[2]) return 1;
    if (n.max < t[3]) return 2;
    return TOP;
}

std::optional<std::uint8_t> raisable(const Npc& n, std::uint8_t kind) {
    std::uint32_t level = 0;
    if (kind == 1) level = n.def;
    else if (kind == 2 && n.number != GATE) level = n.regen;
    else if (kind == 3) level = life_level(n);
    else return std::nullopt;
    // Levels above TOP are refused as well, which also keeps the narrowing below lossless.
    if (level >= TOP) return std::nullopt;
    return std::uint8_t(level);
}

std::uint64_t repair_price(const Npc& n) {
    const bool gate = n.number == GATE;
    // Life above the maximum counts as nothing missing; a plain unsigned subtraction would wrap to
    // a huge price.
    const std::uint64_t missing = n.max > n.hp ? n.max - n.hp : 0;
    const std::uint64_t levels = gate ? n.def : std::uint64_t(n.def) + n.regen;
    // Each defence level, and for statues each recovery level, adds LIFE_ZEN even when no life is
    // missing. A gate lacking 100,000 life at defence 2 costs 500,000 + 2,000,000 = 2,500,000.
    return missing * kind_of(n).per_life + levels * LIFE_ZEN;
}

// The stored index is checked against the current list size, so a stale selection yields null. The
// pointer leads into s's own lists and should not be kept across a change to them.
const Npc* picked(const Siege& s) {
    if (s.senior_tab == 0) return s.gate_pick < s.gates.size() ? &s.gates[s.gate_pick] : nullptr;
    if (s.senior_tab == 1) return s.statue_pick < s.statues.size() ? &s.statues[s.statue_pick] : nullptr;
    return nullptr;
}

std::uint64_t read_amount(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    std::string digits;
    // Commas are dropped wherever they stand, without checking the grouping: " +1,250 " becomes
    // 1250, and so does "12,50".
    for (char c : text)
        if (c != ',') digits.push_back(c);
    std::string_view d = digits;
    // One sign is taken off; a second "+" or a "-" fails the digit test and gives 0.
    if (!d.empty() && d.front() == '+') d.remove_prefix(1);
    if (d.empty()) return 0;
    std::uint64_t n = 0;
    for (char c : d) {
        if (c < '0' || c > '9') return 0;
        const std::uint64_t v = std::uint64_t(c - '0');
        // Tests before multiplying, since the product could already have wrapped. With n at
        // 1844674407370955161 a next digit 5 still fits 64 bits, while 6 is refused.
        if (n > (std::numeric_limits<std::uint64_t>::max() - v) / 10) return 0;
        n = n * 10 + v;
    }
    return n;
}

std::optional<Marks> marks(const std::map<std::uint8_t, items::Item>& bag) {
    std::optional<Marks> out;
    for (const auto& [slot, item] : bag) {  // slots ascend: the first found is the lowest
        if (slot < BAG_FIRST || slot > BAG_LAST) continue;
        if (item.group != MARK_GROUP || item.number != MARK_NUMBER || item.level != MARK_LEVEL) continue;
        if (!out) out = Marks{0, slot};
        // An item with durability 0 still counts as one mark, so durabilities 0 and 5 add up to 6.
        out->count += std::max<std::uint32_t>(item.durability, 1);
    }
    return out;
}

Acts press(Siege& s, const Ctl& ctl, const Hero& hero, std::string_view withdraw) {
    if (guard_ctl(ctl)) return guard(s, ctl, hero);
    if (trials_ctl(ctl)) return trials(s, ctl, hero);
    return senior(s, ctl, withdraw);
}

// Turns a confirmed question into requests. Selection and levels are read from s again at this
// point, so an entry that has gone sends nothing.
Acts yes(Siege& s, std::uint32_t code) {
    Acts out;
    if (code == ASK_GIVE_UP) {
        out.sends.push_back(request::give_up());
    } else if (code == ASK_BUY || code == ASK_REPAIR) {
        if (const Npc* n = picked(s))
            out.sends.push_back(code == ASK_BUY ? request::buy(n->number, n->index) : request::repair(n->number, n->index));
    } else if (code > ASK_IMPROVE && code <= ASK_IMPROVE + 3) {
        const std::uint8_t kind = std::uint8_t(code - ASK_IMPROVE);
        const Npc* n = picked(s);
        // The level is tested anew because it may have reached TOP since the question; the request
        // names the level to reach, one above the current.
        if (const auto level = n ? raisable(*n, kind) : std::nullopt)
            out.sends.push_back(request::improve(n->number, n->index, kind, std::uint32_t(*level) + 1));
    } else if (code == ASK_TAX) {
        // Without a tax answer only the rates the player moved off 0 go: the other one's
        // true value is not known and must not be overwritten with 0.
        for (std::uint8_t k = 1; k <= 2; ++k) {
            const std::uint8_t edit = s.rate_edits[k - 1];
            const std::uint8_t known = s.taxes ? (k == 1 ? s.taxes->first : s.taxes->second) : 0;
            // Unchanged rates are left out: known rates 2 and 1 with edits 2 and 3 send one
            // request, for the second tax.
            if (edit != known) out.sends.push_back(request::tax(k, edit));
        }
    } else if (code == ASK_WITHDRAW) {
        out.empty_withdraw = true;
        if (s.withdraw_asked) out.sends.push_back(request::withdraw(*s.withdraw_asked));
        // The amount is used up, so another yes without a new question sends no second withdrawal.
        s.withdraw_asked.reset();
    }
    return out;
}

}  // namespace siege
