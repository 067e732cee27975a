// The loading screen (show_loading, loading_picture, loading_bar and its systems), the arrival
// fade of a map switch and the stop screen that ends the client over a map it cannot load.
// Index:
//   [SECTION] Pure parts
//   [SECTION] Building
//   [SECTION] Systems
#include "world/screens.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "engine/render/plugin.hpp"
#include "i18n/i18n.hpp"
#include "telemetry/telemetry.hpp"
#include "vocab/hud/display.hpp"
#include "vorn/files.hpp"
#include "vocab/windows/windows.hpp"
#include "world/systems.hpp"
#include "worlds/worlds.hpp"

namespace world {

using engine::render::Color;
using engine::ui::Val;

namespace {

constexpr float FRAME_CAP = 0.05f;   // a frame counts at most this long on the screens' clocks
constexpr float LIFT_AFTER = 15.0f;  // the loading screen never stays longer unheld

engine::ui::Node full_window() {
    engine::ui::Node n = engine::ui::Node::absolute();
    n.width = Val::percent(100);
    n.height = Val::percent(100);
    return n;
}

engine::ui::Node placed(float left, float top, float width, float height) {
    engine::ui::Node n = engine::ui::Node::absolute();
    n.left = Val::percent(left);
    n.top = Val::percent(top);
    n.width = Val::percent(width);
    n.height = Val::percent(height);
    return n;
}

// VORN_LOADING_HOLD keeps the loading screen up (presence only), read once.
bool loading_hold() {
    static const bool hold = env::present("VORN_LOADING_HOLD");
    return hold;
}

}  // namespace

// [SECTION] Pure parts

float loading_alpha(float playing_for) {
    // Half clear at 0.525 s and exactly 0 from 0.75 s on, which is the value loading_screen waits
    // for before it removes the screen.
    return 1.0f - std::clamp((playing_for - 0.3f) / 0.45f, 0.0f, 1.0f);
}

float arrival_alpha(float elapsed) {
    // Half clear at 0.375 s; from 0.6 s on it is 0 and arrive removes the node.
    return 1.0f - std::clamp((elapsed - 0.15f) / 0.45f, 0.0f, 1.0f);
}

PictureScales picture_scales(float w, float h) {
    // The 800 x 600 frame sets both scales: a 1600 x 900 window gives 2 and 1.5, so cover is 2 and
    // fit is 1.5.
    return {std::max(w / 800.0f, h / 600.0f), std::min(w / 800.0f, h / 600.0f)};
}

float caption_size(float fit) {
    // A fit of 1.5 gives 19.5; a fit of 2 would give 26 and is held at 22, and small windows never
    // go below 11.
    return std::clamp(13.0f * fit, 11.0f, 22.0f);
}

// [SECTION] Building

std::pair<engine::ecs::Entity, engine::ecs::Entity> show_loading(engine::ecs::Commands& commands,
                                                                 assets::Loader& loader) {
    // While the screen is opaque the root takes the pointer itself; loading_screen removes
    // Interaction and switches the focus policy to Pass once the fade begins.
    const auto root = commands.spawn(full_window(), engine::ui::BackgroundColor{engine::render::BLACK},
                                     engine::ui::GlobalZIndex{LOADING_Z}, windows::OnTop{},
                                     engine::ui::Interaction::None, engine::ui::FocusPolicy::Block, Loading{});
    const auto fitted = loading_picture(commands, loader, root.id());
    engine::log::info("world: loading screen up (LSBg01-04)");
    return {root.id(), fitted};
}

engine::ecs::Entity loading_picture(engine::ecs::Commands& commands, assets::Loader& loader,
                                    engine::ecs::Entity parent) {
    engine::ecs::Entity fitted;
    // The order matters twice: the sharp layer is spawned last, so it lies over the dim one, and
    // it is the layer left in `fitted` for the caller.
    for (const auto& [cover, b] : {std::pair{true, 0.35f}, std::pair{false, 1.0f}}) {
        // The layer has no size yet; fit_pictures gives it its place and size in pixels from the
        // window.
        engine::ui::Node layer_node = engine::ui::Node::absolute();
        auto layer = commands.spawn(layer_node, Fit{cover}, engine::ui::Pickable::ignore(),
                                    engine::ecs::ChildOf{parent});
        fitted = layer.id();
        for (std::size_t i = 0; i < std::size(PICTURE_TILES); ++i) {
            const auto tex = loader.load(vorn::data_dir() / "Interface" / fmt::format("LSBg0{}.OZJ", i + 1), false);
            if (!tex) continue;  // a hole: the black backdrop shows
            const PictureTile& t = PICTURE_TILES[i];
            engine::ui::ImageNode image;
            image.image = tex->image;
            image.color = Color::srgb(b, b, b, 1.0f);
            image.image_mode = engine::ui::NodeImageMode::stretch();
            // The tile is placed in percent of its layer, so it follows when fit_pictures resizes
            // that: the third tile starts at 512 / 600 = 85.33 % and is 14.67 % high. Dim keeps
            // the brightness because loading_screen later rewrites the whole colour.
            commands.spawn(std::move(image), Dim{b},
                           placed(t.x / 800 * 100, t.y / 600 * 100, t.width / 800 * 100, t.height / 600 * 100),
                           engine::ui::Pickable::ignore(), engine::ecs::ChildOf{layer.id()});
        }
    }
    return fitted;
}

// Builds the bar empty and the caption blank; the caller moves the fill's width and sets the text
// through the entities returned.
LoadingBar loading_bar(engine::ecs::Commands& commands, assets::Loader& loader, engine::ecs::Entity parent,
                       std::optional<std::int32_t> z) {
    const Color gold = Color::srgb(0.91f, 0.77f, 0.42f, 0.55f);
    engine::ui::Node bar_node = placed(9, 90, 82, 2.5f);
    bar_node.border = engine::ui::UiRect::all(Val::px(1));
    bar_node.padding = engine::ui::UiRect::all(Val::px(1));
    auto bar = commands.spawn(bar_node, engine::ui::BorderColor::all(gold),
                              engine::ui::BackgroundColor{Color::srgb(0, 0, 0, 0.6f)}, engine::ecs::ChildOf{parent});

    engine::ui::Node fill_node;
    fill_node.width = Val::percent(0);
    fill_node.height = Val::percent(100);
    auto fill = commands.spawn(fill_node, engine::ecs::ChildOf{bar.id()});
    // Without the picture the fill is a plain gold colour, so progress still shows.
    if (auto tex = loader.load(vorn::data_dir() / "Interface" / "lo_lo.jpg", false)) {
        engine::ui::ImageNode image;
        image.image = tex->image;
        image.image_mode = engine::ui::NodeImageMode::stretch();
        fill.insert(std::move(image));
    } else {
        fill.insert(engine::ui::BackgroundColor{Color::srgb(0.91f, 0.77f, 0.42f, 1.0f)});
    }

    engine::ui::TextFont font;
    font.font_size = 11;
    // The caption is a sibling of the bar, not its child; it ends at 89.33 % of the parent's
    // height, just above the bar at 90 %.
    auto caption = commands.spawn(engine::ui::Text{}, font, engine::ui::TextColor{Color::srgb(0.94f, 0.9f, 0.8f, 1.0f)},
                                  engine::ui::TextShadow{{1, 1}, Color::linear(0, 0, 0, 0.85f)},
                                  engine::ui::TextLayout{engine::ui::Justify::Center}, PictureLine{},
                                  placed(9, 86, 82, 3.3333333f), engine::ecs::ChildOf{parent});
    if (z) {
        bar.insert(engine::ui::GlobalZIndex{*z});
        fill.insert(engine::ui::GlobalZIndex{*z});
        caption.insert(engine::ui::GlobalZIndex{*z});
    }
    return {fill.id(), caption.id(), bar.id()};
}

engine::ecs::Entity spawn_arrival(engine::ecs::Commands& commands) {
    // The fade ignores the pointer, so clicks reach what lies beneath it even while it is black.
    return commands
        .spawn(full_window(), engine::ui::BackgroundColor{engine::render::BLACK}, engine::ui::GlobalZIndex{ARRIVAL_Z},
               windows::OnTop{}, engine::ui::Pickable::ignore(), Arrival{})
        .id();
}

// Nothing ends here: this only puts up a screen with Stopping on it, and halt counts that down and
// asks for the exit.
void stop_client(engine::ecs::Commands& commands, const online::Server* server, std::string_view log_line,
                 std::string screen_text) {
    engine::log::error("world: {}", log_line);
    engine::log::error("world: the client stops in {} s", STOP_SECONDS);
    // Both the server and its line may be absent, as when no connection is up; the stop screen
    // goes up either way.
    if (server && server->line) server->line->logout(0);
    // The root carries no Loading, so loading_screen neither fades nor lifts it.
    auto root = commands.spawn(full_window(), engine::ui::BackgroundColor{engine::render::BLACK},
                               engine::ui::GlobalZIndex{LOADING_Z}, windows::OnTop{}, engine::ui::FocusPolicy::Block,
                               Stopping{});
    engine::ui::TextFont font;
    font.font_size = 18;
    commands.spawn(engine::ui::Text{std::move(screen_text)}, font, engine::ui::TextColor{engine::render::WHITE},
                   engine::ui::TextLayout{engine::ui::Justify::Center}, placed(10, 45, 80, 20),
                   engine::ecs::ChildOf{root.id()});
}

// [SECTION] Systems

void arrive(Commands commands, Res<Time> time, Query<Entity, Mut<Arrival>, Mut<engine::ui::BackgroundColor>> nodes) {
    // A long frame, such as the one that loaded the map, must not eat the fade: a stall of 0.4 s
    // counts as 0.05 s.
    const float dt = std::min(time->delta_secs(), FRAME_CAP);
    for (auto [e, arrival, bg] : nodes) {
        arrival->elapsed += dt;
        const float alpha = arrival_alpha(arrival.read().elapsed);
        bg->color = Color::linear(0, 0, 0, alpha);
        // The last frame has already set alpha 0, so the removal is not visible.
        if (alpha <= 0) commands.entity(e).despawn();
    }
}

// Runs in three stages: the first frame of a fetch builds the screen, the later ones keep its
// caption and fill up to date, and the first frame after it takes the bar away.
void fetch_screen(Commands commands, assets::Loader loader, Res<Fetching> fetching, Query<Entity, With<FetchBar>> bars,
                  Query<Mut<engine::ui::Node>, With<FetchFill>> fills, Query<Mut<engine::ui::Text>, With<FetchBar>> captions) {
    if (!fetching->on) {
        // Only the bar, with its fill as a child, and the caption go. The loading root stays, and
        // loading_screen starts its clocks now that the fetch no longer holds it.
        for (Entity e : bars) commands.entity(e).despawn();
        return;
    }
    // The FetchBar markers tell whether the screen is already built. The spawns are only queued
    // here, so the caption is filled in from the next frame on.
    if (bars.begin() == bars.end()) {
        auto [root, picture] = show_loading(commands, loader);
        (void)picture;
        LoadingBar b = loading_bar(commands, loader, root, std::nullopt);
        commands.entity(b.fill).insert(FetchFill{});
        // Bar and caption share this marker so that both are removed together; the caption query
        // still finds only the caption, as the bar has no Text.
        commands.entity(b.caption).insert(FetchBar{});
        commands.entity(b.bar).insert(FetchBar{});
        return;
    }
    std::string_view name = i18n::tr("world.the_map");
    // A map without a world record keeps the general wording as its name.
    const auto info = worlds::by_map(fetching->map);
    if (info) name = info->name;
    const std::string caption = i18n::fill(i18n::tr("world.downloading_name"), {{"name", name}});
    // The fill simply stands at full width and measures no progress. Comparing first avoids
    // marking the node as changed on every frame.
    for (auto node : fills)
        if (node.read().width != Val::percent(100)) node->width = Val::percent(100);
    for (auto text : captions)
        if (text.read().text != caption) text->text = caption;
}

void loading_screen(Commands commands, Res<Time> time, Res<Fetching> fetching, std::optional<Res<Screen>> screen,
                    Query<Entity, Mut<Loading>, Mut<engine::ui::BackgroundColor>, Opt<Mut<engine::ui::FocusPolicy>>> roots,
                    Query<const engine::ecs::Children> children, Query<Mut<engine::ui::ImageNode>, Opt<const Dim>> images,
                    std::optional<ResMut<telemetry::Session>> session) {
    // Without a Screen resource the client counts as not playing, and then only the LIFT_AFTER
    // limit can lift the screen.
    const bool playing = screen && (*screen)->current == login::Screen::Playing;
    const float dt = std::min(time->delta_secs(), FRAME_CAP);
    for (auto [e, loading, bg, focus] : roots) {
        if (fetching->on || loading_hold()) {
            // A hold sets both clocks back to zero, so the time spent fetching counts neither
            // toward the limit nor toward the fade. They are written only if they had moved.
            if (loading.read().shown_for != 0 || loading.read().playing_for != 0) *loading = Loading{};
            continue;
        }
        loading->shown_for += dt;
        if (playing) loading->playing_for += dt;
        const float alpha = loading_alpha(loading.read().playing_for);
        // Two ways out: the fade is done after 0.75 s of play, or the screen has been up unheld
        // for more than 15 s, even if play never began.
        if (loading.read().shown_for > LIFT_AFTER || alpha <= 0) {
            const float shown = loading.read().shown_for;
            engine::log::info("world: loading screen lifted after {:.2f}s", shown);
            if (session) (*session)->map_loaded(shown);
            engine::render::release_freed_memory();  // what loading the map freed
            commands.entity(e).despawn();
            continue;
        }
        bg->color = Color::linear(0, 0, 0, alpha);
        // From the first faded frame, after 0.3 s of play, the pointer passes through to the nodes
        // below although the picture is still partly visible.
        if (alpha < 1) {
            commands.entity(e).remove<engine::ui::Interaction>();
            if (focus && focus.read() != engine::ui::FocusPolicy::Pass) *focus = engine::ui::FocusPolicy::Pass;
        }
        // Every picture below the root fades with it.
        std::vector<Entity> stack{e};
        while (!stack.empty()) {
            const Entity at = stack.back();
            stack.pop_back();
            // Walks down the tree with a stack, since the tiles sit two levels below the root; a
            // node without children adds nothing.
            if (auto kids = children.try_get(at))
                for (Entity kid : *kids) stack.push_back(kid);
            if (auto got = images.try_get(at)) {
                auto [image, dim] = *got;
                // An image without Dim, such as the textured fill of a bar, fades from full
                // brightness; a tile of the dim layer at alpha 0.5 becomes 0.35 grey at half
                // opacity.
                const float d = dim ? dim->value : 1.0f;
                const Color c = Color::srgb(d, d, d, alpha);
                if (image.read().color != c) image->color = c;
            }
        }
    }
}

void fit_pictures(Query<const engine::window::Window, With<engine::window::PrimaryWindow>> windows,
                  Query<Mut<engine::ui::Node>, const Fit> layers, Query<Mut<engine::ui::TextFont>, With<PictureLine>> captions,
                  std::optional<Res<hud::Display>> display) {
    auto window = windows.try_single();
    if (!window) return;
    const float w = (*window).width();
    float h = (*window).height();
    // On an upright display the picture is fitted into the top part of the window only: a width of
    // 1080 allows a height of 607, or 810 on a tablet.
    if (display && (*display)->upright) h = std::min(h, std::trunc(w * ((*display)->upright_tablet ? 0.75f : 0.5625f)));
    const PictureScales s = picture_scales(w, h);
    for (auto [node, fit] : layers) {
        const float k = fit.cover ? s.cover : s.fit;
        // Centres the frame, so the covering layer may start outside the window: at 1600 x 900 it
        // is 1200 high with its top at -150, while the fitted one is 1200 wide with its left edge
        // at 200.
        const Val left = Val::px((w - 800 * k) / 2), top = Val::px((h - 600 * k) / 2);
        const Val width = Val::px(800 * k), height = Val::px(600 * k);
        const auto& n = node.read();
        // Leaves an unchanged layer unwritten, so the node is not marked as changed on every
        // frame.
        if (n.left == left && n.top == top && n.width == width && n.height == height) continue;
        node->left = left;
        node->top = top;
        node->width = width;
        node->height = height;
    }
    const float size = caption_size(s.fit);
    for (auto font : captions)
        if (font.read().font_size != size) font->font_size = size;
}

// Keeps held and fresh presses from systems that run after it for as long as a Loading root
// exists, the fade included. It has to run after the input is gathered.
void hush(Query<Entity, With<Loading>> screens,
          std::optional<ResMut<engine::input::ButtonInput<engine::input::KeyCode>>> keys,
          std::optional<ResMut<engine::input::ButtonInput<engine::input::Key>>> logical,
          std::optional<ResMut<engine::input::ButtonInput<engine::input::MouseButton>>> buttons) {
    if (screens.begin() == screens.end()) return;
    if (keys) (*keys)->reset_all();
    if (logical) (*logical)->reset_all();
    if (buttons) (*buttons)->reset_all();
}

// Counts real time, so pausing or slowing the game clock does not delay the end.
void halt(Commands commands, Res<engine::time::Time<engine::time::Real>> time, Query<Mut<Stopping>> stops) {
    for (auto stop : stops) {
        // The exit is sent only on the frame that crosses the limit: going from 4.99 to 5.01 sends
        // it, and the next frame is already due and stays quiet.
        const bool was_due = stop.read().shown_for >= STOP_SECONDS;
        stop->shown_for += time->delta_secs();
        if (!was_due && stop.read().shown_for >= STOP_SECONDS) {
            engine::log::error("world: client stopped, exit code {}", stop.read().code);
            commands.write_message(engine::app::AppExit{stop.read().code});
        }
    }
}

}  // namespace world
