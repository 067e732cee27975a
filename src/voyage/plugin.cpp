// The sea voyage's plug-in and its two systems.
#include "voyage/plugin.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "assets/loader.hpp"
#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/log/log.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "i18n/i18n.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/windows/on_top.hpp"
#include "vocab/world/map.hpp"
#include "voyage/voyage.hpp"
#include "vorn/files.hpp"

namespace voyage {

using namespace engine::ecs;
using engine::render::Color;
namespace eui = engine::ui;

// The match is on the ordered pair, so each direction has its own text and a change such as 0 to 5
// or 5 to 83 gives none. set_sail shows no overlay without a key.
std::optional<std::string_view> caption_key(std::uint16_t prev, std::uint16_t cur) {
    if (prev == HOME && cur == PROMISED) return "voyage.setting_sail_for_dideredorev";
    if (prev == PROMISED && cur == HOME) return "voyage.sailing_home_to_dodiduze";
    return std::nullopt;
}

float alpha_at(float elapsed) {
    // Up to HOLD the quotient is zero or negative and clamps to 0, which keeps alpha at 1. Then it
    // falls in a straight line: at 2.3 s it is 1 - 0.3 / 0.6 = 0.5.
    const float a = 1 - std::clamp((elapsed - HOLD) / FADE, 0.0f, 1.0f);
    // (2.6 - 2.0) / 0.6 in floats stays a hair below 1: at 2.6 s the overlay is gone.
    return a < 1e-5f ? 0.0f : a;
}

// A height of 0 counts as 1, which avoids a division by zero.
float aspect(std::uint32_t width, std::uint32_t height) { return float(width) / float(std::max<std::uint32_t>(height, 1)); }

namespace {

const Color SEA = Color::srgb(0.03f, 0.07f, 0.13f, 1.0f);

// Replaces the alpha instead of scaling it, so a part that starts half transparent would jump to
// the overlay's alpha in the first faded frame.
Color faded(Color c, float alpha) {
    c.a = alpha;
    return c;
}

void set_sail(Commands commands, Res<world::Map> map, ResMut<Was> was, assets::Loader loader) {
    const std::uint16_t cur = map->number;
    const Was prev = *was;
    *was = Was{1, cur};
    // With seen at 0 the stored map is from before this stay in play or was never set, so entering
    // play directly on map 83 shows no voyage.
    if (prev.seen == 0 || prev.map == cur) return;
    const auto key = caption_key(prev.map, cur);
    if (!key) return;
    const std::string caption(i18n::tr(*key));
    eui::Node root = eui::Node::absolute();
    root.width = root.height = eui::Val::percent(100);
    // The picture is as wide as the window and keeps its own ratio, so it can be taller than the
    // window: 4:3 at 1920x1080 becomes 1920x1440. Centring and clipping then cut 180 from the top
    // and the bottom.
    root.overflow = eui::Overflow::clip();
    root.flex_direction = eui::FlexDirection::Row;
    root.justify_content = eui::JustifyContent::Center;
    root.align_items = eui::AlignItems::Center;
    const Entity r = commands
                         .spawn(root, eui::BackgroundColor{SEA},
                                eui::GlobalZIndex{std::numeric_limits<std::int32_t>::max() - 1}, windows::OnTop{},
                                eui::Pickable::ignore(), Voyage{})
                         .id();
    // Without the picture the overlay still runs, as the plain sea colour with the caption.
    if (const auto pic = loader.load(vorn::data_dir() / "Interface" / "Voyage.OZJ", false)) {
        eui::Node n;
        n.width = eui::Val::percent(100);
        n.aspect_ratio = aspect(pic->width, pic->height);
        eui::ImageNode image;
        image.image = pic->image;
        commands.spawn(n, image, eui::Pickable::ignore(), ChildOf{r});
    }
    eui::Node text = eui::Node::absolute();
    text.bottom = eui::Val::percent(14);
    text.width = eui::Val::percent(100);
    commands.spawn(text, eui::Text{caption}, eui::TextFont{{}, 18, {}},
                   eui::TextColor{Color::srgb(0.94f, 0.88f, 0.70f, 1.0f)},
                   eui::TextShadow{{1, 1}, Color::srgb(0, 0, 0, 0.85f)},
                   eui::TextLayout{eui::Justify::Center, eui::LineBreak::WordBoundary}, eui::Pickable::ignore(),
                   ChildOf{r});
    engine::log::info("voyage: {} (map {} -> {})", caption, prev.map, cur);
}

using Overlays = Query<Entity, Mut<Voyage>, Mut<eui::BackgroundColor>>;
using Kids = Query<const Children>;
using Looks = Query<Opt<Mut<eui::ImageNode>>, Opt<Mut<eui::TextColor>>>;

// Goes down through all descendants, as the picture and the caption hold their own colours and do
// not take the root's alpha. An entity without children ends the descent.
void fade_below(Entity e, float alpha, const Kids& kids, Looks& looks) {
    const Children* c = kids.try_get(e);
    if (!c) return;
    for (const Entity k : *c) {
        if (auto got = looks.try_get(k)) {
            auto& [image, colour] = *got;
            if (image) image->color = faded(image.read().color, alpha);
            if (colour) colour->color = faded(colour.read().color, alpha);
        }
        fade_below(k, alpha, kids, looks);
    }
}

void sail(Commands commands, Res<engine::time::Time<>> time, Overlays overlays, Kids kids, Looks looks) {
    for (auto [e, v, back] : overlays) {
        // A long frame counts as 0.05 s at most, so a stall while the new map loads cannot use up
        // the picture: a 1.5 s frame advances the voyage by 0.05 s. Below 20 frames a second it
        // therefore lasts longer than 2.6 s.
        v->elapsed += std::min(time->delta_secs(), MOST_PER_FRAME);
        const float alpha = alpha_at(v.read().elapsed);
        if (alpha <= 0) {
            engine::log::info("voyage: landed after {:.1f}s", v.read().elapsed);
            commands.entity(e).despawn();
            // The entity is on its way out, so its colours are left alone.
            continue;
        }
        back->color = faded(SEA, alpha);
        fade_below(e, alpha, kids, looks);
    }
}

// Clearing the flag is enough: set_sail ignores the stored map while seen is 0 and overwrites both
// in its next run.
void forget(ResMut<Was> was) { was->seen = 0; }

}  // namespace

void VoyagePlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    // A Was that is already in the world keeps its value.
    if (!app.world().has_resource<Was>()) app.init_resource<Was>();
    // set_sail reads the map resource without a check, so the pair must not run before one exists.
    app.add_systems(Update, systems(set_sail, sail)
                                .chain()
                                .run_if(resource_exists<world::Map>())
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), forget);
}

}  // namespace voyage
