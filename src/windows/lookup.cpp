// The wiki look-up's reports of the character window and the docked columns: candidate
// rectangles in a fixed order, the first that holds the pointer wins.
//
// Index: [SECTION] Tables, [SECTION] Character window, [SECTION] Docked columns, [SECTION] Systems
#include "windows/lookup.hpp"

#include <string_view>
#include <vector>

#include "i18n/i18n.hpp"
#include "windows/build.hpp"
#include "windows/pointer.hpp"

namespace windows {

using namespace engine::ecs;

namespace {

// [SECTION] Tables

constexpr std::string_view HP = "HP";  // the label that is not translated

// A guide page, some with a # anchor, and the label shown for it. Both views point into string
// literals, so a Target can be copied freely; one built from a temporary string would dangle.
struct Target {
    std::string_view page;
    std::string_view label;  // a translation key, or HP
};

constexpr Target LEVEL{"guide-experience.html#exp-needed-for-each-level", "windows.level"};
constexpr Target POINTS{"guide-stats-and-builds.html#points-per-level", "windows.points"};
constexpr Target EXPERIENCE{"guide-experience.html", "windows.experience"};
constexpr Target FRUITS{"guide-stats-and-builds.html#fruits", "windows.fruits"};

// The stat boxes by index.
constexpr Target BOXES[] = {
    {"guide-strength.html", "windows.strength"}, {"guide-agility.html", "windows.agility"},
    {"guide-vitality.html", "windows.vitality"}, {"guide-energy.html", "windows.energy"},
    {"guide-command.html", "windows.command"},
};

// Lines of a box that name their own page.
struct LineTarget {
    std::uint8_t box, line;
    Target target;
};
// Read by line_target, keyed by the box and the zero-based position of a line in what info_lines
// returns, so reordering those lines means renumbering here. {2, 0} sends the first line of the
// vitality box to the health page, while the unlisted {2, 1} stays with the vitality page.
constexpr LineTarget LINES[] = {
    {2, 0, {"guide-health-mana-and-ag.html", HP}},
    {3, 0, {"guide-health-mana-and-ag.html", "windows.mana"}},
    {0, 1, {"guide-attack-rate-and-defense-rate.html", "windows.pvp_rate"}},
    {1, 2, {"guide-attack-rate-and-defense-rate.html", "windows.pvp_rate"}},
};

constexpr std::string_view REPAIR_PAGE = "guide-durability-and-repair.html", SHOPS_PAGE = "guide-getting-started.html#shops";

struct Candidate {
    Rect rect;
    Target target;
};

// Called for the rectangle that was hit, so the labels of the others are never translated. HP is
// recognised by its text and bypasses i18n::tr.
wiki::Entry entry(const Candidate& c) {
    const std::string label = c.target.label == HP ? std::string(HP) : std::string(i18n::tr(c.target.label));
    return wiki::Entry{wiki::Thing{wiki::Thing::Guide{std::string(c.target.page)}}, label,
                       hud::Virt{c.rect.x0, c.rect.y0, c.rect.x1, c.rect.y1}};
}

std::optional<wiki::Entry> first_hit(const std::vector<Candidate>& list, glm::vec2 p) {
    for (const Candidate& c : list)
        if (c.rect.contains(p)) return entry(c);
    return std::nullopt;
}

// Lines without a row in LINES take the page of their box: (3, 0) gives mana, (3, 1) energy. BOXES
// is indexed unchecked, so box must stay below 5.
Target line_target(std::uint8_t box, std::uint8_t line) {
    for (const LineTarget& l : LINES)
        if (l.box == box && l.line == line) return l.target;
    return BOXES[box];
}

// [SECTION] Character window

constexpr float BOX_TOPS[] = {120, 175, 240, 295, 350};

// Class 5 alone has the fifth box, command. The result bounds the index into BOX_TOPS and BOXES,
// which hold five entries each.
std::size_t box_count(std::uint32_t class_number) { return class_number == 5 ? 5 : 4; }

// Only x moves with the window; the heights are fixed. The box at 175 gets a rectangle from 174 to
// 196, and each of its info lines one 165 wide, placed by the line's own offset.
std::vector<Candidate> classic_candidates(float x, std::uint32_t cls) {
    std::vector<Candidate> out{{{x + 11, 52, x + 101, 72}, LEVEL},
                               {{x + 110, 52, x + 180, 72}, POINTS},
                               {{x + 18, 73, x + 178, 85}, EXPERIENCE},
                               {{x + 18, 86, x + 173, 112}, FRUITS}};
    for (std::uint8_t i = 0; i < box_count(cls); ++i) {
        const float y = BOX_TOPS[i];
        out.push_back({{x + 11, y - 1, x + 87, y + 21}, BOXES[i]});
        const auto lines = info_lines(i, cls);
        for (std::uint8_t j = 0; j < lines.size(); ++j)
            out.push_back({{x + lines[j].x, y + lines[j].y - 1, x + lines[j].x + 165, y + lines[j].y + 10}, line_target(i, j)});
    }
    return out;
}

std::vector<Candidate> panel_candidates(const Rect& panel, std::uint32_t cls) {
    const StatsGeo g = StatsGeo::make(cls, panel.x0, panel.x1);
    const float l = g.top, t = g.inset, s = g.scale;
    // Offsets are unscaled units multiplied by s. Experience ends at 36 and fruits start at 35, so
    // in the shared strip the list order decides for experience.
    std::vector<Candidate> out{{{l, t, l + 90 * s, t + 20 * s}, LEVEL},
                               {{l + 99 * s, t, l + 249 * s, t + 20 * s}, POINTS},
                               {{l, t + 22 * s, l + 262 * s, t + 36 * s}, EXPERIENCE},
                               {{l, t + 35 * s, l + 262 * s, t + 62 * s}, FRUITS}};
    // The number of boxes comes from the geometry here, not from box_count; i also indexes BOXES,
    // so tops may hold at most five.
    for (std::uint8_t i = 0; i < g.tops.size(); ++i) {
        const float top = g.tops[i];
        out.push_back({{l, t + s * top, l + 76 * s, t + s * (top + 22)}, BOXES[i]});
        const auto lines = info_lines(i, cls);
        for (std::uint8_t j = 0; j < lines.size(); ++j)
            out.push_back({{l + 84 * s, t + s * (top + 2 + 13 * float(j)), l + 232 * s, t + s * (top + 15 + 13 * float(j))},
                           line_target(i, j)});
    }
    return out;
}

// [SECTION] Docked columns

std::optional<wiki::Entry> inventory_hit(const Open& open, float k, std::uint16_t level, glm::vec2 p) {
    const auto& shop = open.shop;
    std::vector<Candidate> list{{{k + 11, 364, k + 181, 390}, {"guide-zen.html", "windows.zen"}},
                                {{k + 124, 391, k + 160, 420}, {"guide-getting-started.html#keys", "windows.expanded_inventory"}}};
    // At level 60 without a shop both buttons are candidates; an open vault leaves neither, and
    // the shop named "store" leaves just the personal store.
    if (level >= 50 && !shop) list.push_back({{k + 50, 391, k + 86, 420}, {REPAIR_PAGE, "windows.repair"}});
    if (level >= 6 && (!shop || shop->name == "store"))
        list.push_back({{k + 87, 391, k + 123, 420}, {"guide-party-pk-and-commands.html#personal-store", "windows.personal_store"}});
    return first_hit(list, p);
}

// A "shop" that does not repair, or a window of another name, leaves the list empty and so reports
// none.
std::optional<wiki::Entry> shop_hit(const Shop& shop, float s, glm::vec2 p) {
    std::vector<Candidate> list;
    if (shop.name == "shop" && shop.repairs) {
        list = {{{s + 54, 390, s + 90, 419}, {REPAIR_PAGE, "windows.repair"}},
                {{s + 98, 390, s + 134, 419}, {REPAIR_PAGE, "windows.repair_all"}},
                {{s + 10, 355, s + 180, 379}, {REPAIR_PAGE, "windows.repair_all"}}};
    } else if (shop.name == "vault") {
        list = {{{s + 10, 342, s + 180, 388}, {"guide-zen.html", "windows.vault_zen"}},
                {{s + 13, 391, s + 49, 420}, {SHOPS_PAGE, "windows.deposit"}},
                {{s + 50, 391, s + 86, 420}, {SHOPS_PAGE, "windows.withdraw"}},
                {{s + 87, 391, s + 123, 420}, {SHOPS_PAGE, "windows.lock"}}};
        // The extension may sit among the docked grids or, as store_list leaves it, in stash;
        // either one brings the button.
        if (shop.grid(-5) || shop.stash) list.push_back({{s + 124, 391, s + 160, 420}, {SHOPS_PAGE, "windows.expanded_vault"}});
    }
    return first_hit(list, p);
}

}  // namespace

// docks.stats gates both layouts. In the classic one its value is the window's left edge; with
// docks.two it is only tested, and the rectangle comes from the panel showing the stats.
std::optional<wiki::Entry> char_report(const Docks& docks, std::uint32_t cls, glm::vec2 p) {
    if (!docks.stats) return std::nullopt;
    if (!docks.two) return first_hit(classic_candidates(*docks.stats, cls), p);
    const auto panel = docks.two->showing(Pane::Kind::Stats);
    if (!panel) return std::nullopt;
    return first_hit(panel_candidates(docks.two->panels[*panel], cls), p);
}

std::optional<wiki::Entry> dock_report(const Open& open, const Docks& docks, std::uint16_t level, glm::vec2 p) {
    if (docks.two) return std::nullopt;
    // A miss in the inventory goes on to the shop column, so both can be docked at once.
    if (docks.inv)
        if (auto hit = inventory_hit(open, *docks.inv, level, p)) return hit;
    if (open.shop && docks.shop) return shop_hit(*open.shop, *docks.shop, p);
    return std::nullopt;
}

// [SECTION] Systems

namespace {

std::optional<glm::vec2> pointer_of(std::optional<LookupWindow>& window, const std::optional<Res<hud::Display>>& display) {
    if (!window) return std::nullopt;
    return cursor_virt(**window, display ? **display : hud::Display{});
}

// Compares through read() first and takes mutable access only for a real change, as the systems
// call this every frame. An entry followed by none counts as a change and is passed on.
void report(ResMut<wiki::Under>& under, std::string_view source, std::optional<wiki::Entry> e) {
    const wiki::Entry* was = under.read().try_get(source);
    if (!e && !was) return;
    if (e && was && *was == *e) return;
    under->set(source, std::move(e));
}

}  // namespace

void char_wiki(std::optional<LookupWindow> window, std::optional<Res<hud::Display>> display, Res<Open> open, Res<hud::Stats> stats,
               ResMut<wiki::Under> under) {
    const auto p = pointer_of(window, display);
    report(under, "stat", p ? char_report(docks(*open), stats->class_, *p) : std::nullopt);
}

void dock_wiki(std::optional<LookupWindow> window, std::optional<Res<hud::Display>> display, Res<Open> open, Res<hud::Stats> stats,
               std::optional<Res<wiki::Lookup>> lookup, ResMut<wiki::Under> under) {
    const bool armed = lookup && (*lookup)->armed;
    // While not armed, p is none and still goes through report, so an entry left from the armed
    // time is withdrawn.
    const auto p = armed ? pointer_of(window, display) : std::nullopt;
    report(under, "dock", p ? dock_report(*open, docks(*open), stats->level, *p) : std::nullopt);
}

}  // namespace windows
