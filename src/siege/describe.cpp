// The debug rendering of the siege records and buttons, as the log prints them: the variant's
// name and its fields, texts escaped.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/base/text.hpp"
#include "siege/siege.hpp"

namespace siege {

namespace {

// The doubled braces come out as single literal ones, so the text reads as a record: "Npc {
// number: 1, ... }". list() takes this function as its formatter for the entries of In::Npcs.
std::string npc(const Npc& n) {
    return fmt::format("Npc {{ number: {}, index: {}, def: {}, regen: {}, max: {}, hp: {}, alive: {} }}", n.number, n.index,
                       n.def, n.regen, n.max, n.hp, n.alive);
}

// Formats the items through `one` and joins the results with ", " inside square brackets. `one`
// may be a plain function such as npc or a lambda; it must return something a std::string can be
// built from. An empty vector gives "[]".
template <class T, class F>
std::string list(const std::vector<T>& items, F one) {
    // The texts are collected first because fmt::join works on a range that is already formatted,
    // and it refers to that range rather than copying it, so parts has to live until the format
    // call is done.
    std::vector<std::string> parts;
    parts.reserve(items.size());
    for (const T& i : items) parts.push_back(one(i));
    return fmt::format("[{}]", fmt::join(parts, ", "));
}

// One visitor serves both variants, since In::Buy and Ctl::Buy are different types and overload
// resolution keeps them apart. std::visit needs an overload for every alternative, so a new record
// or button without one here fails to compile.
struct Describe {
    std::string operator()(const In::Register& r) const { return fmt::format("Register({})", r.result); }
    std::string operator()(const In::GiveUp& r) const { return fmt::format("GiveUp({})", r.result); }
    // Records whose numbers would be hard to tell apart are printed with field names, the shorter
    // ones as a bare tuple in field order.
    std::string operator()(const In::Registration& r) const {
        return fmt::format("Registration {{ result: {}, marks: {}, giving_up: {} }}", r.result, r.marks, r.giving_up);
    }
    std::string operator()(const In::Mark& r) const { return fmt::format("Mark({}, {})", r.result, r.marks); }
    std::string operator()(const In::Buy& r) const { return fmt::format("Buy({}, {}, {})", r.result, r.number, r.index); }
    std::string operator()(const In::Repair& r) const {
        return fmt::format("Repair({}, {}, {}, {}, {})", r.result, r.number, r.index, r.third, r.fourth);
    }
    std::string operator()(const In::Upgrade& r) const {
        return fmt::format("Upgrade({}, {}, {}, {}, {})", r.result, r.number, r.index, r.third, r.fourth);
    }
    std::string operator()(const In::Taxes& r) const {
        return fmt::format("Taxes({}, {}, {}, {})", r.result, r.first, r.second, r.money);
    }
    std::string operator()(const In::TaxChange& r) const {
        return fmt::format("TaxChange({}, {}, {})", r.result, r.kind, r.value);
    }
    std::string operator()(const In::Withdraw& r) const { return fmt::format("Withdraw({}, {})", r.result, r.money); }
    std::string operator()(const In::HuntPublic& r) const { return fmt::format("HuntPublic({}, {})", r.result, r.open); }
    std::string operator()(const In::Npcs& r) const { return fmt::format("Npcs({}, {})", r.result, list(r.list, npc)); }
    // This record carries no result code, so the list stands alone. A guild prints as (name,
    // marks, flag).
    std::string operator()(const In::Registered& r) const {
        return fmt::format("Registered({})", list(r.list, [](const RegisteredGuild& g) {
                               return fmt::format("({}, {}, {})", text::debug(g.name), g.marks, g.flag);
                           }));
    }
    std::string operator()(const In::Sides& r) const {
        // The tuple order is side, flag, name, number, the order in which the packet reader fills
        // the entry.
        return fmt::format("Sides({}, {})", r.result, list(r.list, [](const SiegeGuild& g) {
                               return fmt::format("({}, {}, {}, {})", g.side, g.flag, text::debug(g.name), g.number);
                           }));
    }
    std::string operator()(const In::Hunt& r) const {
        return fmt::format("Hunt {{ role: {}, open: {}, price: {}, max: {}, unit: {} }}", r.role, r.open, r.price, r.max, r.unit);
    }
    std::string operator()(const In::HuntEnter& r) const { return fmt::format("HuntEnter({})", r.result); }
    std::string operator()(const In::Status& r) const {
        // The three dates are printed as bracketed number lists by fmt::join, year first, and the
        // two names go through text::debug like the guild names above.
        const Status& s = r.status;
        return fmt::format("Status({}, Status {{ state: {}, start: [{}], end: [{}], siege: [{}], owner: {}, master: {}, left: {} }})",
                           r.result, s.state, fmt::join(s.start, ", "), fmt::join(s.end, ", "), fmt::join(s.siege, ", "),
                           text::debug(s.owner), text::debug(s.master), s.left);
    }
    std::string operator()(const In::StoreTax& r) const { return fmt::format("StoreTax({}, {})", r.kind, r.rate); }

    // From here on the overloads are for buttons. Those with a payload print it in parentheses;
    // the empty ones take an unnamed parameter and return just their name, so a pressed "GiveUp"
    // can be told from the answer "GiveUp(1)".
    std::string operator()(const Ctl::GuardTab& c) const { return fmt::format("GuardTab({})", c.tab); }
    std::string operator()(const Ctl::SeniorTab& c) const { return fmt::format("SeniorTab({})", c.tab); }
    std::string operator()(const Ctl::Announce&) const { return "Announce"; }
    std::string operator()(const Ctl::RegisterMark&) const { return "RegisterMark"; }
    std::string operator()(const Ctl::GiveUp&) const { return "GiveUp"; }
    std::string operator()(const Ctl::Gate& c) const { return fmt::format("Gate({})", c.index); }
    std::string operator()(const Ctl::Statue& c) const { return fmt::format("Statue({})", c.index); }
    std::string operator()(const Ctl::Buy&) const { return "Buy"; }
    std::string operator()(const Ctl::Repair&) const { return "Repair"; }
    std::string operator()(const Ctl::Improve& c) const { return fmt::format("Improve({})", c.kind); }
    std::string operator()(const Ctl::Tax& c) const { return fmt::format("Tax({}, {})", c.which, c.step); }
    std::string operator()(const Ctl::ApplyTax&) const { return "ApplyTax"; }
    std::string operator()(const Ctl::Withdraw&) const { return "Withdraw"; }
    std::string operator()(const Ctl::Enter&) const { return "Enter"; }
    std::string operator()(const Ctl::Public&) const { return "Public"; }
    std::string operator()(const Ctl::Fee& c) const { return fmt::format("Fee({})", c.step); }
    std::string operator()(const Ctl::SetFee&) const { return "SetFee"; }
};

}  // namespace

// Both overloads pass a temporary visitor, which is enough because Describe keeps no state between
// calls.
std::string describe(const In& in) { return std::visit(Describe{}, in.what); }
std::string describe(const Ctl& ctl) { return std::visit(Describe{}, ctl.what); }

}  // namespace siege
