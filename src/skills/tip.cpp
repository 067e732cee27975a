// The skill tooltip (skills::tooltip): the skill of the bar slot, list box or raven command
// under the pointer, or under a finger held 0.35 s, shown in a box centred above it with its
// name, effect numbers, costs and requirements; the text is rebuilt only when the skill, the
// hero's numbers or the font scale changed. Also names the skill for the wiki look-up.
#include "engine/log/log.hpp"
#include "items/item_info/info.hpp"
#include "skills/nodes.hpp"
#include "skills/systems.hpp"
#include "tooltip/names.hpp"
#include "windows/sheet.hpp"

namespace skills {

using namespace engine::ecs;
using hud::Virt;
using nodes::show;

namespace {

// Every state but None counts, so a box that is being pressed still counts as pointed at.
bool active(eui::Interaction i) { return i != eui::Interaction::None; }

// A skill or raven command together with a copy of its node's virtual rectangle, which the wiki
// entry takes over.
struct Pointed {
    std::uint16_t skill = 0;
    Virt rect;
};

// What the wiki names: a slot showing a skill, a list box, a command box, else the current skill.
std::optional<Pointed> wiki_pointed(const Skills& sk, TipButtons& buttons) {
    // A bar slot returns at once, but the other hits are only remembered, because a slot may still
    // come later in the query. The first hit of each kind is kept.
    std::optional<Pointed> box, command, current;
    for (auto [interaction, virt, slot, listed, cmd, is_box] : buttons) {
        if (!active(interaction)) continue;
        // The range test must come first, as the bar has ten entries, and the dereference relies
        // on shown() holding only for a filled entry.
        if (slot && slot->slot < 10 && shown(sk, slot->slot)) return Pointed{*sk.bar[slot->slot], virt};
        if (listed && !box) box = Pointed{listed->skill, virt};
        // Raven commands share the number range of skills: command 0 becomes 120 and command 3
        // becomes 123.
        if (cmd && !command) command = Pointed{std::uint16_t(FIRST_PET_COMMAND + cmd->command), virt};
        if (is_box && sk.current && !current) current = Pointed{*sk.current, virt};
    }
    // A list box wins over a command box, and the current skill is named only when neither was
    // hit.
    return box ? box : command ? command : current;
}

// The skill to show and its anchor in virtual pixels.
std::optional<std::pair<std::uint16_t, glm::vec2>> tip_pointed(const Skills& sk, TipButtons& buttons, const hud::Transform& bottom,
                                                               float now) {
    // A press made at 10.0 s shows its tooltip from 10.35 s on, unless it has become a drag. A
    // grab of the current-skill box or of an empty slot yields no skill and falls through to the
    // hover search.
    if (const auto& g = sk.gesture; g && !g->dragging && now - g->pressed >= 0.35f) {
        std::optional<std::uint16_t> s;
        if (g->grab.kind == Grab::Kind::Listed) s = g->grab.skill;
        if (g->grab.kind == Grab::Kind::Slot && g->grab.slot < 10) s = sk.bar[g->grab.slot];
        // Anchored 30 virtual pixels above where the press began, not at its last point, so small
        // finger movements do not shift the tooltip.
        if (s) return std::pair{*s, bottom.to_virtual(g->start) - glm::vec2(0, 30)};
    }
    std::optional<std::pair<std::uint16_t, glm::vec2>> box, command;
    for (auto [interaction, virt, slot, listed, cmd, is_box] : buttons) {
        if (!active(interaction)) continue;
        // Bar slots share the fixed height 421, while list and command boxes anchor 10 above their
        // own top edge.
        if (slot && slot->slot < 10 && shown(sk, slot->slot)) return std::pair{*sk.bar[slot->slot], glm::vec2(virt.left + 10, 421)};
        if (listed && !box) box = std::pair{listed->skill, glm::vec2(virt.left + 15, virt.top - 10)};
        if (cmd && !command)
            command = std::pair{std::uint16_t(FIRST_PET_COMMAND + cmd->command), glm::vec2(virt.left + 15, virt.top - 10)};
    }
    // The current-skill box is not considered here, so hovering it names a skill for the wiki but
    // opens no tooltip.
    return box ? box : command;
}

// True only for skill 60 while the item under inventory key 0 is of group 0 to 5 and its item info
// carries skill 66. A missing inventory, item or info entry gives false.
bool wields_66(std::uint16_t skill, const inventory::Inventory* inv) {
    if (skill != 60 || !inv) return false;
    const auto it = inv->items.find(0);
    if (it == inv->items.end() || it->second.group > 5) return false;
    const auto def = item_info::info(it->second.group, it->second.number);
    return def && def->skill == 66;
}

}  // namespace

void tooltip(Commands commands, ScreenIn screen, Res<Skills> skills, TipRead in, TipButtons buttons,
             Query<Entity, Mut<eui::Node>, Opt<const eui::ComputedNode>, With<SkillTip>> box, Local<std::optional<TipKey>> cache) {
    const Skills& sk = *skills;
    // Done before any of the early returns below, so the wiki entry is set or cleared even on
    // frames that hide the tooltip. Raven commands clear it.
    if (in.under) {
        const auto w = wiki_pointed(sk, buttons);
        if (w && w->skill < FIRST_PET_COMMAND)
            (*in.under)->set("skill", wiki::Entry{wiki::Thing{wiki::Thing::Skill{w->skill}}, tooltip::skill_name(w->skill), w->rect});
        else
            (*in.under)->set("skill", std::nullopt);
    }
    // Dropping the key makes the next showing rebuild its text, even for the same skill.
    const auto hide = [&] {
        for (auto [e, node, computed] : box) show(node, false);
        cache->reset();
    };
    if (!screen.window || !screen.display) return hide();
    const engine::window::Window& win = *screen.window;
    const hud::Display& display = *screen.display;
    const hud::Transform bottom = hud::bottom(win, display);
    const auto pointed = tip_pointed(sk, buttons, bottom, engine::time::now_of(screen.time));
    if (!pointed) return hide();
    const std::uint16_t skill = pointed->first;

    // Without the resources, default stats and an empty inventory stand in, so the tooltip can
    // still be built.
    const hud::Stats none{};
    const hud::Stats& st = in.stats ? **in.stats : none;
    const inventory::Inventory empty{};
    const inventory::Inventory& inv = in.inventory ? **in.inventory : empty;
    std::vector<tooltip::Line> lines;
    Damage damage;
    if (skill < FIRST_PET_COMMAND) {
        const SkillData* data = in.book->get(skill);
        if (!data || data->name.empty()) return hide();
        // Worked out every frame because the damage numbers are part of the rebuild key below.
        const windows::Sheet sheet = windows::sheet(st, inv);
        damage = {sheet.damage_min, sheet.damage_max, sheet.wizardry_min, sheet.wizardry_max};
        tip_lines(lines, skill, *data, st, damage, wields_66(skill, &inv));
    } else if (skill <= LAST_PET_COMMAND) {
        command_lines(lines, std::uint8_t(skill - FIRST_PET_COMMAND));
    } else {
        return hide();
    }

    // On a small touch phone a scale of 1.5 becomes 2.4. The factor enlarges text and padding
    // only; the anchor is scaled by k.
    const float f = bottom.scale * (display.touch && screen.small_phone() ? 1.6f : 1.0f);
    const TipKey key{skill,
                     {st.level, st.stats[0], st.stats[1], st.stats[2], st.stats[3], st.stats[4]},
                     st.class_,
                     f,
                     damage};
    const hud::Transform k = hud::scale(win, display);
    for (auto [e, node, computed] : box) {
        // The lines are gathered every frame, but their nodes are spawned only on a new key. The
        // key is stored after a box was filled, so a frame without one leaves the rebuild pending.
        if (*cache != key) {
            tooltip::spawn_lines(commands, e, lines, in.font ? (*in.font)->font : engine::asset::Handle<engine::asset::Font>{}, f);
            *cache = key;
        }
        // A box without a computed size counts as zero wide and high, so it starts at the anchor
        // itself.
        const glm::vec2 size = computed ? computed->size : glm::vec2(0);
        float x = bottom.x + pointed->second.x * k.scale - size.x / 2;
        // With a window 800 wide and a box 200 wide, x stays within 0 to 599. The inner max keeps
        // the upper bound from going negative, so a box wider than the window starts at 0.
        x = std::min(std::max(x, 0.0f), std::max(win.width() - size.x - 1, 0.0f));
        const float y = std::max(bottom.y + pointed->second.y * k.scale - size.y, 0.0f);
        const eui::Val left = eui::Val::px(std::round(x)), top = eui::Val::px(std::round(y));
        const eui::UiRect pad{eui::Val::px(2 * f), eui::Val::px(2 * f), eui::Val::px(0), eui::Val::px(0)};
        // Compared through read() and written only on a difference, so a tooltip at rest leaves
        // its node untouched.
        if (!(node.read().left == left) || !(node.read().top == top) || !(node.read().padding == pad)) {
            node->left = left;
            node->top = top;
            node->padding = pad;
        }
        show(node, true);
    }
}

}  // namespace skills
