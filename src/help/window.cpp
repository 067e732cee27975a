// The help window's pages and help::help.
#include "help/window.hpp"

#include "help/pages.hpp"

#include <bit>
#include <cmath>

#include "engine/log/log.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/node.hpp"
#include "engine/ecs/commands.hpp"
#include "i18n/i18n.hpp"
#include "net/addr.hpp"
#include "tooltip/texts.hpp"
#include "ui/panes.hpp"
#include "ui/veil.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/windows/on_top.hpp"

namespace help {

using namespace engine::ecs;

namespace {

tooltip::Line plain(std::string text) { return {std::move(text), false, tooltip::LineColor::White}; }

}  // namespace

// Both bounds are included, so 121 to 139 gives 19 lines; a first above last gives an empty list.
std::vector<tooltip::Line> lines_on(std::uint32_t first, std::uint32_t last) {
    std::vector<tooltip::Line> out;
    for (std::uint32_t n = first; n <= last; ++n) out.push_back(plain(tooltip::gt(n)));
    return out;
}

std::vector<tooltip::Line> page_lines(std::uint8_t page, bool resets) {
    std::vector<tooltip::Line> out{tooltip::Line::blank()};
    // Each page's title is the text just before its numbered range: 120 heads 121 to 139, and 140
    // heads 141 to 156.
    out.push_back({tooltip::gt(page == 0 ? 120 : 140), true, tooltip::LineColor::Blue});
    out.push_back(tooltip::Line::blank());
    if (page == 0) {
        for (auto& l : lines_on(121, 139)) out.push_back(std::move(l));
        out.push_back(plain("/add str 10 : Add stat points   /list : Every command"));
        if (resets) out.push_back(plain("/resetstats : All stat points back to spend (free)"));
    } else {
        for (auto& l : lines_on(141, 156)) out.push_back(std::move(l));
        for (const std::string_view k : CHAT_KEYS) out.push_back(plain(std::string(i18n::tr(k))));
    }
    out.push_back(tooltip::Line::blank());
    return out;
}

// F1 only changes the pane registry; the window is then derived from that registry in the same
// call. Panes opened or closed elsewhere therefore show up here too, without a key press. `built`
// remembers what is on screen between frames, so anything new that should trigger a rebuild has to
// become part of Built.
void help(Commands commands, HelpIn in, ResMut<ui::Panes> panes, std::optional<Win> window, Parts parts,
          Local<std::optional<Built>> built) {
    // A missing typing or menu resource counts as not typing and no menu open, so F1 still works
    // then.
    const bool typing = in.typing && ((*in.typing)->chat || (*in.typing)->npc);
    const bool menu_open = in.menu && (*in.menu)->game_open;
    if (in.keys->just_pressed(engine::input::KeyCode::F1) && !typing && !menu_open) {
        ui::Panes& p = *panes;  // marked changed
        // An open "item help" pane takes the key press for itself: it closes and the help pages
        // stay as they are.
        if (!p.close("item help")) {
            next_page(p);
            engine::log::info("help: open {} {}", p.is_open(FIRST), p.is_open(SECOND));
        }
    }
    // With both panes listed, the first page wins, because the second is looked for only when the
    // first is not found.
    std::optional<std::uint8_t> page;
    for (const ui::Pane& e : panes.read().entries)
        if (e.id == FIRST) {
            page = 0;
            break;
        }
    if (!page)
        for (const ui::Pane& e : panes.read().entries)
            if (e.id == SECOND) {
                page = 1;
                break;
            }
    // Without a window there is no scale to build for. `built` is left alone, so the comparison
    // below catches up once a window exists.
    if (!window) return;
    const hud::Transform s = hud::scale(**window, in.display ? **in.display : hud::Display{});
    // The scale is compared by its bits, so the slightest change in the float counts as a new
    // layout. A closed window is the empty value, which also equals itself and costs nothing on
    // later frames.
    const std::optional<Built> want = page ? std::optional(Built{*page, std::bit_cast<std::uint32_t>(s.scale)}) : std::nullopt;
    if (*built == want) return;
    *built = want;
    // The old box goes before a new one is spawned, and also when the page was closed; the id
    // keeps other windows' parts untouched.
    for (auto [e, part] : parts)
        if (part.id == FIRST) commands.entity(e).despawn();
    if (!page) return;
    engine::ui::Node node = engine::ui::Node::absolute();
    // In the corner, one virtual pixel below the top edge.
    node.left = engine::ui::Val::px(std::round(s.x));
    // Rounding puts the edge on a whole pixel: with s.y 0 and a scale of 1.5 the top is 2.
    node.top = engine::ui::Val::px(std::round(s.y + s.scale));
    node.padding = {engine::ui::Val::px(2 * s.scale), engine::ui::Val::px(2 * s.scale), engine::ui::ZERO, engine::ui::ZERO};
    node.flex_direction = engine::ui::FlexDirection::Column;
    node.align_items = engine::ui::AlignItems::Stretch;
    node.display = engine::ui::Display::Flex;
    // Over every game window, whenever it opened; the game's 0.8 black as its screens show it:
    // a fifth of what lies under shows through.
    const Entity box = commands
                           .spawn(node, windows::OnTop{}, engine::ui::BackgroundColor{ui::veil(0.8f)},
                                  engine::ui::Outline{engine::ui::Val::px(1), engine::ui::Val::px(0),
                                                      engine::render::Color::linear(0, 0, 0, 1)},
                                  engine::ui::GlobalZIndex{57}, ui::Part{FIRST})
                           .id();
    // With no World resource the "/resetstats" line is shown, as it is for offset 0.
    const bool resets = !in.world || (*in.world)->offset == 0;
    tooltip::spawn_lines(commands, box, page_lines(*page, resets), in.bold ? (*in.bold)->font : engine::asset::Handle<engine::asset::Font>{},
                         s.scale);
}

}  // namespace help
