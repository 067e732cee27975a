// Hover help of the party's windows: while the wiki look-up mode is armed, party::wiki tells
// the wiki which guide page the thing under the pointer has (the party window's Rules button
// and member rows, the rules window's rows and hand-over area, the party-list cards).
#include "i18n/i18n.hpp"
#include "party/systems.hpp"
#include "vocab/hud/screen.hpp"

namespace party {

using namespace engine::ecs;

namespace {

// Turns the pointer's position into at most one help entry per run. The pointer, in virtual
// coordinates, is tried against the party window, the rules window and the list cards in that
// order, and the first hit wins. Window hit boxes are offsets from the pane's left edge at fixed
// heights, so they must change together with the drawn layout. The result is kept under the key
// "party" in the shared Under resource and is written only when it differs from what is there.
constexpr std::array<std::array<float, 2>, 5> RULE_ROWS = {{{45, 77}, {77, 109}, {109, 141}, {141, 173}, {173, 205}}};

::wiki::Entry entry(std::size_t guide, std::string label, hud::Virt rect) {
    return {{::wiki::Thing::Guide{std::string(GUIDES[guide].page)}}, std::move(label), rect};
}
::wiki::Entry entry(std::size_t guide, hud::Virt rect) { return entry(guide, std::string(i18n::tr(GUIDES[guide].label)), rect); }

std::optional<::wiki::Entry> in_window(glm::vec2 v, float x, const Party& party) {
    // Tested before the members: a fifth block spans y 324 to 394 and would otherwise take the top
    // of the button, which starts at 392.
    if (v.y >= 392 && v.y <= 421 && v.x >= x + 70 && v.x <= x + 178) return entry(G_RULES, {x + 70, 392, x + 178, 421});
    if (v.x < x + 10 || v.x > x + 180) return std::nullopt;
    for (std::size_t i = 0; i < party.members.size(); ++i) {
        // Same spacing as the blocks in window.cpp: member 0 covers 40 to 110, member 1 covers 111
        // to 181.
        const float top = 40 + 71 * float(i);
        if (v.y >= top && v.y <= top + 70) return entry(G_MEMBER, party.members[i].name, {x + 10, top, x + 180, top + 70});
    }
    return std::nullopt;
}

std::optional<::wiki::Entry> in_rules(glm::vec2 v, float x, bool leads) {
    // Neighbouring rows share an edge, so y 77 gives the first row, not the second. G_ROW1 + r
    // relies on the row guides being consecutive.
    if (v.x >= x + 14 && v.x <= x + 180)
        for (std::size_t r = 0; r < RULE_ROWS.size(); ++r)
            if (v.y >= RULE_ROWS[r][0] && v.y <= RULE_ROWS[r][1])
                return entry(G_ROW1 + r, {x + 14, RULE_ROWS[r][0], x + 180, RULE_ROWS[r][1]});
    if (leads && v.y >= 205 && v.y <= 355 && v.x >= x + 18 && v.x <= x + 180) return entry(G_HAND, {x + 18, 205, x + 180, 355});
    return std::nullopt;
}

std::optional<::wiki::Entry> on_card(const engine::window::Window& win, const hud::Display& d, const Party& party,
                                     const ListHover& hover, const CardNodes& cards) {
    // The index is checked against the current member list before it is used to read a name.
    if (!hover.index || *hover.index >= party.members.size()) return std::nullopt;
    for (auto [card, node] : cards) {
        if (card.index != *hover.index) continue;
        const hud::Transform s = hud::scale(win, d);
        const glm::vec2 a = s.to_virtual(node.position), b = s.to_virtual(node.position + node.size);
        return entry(G_MEMBER, party.members[card.index].name,
                     {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
    }
    return std::nullopt;
}

}  // namespace

void wiki(PrimaryWindow windows, std::optional<Res<hud::Display>> display, std::optional<Res<::wiki::Lookup>> lookup,
          std::optional<ResMut<::wiki::Under>> under, Res<ui::Panes> panes, Res<Party> party, Res<ListHover> hover,
          CardNodes cards, std::optional<Res<hud::Stats>> stats) {
    if (!under) return;
    std::optional<::wiki::Entry> found;
    auto win = windows.try_single();
    const hud::Display d = display ? **display : hud::Display{};
    // With no armed look-up, window or pointer, found stays empty, and an entry left from an
    // earlier run is then replaced by that empty result.
    const std::optional<glm::vec2> v = lookup && (*lookup)->armed && win ? ui::pointer(*win, d) : std::nullopt;
    if (v) {
        if (const auto at = panes->rect(WINDOW)) found = in_window(*v, at->x0, *party);
        if (!found)
            if (const auto at = panes->rect(RULES_WINDOW)) found = in_rules(*v, at->x0, party->led_by(hero_name(stats)));
        if (!found) found = on_card(*win, d, *party, *hover, cards);
    }
    const ::wiki::Entry* had = (*under).read().try_get("party");
    if ((!had && !found) || (had && found && *had == *found)) return;
    (*under)->set("party", std::move(found));
}

}  // namespace party
