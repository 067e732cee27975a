// The card's pure rules: its commands with their verdicts, its rows, their layout and the
// reason texts of greyed commands.
#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "player_info/player_info.hpp"
#include "trade/trade.hpp"

namespace player_info {

using cmdwin::Cmd;

namespace {

constexpr std::array<Cmd, 8> ALWAYS = {Cmd::Trade, Cmd::Party, Cmd::Join,  Cmd::Whisper,
                                       Cmd::Friend, Cmd::Follow, Cmd::Guild, Cmd::Duel};
constexpr std::array<Cmd, 4> MASTERS = {Cmd::Alliance, Cmd::Rival, Cmd::RivalOff, Cmd::Soccer};
// Indexed by the numeric value of cmdwin::Why in why(), so the order here must follow that enum. A
// value past the eighth key makes at() throw.
constexpr std::array<std::string_view, 8> WHY_KEYS = {
    "player_info.why_trade_level", "player_info.why_not_leader",    "player_info.why_in_guild",
    "player_info.why_not_master",  "player_info.why_we_not_master", "player_info.why_no_guild",
    "player_info.why_duel_level",  "player_info.why_in_party"};

// LINE is the vertical step from one line of buttons to the next, GAP the horizontal space between
// two buttons.
constexpr float LINE = 31, GAP = 4;

}  // namespace

std::string text(const Btn& b) {
    // The visitor needs an overload for each kind a Btn can hold; std::visit does not compile if
    // one is left out.
    struct {
        std::string operator()(Btn::Profile) const { return "Profile"; }
        std::string operator()(Cmd c) const { return fmt::format("Cmd({})", cmdwin::word(c)); }
        std::string operator()(Btn::Gear) const { return "Gear"; }
        std::string operator()(Btn::Stall s) const { return fmt::format("Stall({})", s.count); }
        std::string operator()(Btn::Commend) const { return "Commend"; }
        std::string operator()(Btn::Report) const { return "Report"; }
    } v;
    return std::visit(v, b.what);
}

// One's own card gets no commands. On others the order is Buy when the store lists this card's
// key, the eight standing commands, then the four of MASTERS for a guild role of 128.
std::vector<Entry> commands(const Card& card, const Facts& f) {
    std::vector<Entry> out;
    if (card.ours) return out;
    std::vector<Cmd> list;
    if (f.store && f.store->titles.contains(card.key)) list.push_back(Cmd::Buy);
    list.insert(list.end(), ALWAYS.begin(), ALWAYS.end());
    if (f.guild.own && f.guild.own->role == 128) list.insert(list.end(), MASTERS.begin(), MASTERS.end());
    // A refused command stays in the list together with its verdict, so the card can show it
    // greyed with a reason instead of dropping it.
    for (const Cmd c : list) out.emplace_back(c, cmdwin::check(c, card.key, f.stats, f.guild, f.party));
    return out;
}

// Builds the rows from top to bottom: profile, commend, commands, the public buttons, report.
// Profile, commend and report each take a full line, while the two middle rows wrap at the given
// column count.
std::vector<Row> stack(bool ours, const std::optional<Public>& profile, const std::vector<Entry>& cmds, std::size_t columns) {
    std::vector<Row> rows;
    const cmdwin::Verdict ok = cmdwin::Ok{};
    rows.push_back({{{Btn{Btn::Profile{}}, ok}}, 1});
    if (!ours) rows.push_back({{{Btn{Btn::Commend{}}, ok}}, 1});
    Row c{{}, columns};
    for (const auto& [cmd, v] : cmds) c.buttons.emplace_back(Btn{cmd}, v);
    rows.push_back(std::move(c));
    Row pub{{}, columns};
    if (profile) {
        if (profile->shows_equipment) pub.buttons.emplace_back(Btn{Btn::Gear{}}, ok);
        if (profile->showcase && profile->shows_stall) pub.buttons.emplace_back(Btn{Btn::Stall{*profile->showcase}}, ok);
    }
    rows.push_back(std::move(pub));
    if (!ours) rows.push_back({{{Btn{Btn::Report{}}, ok}}, 1});
    // Drops the command row when there are no commands and the public row when the profile offers
    // neither button, so callers meet only rows that hold something.
    std::erase_if(rows, [](const Row& r) { return r.buttons.empty(); });
    return rows;
}

// Passes no commands, so the result has only the buttons that are not commands. The column count
// of 1 has no effect, as only the order of the buttons is read.
std::vector<Btn> buttons(bool ours, const std::optional<Public>& profile) {
    std::vector<Btn> out;
    for (const Row& r : stack(ours, profile, {}, 1))
        for (const auto& [b, _] : r.buttons) out.push_back(b);
    return out;
}

std::string why(cmdwin::Why w) { return std::string(i18n::tr(WHY_KEYS.at(std::size_t(w)))); }

Layout lay_out(const std::vector<Row>& rows, bool phone) {
    Layout out;
    const float width = phone ? 208 : 198;
    out.width = phone ? 250 : 240;
    float top = phone ? 73 : 88;
    for (const Row& r : rows) {
        // At least one column, since c is a divisor below.
        const std::size_t c = std::max<std::size_t>(r.columns, 1), n = r.buttons.size();
        // The gaps are taken off before the width is shared out: 198 with two columns gives (198 -
        // 4) / 2 = 97 for a button and a step of 101.
        const float b = (width - float(c - 1) * GAP) / float(c), s = b + GAP;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t line = i / c;
            // Counts the buttons on this line so that a short last line is centred. With three
            // buttons in two columns of 97, the third has m = 1 and x = 21 + (198 - 97) / 2 =
            // 71.5.
            const std::size_t m = std::min(c, n - c * line);
            const float x = 21 + (width - (float(m) * s - GAP)) / 2 + float(i % c) * s;
            out.buttons.push_back({r.buttons[i].first, r.buttons[i].second, x, top + float(line) * LINE, b});
        }
        // Rounds up to whole lines: three buttons in two columns take two lines, 62 units.
        top += float((n + c - 1) / c) * LINE;
    }
    out.height = top + 51;
    return out;
}

std::int32_t depth_of(std::span<const std::string_view> open, std::string_view id) {
    const auto at = std::ranges::find(open, id);
    // The third open id gives 40. An id that is not open gives 0, the same as the first one.
    return at == open.end() ? 0 : std::int32_t(at - open.begin()) * 20;
}

float gear_x(const std::optional<Span>& card) {
    if (!card) return 324;
    // Prefers the right side if 250 units fit within 640: a right edge of 300 gives 304. With 400
    // the end would be 654, so it goes left of the card, but never below 0.
    return card->right + 4 + 250 <= 640 ? card->right + 4 : std::max(card->left - 254, 0.0f);
}

float pick_x(const std::optional<Span>& card, bool phone) {
    const Span s = card.value_or(Span{130, 90, 320});
    if (phone) return (s.left + s.right) / 2 - 95;
    // The same choice as gear_x for a width of 190: a right edge of 446 is the last that still
    // fits on the right. The phone case above ignores the sides and centres on the card.
    return s.right + 4 + 190 <= 640 ? s.right + 4 : std::max(s.left - 194, 0.0f);
}

}  // namespace player_info
