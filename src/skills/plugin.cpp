// The skills' build step: the hero's skill state, the touch pads' pictures, the book from the
// skill file and the kinds, then the systems: the bar's nodes at start-up; between the hero's
// click-to-move and his control, while playing, the grey rule, the number keys, the gestures,
// the saved bar, aiming and casting, then in every state the server's list and the box's icon;
// after them and the HUD's showing the bar page, the bar, the list, the tooltip, the cooldowns
// and the pads' pictures; the cast echoes and the pending main skill sent on a way out in
// PostUpdate while playing, and the reset on leaving.
#include "skills/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/input/input.hpp"
#include "engine/input/mouse.hpp"
#include "engine/window/window.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/hud/layout.hpp"
#include "items/seasons/seasons.hpp"
#include "pet/pet.hpp"
#include "skills/aim.hpp"
#include "skills/systems.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/tooltip/context.hpp"
#include "vocab/player/sets.hpp"
#include "vorn/files.hpp"

namespace skills {

using namespace engine::ecs;

namespace {

// The playing group, the server's list and the box's icon; the bar's drawing follows them.
constexpr SystemSet CHAIN_B{"skills::ChainB"};

template <class R>
void insert_missing(engine::app::App& app) {
    if (!app.world().has_resource<R>()) app.init_resource<R>();
}

// The book from the game data; an unreadable file leaves it empty.
SkillBook load_skill_book() {
    auto bytes = vorn::read(vorn::data_dir() / BOOK_FILE);
    if (!bytes) return {};
    return read_book(*bytes, seasons::on(12));
}

// The book's ranges for the effects, which sit beside the skills and cannot read the book.
effects::SkillRanges ranges_of(const SkillBook& book) {
    effects::SkillRanges out;
    out.tiles.reserve(book.skills.size());
    for (const SkillData& d : book.skills) out.tiles.push_back(d.range);
    return out;
}

}  // namespace

void SkillsPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    insert_missing<Skills>(app);
    insert_missing<SlotIcons>(app);
    SkillBook book = load_skill_book();
    app.insert_resource(mana_costs(book));
    app.insert_resource(ranges_of(book));  // the effects' reach, read below the skills
    app.insert_resource(pet::HorseSkill{horse_damage(book)});  // the pet window's, which cannot read the book
    app.insert_resource(std::move(book));
    insert_missing<combat::Tokens>(app);  // shared with the fighting
    insert_missing<effects::Roll>(app);   // shared with the effects and the actors
    app.add_message<online::NetEvent>();
    app.add_message<world::MapSwitched>();
    app.add_message<audio::SfxAt>();
    app.add_message<engine::input::TouchInput>();
    engine::input::add_input_messages(app);  // a digit's own press tells its Ctrl or Shift
    app.add_message<party::SupportPick>();
    app.add_systems(Startup, setup);
    app.add_systems(OnExit(login::Screen::Playing), reset);
    // Aiming follows the keys and the gestures, so it aims the skill they just chose.
    app.add_systems(Update, chain(chain(grey, choose, raven_orders, gesture, save_keys, support_pick, aim, cast).run_if(in_state(login::Screen::Playing)), track, icon)
                                .in_set(CHAIN_B)
                                .after(player::sets::ClickToMove)
                                .before(player::sets::Control));
    app.add_systems(Update, chain(slide, hot_bar, popup, tooltip, cooldowns, slot_icons).after(CHAIN_B).after(hud::ShowHud));
    app.add_systems(PostUpdate, systems(echo).run_if(in_state(login::Screen::Playing)));
    // After every system that may ask for an exit, before the logout the exit sends in Last.
    app.add_message<engine::window::WindowCloseRequested>();
    app.add_message<engine::app::AppExit>();
    app.add_systems(PostUpdate, systems(save_before_leaving).run_if(in_state(login::Screen::Playing)));
}

}  // namespace skills
