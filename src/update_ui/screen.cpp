// update_ui::show (the status bar, the note line, the update panel and the download screen),
// the buttons' hover and presses, and hide_form, which hides the login form under the panel.
// Index:
//   [SECTION] Pure parts
//   [SECTION] Building
//   [SECTION] show
//   [SECTION] Buttons
//   [SECTION] The hidden login form
#include "update_ui/screen.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/base/env.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/text.hpp"
#include "i18n/i18n.hpp"
#include "login/login.hpp"
#include "vocab/showcase/showcase.hpp"
#include "ui/paint.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/windows/on_top.hpp"
#include "vorn/files.hpp"
#include "world/screens.hpp"

namespace update_ui {

namespace eui = engine::ui;
using engine::ecs::Entity;
using engine::render::Color;
using update::Btn;

// [SECTION] Pure parts

float panel_scale_of(const engine::window::Window* window, const hud::Display& display) {
    if (!window) return 1.0f;
    const bool phone = env::present("VORN_PHONE") || window->height() < 460.0f;
    return update::panel_scale(hud::scale(*window, display).scale, phone);
}

eui::Rect face_rect(eui::Interaction i) {
    // r counts picture pixels and the rectangle texture pixels, hence the factor 3. Hovered takes
    // r = 29, so the rectangle runs from y 87 to 174; Pressed takes 58, from 174 to 261; anything
    // else gets the top row, 0 to 87.
    const float r = i == eui::Interaction::Hovered ? 29.0f : i == eui::Interaction::Pressed ? 58.0f : 0.0f;
    return {{0, 3 * r}, {324, 3 * r + 87}};
}

// The icon's unread badge is a window of its own here.
bool news_part(std::string_view id) { return id == "news" || id == "news_icon" || id == "news_badge"; }

// [SECTION] Building

namespace {

constexpr Color GOLD = Color::srgb(0.91f, 0.77f, 0.42f, 1.0f);
constexpr Color GOLD_EDGE = Color::srgb(0.91f, 0.77f, 0.42f, 0.7f);

hud::Virt virt(const update::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

eui::Node full_screen() {
    eui::Node n = eui::Node::absolute();
    n.width = eui::Val::percent(100);
    n.height = eui::Val::percent(100);
    return n;
}

std::optional<assets::Tex> picture(assets::Loader& loader, std::string_view name) {
    return loader.load(vorn::data_dir() / "Interface" / name, false);
}

// An "Interface" picture stretched over `rect`, showing `source` (texture pixels) when given.
std::optional<Entity> image(ecs::Commands& commands, assets::Loader& loader, Entity parent, std::string_view name,
                            const update::Rect& rect, std::optional<eui::Rect> source, int z, bool tiled = false) {
    auto tex = picture(loader, name);
    if (!tex) return std::nullopt;
    eui::ImageNode img;
    img.image = tex->image;
    img.rect = source;
    img.image_mode = tiled ? eui::NodeImageMode::tiled(true, true, 1.0f) : eui::NodeImageMode::stretch();
    return commands
        .spawn(eui::Node::absolute(), std::move(img), virt(rect), eui::GlobalZIndex{z}, eui::Pickable::ignore(),
               ecs::ChildOf{parent})
        .id();
}

// Without a parent the text is a root of its own, and the caller has to tag it (show adds Line),
// or Built won't find it and it stays on the screen after the next rebuild. NoWrap keeps the
// string on one line, centred in rect.
Entity text(ecs::Commands& commands, std::optional<Entity> parent, std::string s, const update::Rect& rect, float scale,
            Color colour, int z, std::optional<engine::asset::Handle<engine::asset::Font>> font = std::nullopt,
            bool shadow = false) {
    eui::TextFont f;
    if (font) f.font = *font;
    auto e = commands.spawn(eui::Node::absolute(), eui::Text{std::move(s)}, f, eui::TextColor{colour},
                            eui::TextLayout{eui::Justify::Center, eui::LineBreak::NoWrap}, virt(rect),
                            hud::FontScale{scale}, eui::GlobalZIndex{z}, eui::Pickable::ignore());
    if (shadow) e.insert(eui::TextShadow{{1, 1}, Color::linear(0, 0, 0, 0.85f)});
    if (parent) e.insert(ecs::ChildOf{*parent});
    return e.id();
}

}  // namespace

void vorn_bar(float progress, ecs::Commands& commands, assets::Loader& loader, Entity parent, std::string label) {
    image(commands, loader, parent, "Progress_Back.OZJ", {160, 424, 480, 450}, eui::Rect{{0, 0}, {600, 48}}, 92);
    // The full fill is 294.4 units wide, from 164.2667 to 458.6667. Progress 0.5 gives w = 147.2
    // and a right edge at 311.4667; values outside 0..1 are clamped, so the fill can't leave its
    // back.
    const float w = std::clamp(progress, 0.0f, 1.0f) * 294.4f;
    // Under half a unit, about 0.17 % of the way, no fill is spawned. Above it the whole source
    // strip is squeezed into the current width, not cut off at it.
    if (w > 0.5f)
        image(commands, loader, parent, "Progress.OZJ", {164.2667f, 433.75f, 164.2667f + w, 440.25f},
              eui::Rect{{24, 18}, {576, 30}}, 93);
    text(commands, parent, std::move(label), {80, 406, 560, 418}, 1.0f, Color::linear(0.9412f, 0.9020f, 0.8039f, 1.0f), 93,
         std::nullopt, true);
}

namespace {

// The showcase's current tip; none before it chose one.
std::optional<std::string> tip_of(const showcase::Showcase& s) {
    return s.tip.empty() ? std::nullopt : std::optional<std::string>(s.tip);
}

void spawn_button(ecs::Commands& commands, assets::Loader& loader, Entity parent, Btn btn, const update::Rect& rect,
                  float scale) {
    auto face = picture(loader, "newui_btn_empty.OZT");
    auto b = commands.spawn(eui::Node::absolute(), eui::Button{}, eui::Interaction::None, btn, virt(rect),
                            hud::FontScale{scale}, eui::GlobalZIndex{93}, ecs::ChildOf{parent});
    if (face) {
        eui::ImageNode img;
        img.image = face->image;
        img.rect = face_rect(eui::Interaction::None);
        img.image_mode = eui::NodeImageMode::stretch();
        // Face goes on with the picture only, so hover's query leaves a plain button alone; it has
        // no ImageNode to turn to another row.
        b.insert(std::move(img)).insert(Face{});
    } else {
        eui::Node n = eui::Node::absolute();
        n.border = eui::UiRect::all(eui::Val::px(1));
        b.insert(n).insert(eui::BackgroundColor{Color::srgb(0.16f, 0.13f, 0.09f, 1.0f)}).insert(eui::BorderColor::all(GOLD_EDGE));
    }
    // The label is laid out on its own: the text sits in the middle of the 29-pixel face.
    const float mid = (rect.top + rect.bottom) / 2;
    // The strip is 12 units high around the middle: a button from 368 to 397 at scale 1 has mid =
    // 382.5 and its text between 376.5 and 388.5. Index 94 puts it over the face at 93, and text
    // ignores the pointer, so a press on the words still reaches the button.
    text(commands, parent, std::string{update::label(btn)}, {rect.left, mid - 6 * scale, rect.right, mid + 6 * scale},
         0.9f * scale, engine::render::WHITE, 94);
}

void message_box(ecs::Commands& commands, assets::Loader& loader, std::optional<engine::asset::Handle<engine::asset::Font>> bold,
                 Entity backdrop, const update::Content& c, float scale) {
    // The row count decides what follows: the height, the number of middle bands and the places
    // layout gives to the rows. l.map then turns the box's own units into the screen's.
    const auto rows = update::rows(c.head, c.lines);
    const float height = update::box_height(rows.size());
    const int k = update::bands(rows.size());
    const update::Layout l = update::layout(scale, height, rows.size(), c.buttons.size());
    // The top picture stands for the whole set: when it can't be loaded, a bordered plain box of
    // the full height is put at 91, under the text at 93.
    if (!image(commands, loader, backdrop, "newui_msgbox_top.OZT", l.map({0, 0, 230, 67}), eui::Rect{{0, 0}, {690, 201}}, 92)) {
        eui::Node n = eui::Node::absolute();
        n.border = eui::UiRect::all(eui::Val::px(1));
        commands.spawn(n, virt(l.map({0, 0, 230, height})), eui::BackgroundColor{Color::srgb(0.06f, 0.05f, 0.04f, 0.97f)},
                       eui::BorderColor::all(GOLD_EDGE), eui::GlobalZIndex{91}, eui::Pickable::ignore(), ecs::ChildOf{backdrop});
    }
    image(commands, loader, backdrop, "newui_msgbox_back.OZJ", l.map({0, 2, 222, height - 8}), std::nullopt, 91, true);
    // Each band is 15 units high and follows the one before: with k = 3 the tops are 67, 82 and
    // 97, and the bottom piece starts at 112. With k = 0 the bottom joins the top at 67.
    for (int i = 0; i < k; ++i) {
        const float top = 67.0f + 15.0f * static_cast<float>(i);
        image(commands, loader, backdrop, "newui_msgbox_middle.OZT", l.map({0, top, 230, top + 15}), eui::Rect{{0, 0}, {690, 45}}, 92);
    }
    const float bottom = 67.0f + 15.0f * static_cast<float>(k);
    image(commands, loader, backdrop, "newui_msgbox_bottom.OZT", l.map({0, bottom, 230, bottom + 50}), eui::Rect{{0, 0}, {690, 150}}, 92);
    for (std::size_t i = 0; i < rows.size(); ++i)
        text(commands, backdrop, rows[i].text, l.map(l.rows[i]), 0.9f * l.scale, rows[i].bold ? GOLD : engine::render::WHITE, 93,
             rows[i].bold ? bold : std::nullopt);
    std::string described;
    for (std::size_t i = 0; i < c.buttons.size(); ++i) {
        const update::Rect r = l.map(l.buttons[i]);
        spawn_button(commands, loader, backdrop, c.buttons[i], r, l.scale);
        if (!described.empty()) described += " and ";
        described += fmt::format("{} at {},{}", update::label(c.buttons[i]), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    engine::log::info("update: window \"{}\" with {} (x{:.2f})", c.head, described.empty() ? "no button" : described, scale);
}

// The download screen's buttons (Play anyway), one beside the other above its bar.
void download_buttons(ecs::Commands& commands, assets::Loader& loader, Entity backdrop, const update::Content& c) {
    for (std::size_t i = 0; i < c.buttons.size(); ++i) {
        // The group is centred on 320 with a step of 114, which leaves 6 units between buttons 108
        // wide. One button starts at 266; two start at 209 and 323 and end at 431, as far from 320
        // as 209 is.
        const float left = 266.0f - 57.0f * static_cast<float>(c.buttons.size() - 1) + 114.0f * static_cast<float>(i);
        spawn_button(commands, loader, backdrop, c.buttons[i], {left, 368, left + 108, 397}, 1.0f);
    }
}

std::string joined(const update::Content& c) {
    std::string s = c.head;
    for (const std::string& l : c.lines) s += " · " + l;
    return s;
}

}  // namespace

// [SECTION] show

void show(ecs::Commands commands, assets::Loader loader, std::optional<ecs::Res<hud::BoldFont>> bold,
          ecs::Res<update::Updater> updater, ecs::Res<engine::app::State<login::Screen>> screen, PrimaryWindow window,
          std::optional<ecs::Res<hud::Display>> display, Built built, std::optional<ecs::Res<showcase::Showcase>> show_,
          ecs::Local<Memo> memo) {
    const update::Updater& u = *updater;
    const bool showing = show_ && (*show_)->running;
    const std::optional<update::Status> status = showing ? std::optional{update::status(u)} : std::nullopt;
    const float scale = panel_scale_of(window ? &window->get() : nullptr, display ? **display : hud::Display{});
    const login::Screen now = screen->current;
    // What stands is kept while all four tests hold. The first run gets past this because
    // memo->screen is still empty. A smaller scale change leaves the memo as it was, so slow drift
    // adds up and rebuilds once it reaches 0.01.
    if (!updater.is_changed() && memo->screen == now && std::abs(scale - memo->scale) < 0.01f && memo->status == status) return;
    memo->scale = scale;
    memo->status = status;
    memo->screen = now;
    // The old roots go before any return below, so leaving the login screen also clears the panel
    // instead of leaving it over the next screen.
    for (Entity e : built) commands.entity(e).despawn();
    if (now != login::Screen::Login || env::present("VORN_SHOWCASE_BARE")) return;

    const bool held = update::held(u);
    const std::optional<std::string> tip = showing ? tip_of(**show_) : std::nullopt;
    if (status && tip && !held) {
        const Entity root = commands.spawn(full_screen(), Panel{}, eui::GlobalZIndex{90}, windows::OnTop{}, eui::Pickable::ignore()).id();
        vorn_bar(status->bar, commands, loader, root, status->text);
        text(commands, root, i18n::fill(i18n::tr("update.tip_tip"), {{"tip", *tip}}), {80, 14, 560, 24}, 0.9f,
             Color::linear(0.7843f, 0.7451f, 0.6667f, 1.0f), 92, std::nullopt, true);
        return;
    }
    if (!held) {
        std::string note = update::note_text(u);
        if (!note.empty()) {
            const Entity line = text(commands, std::nullopt, std::move(note), {120, 418, 520, 426}, 0.9f * 0.75f,
                                     Color::linear(1.0f, 0.8627f, 0.5882f, 1.0f), 21);
            commands.entity(line).insert(Line{});
        }
        return;
    }
    const update::Content c = update::panel(u);
    // With the showcase running the backdrop is fully clear, so the showcase stays in view, yet it
    // still blocks the pointer. Otherwise a download darkens the screen to 0.94 and a message box
    // to 0.7.
    const float alpha = status ? 0.0f : c.progress ? 0.94f : 0.7f;
    const Entity backdrop = commands
                                .spawn(full_screen(), Panel{}, eui::BackgroundColor{Color::linear(0, 0, 0, alpha)},
                                       eui::GlobalZIndex{90}, eui::FocusPolicy::Block, windows::OnTop{})
                                .id();
    if (c.progress) {
        download_buttons(commands, loader, backdrop, c);
        if (status) {
            vorn_bar(*c.progress, commands, loader, backdrop, joined(c));
            return;
        }
        world::loading_picture(commands, loader, backdrop);
        // The world's bar is placed in hundredths of the window, as on its own loading screen.
        const world::LoadingBar bar = world::loading_bar(commands, loader, backdrop, 92);
        // The node is replaced whole, so the height has to be set along with the width: progress
        // 0.25 gives a fill 25 % wide and as high as its bar.
        eui::Node fill;
        fill.width = eui::Val::percent(std::clamp(*c.progress, 0.0f, 1.0f) * 100.0f);
        fill.height = eui::Val::percent(100);
        commands.entity(bar.fill).insert(fill);
        commands.entity(bar.caption).insert(eui::Text{joined(c)});
        return;
    }
    message_box(commands, loader, bold ? std::optional{(*bold)->font} : std::nullopt, backdrop, c, scale);
}

// [SECTION] Buttons

void hover(ecs::Query<const eui::Interaction, ecs::Mut<eui::ImageNode>, ecs::With<Face>, ecs::Changed<eui::Interaction>> faces) {
    for (auto [interaction, img] : faces) {
        const eui::Rect r = face_rect(interaction);
        // Writing through img marks the picture as changed, so an equal rectangle is left alone,
        // as on a new button whose face already shows the None row.
        if (img.read().rect != r) img->rect = r;
    }
}

void press(ecs::Query<const eui::Interaction, const Btn, ecs::Changed<eui::Interaction>> buttons,
           ecs::MessageReader<engine::input::KeyboardInput> keys, ecs::Res<engine::app::State<login::Screen>> screen,
           ecs::ResMut<update::Updater> updater) {
    std::vector<Btn> pressed;
    // The Changed filter lets a button count when it goes down and not again on the frames it is
    // held.
    for (auto [interaction, btn] : buttons)
        if (interaction == eui::Interaction::Pressed) pressed.push_back(btn);
    bool escape = false;
    for (const engine::input::KeyboardInput& k : keys.read())
        escape |= k.key_code == engine::input::KeyCode::Escape && k.state == engine::input::ButtonState::Pressed;
    if (escape && screen->current == login::Screen::Login && update::held(updater.read())) {
        // Escape stands for Later, and just when the panel offers that button; during a step
        // without it the key does nothing.
        const auto offered = update::panel(updater.read()).buttons;
        if (std::ranges::find(offered, Btn::Later) != offered.end()) pressed.push_back(Btn::Later);
    }
    // The updater is opened for writing here and not before: show rebuilds whenever it is marked
    // changed, so a frame without a press must leave it unmarked. show runs after press and draws
    // the result in the same frame.
    for (Btn b : pressed) update::act(*updater, b);
}

// [SECTION] The hidden login form

namespace {

// Nodes without a visibility of their own show with their parent: only hiding needs one.
template <class V>
void set_visibility(ecs::Commands& commands, Entity e, V& v, engine::render::Visibility want) {
    // Read first, write on a difference: hide_form calls this every frame for the form's nodes,
    // and a blind write would mark them changed each time.
    if (v) {
        if (v.read() != want) *v = want;
    } else if (want == engine::render::Visibility::Hidden) {
        commands.entity(e).insert(want);
    }
}

}  // namespace

void hide_form(ecs::Commands commands, std::optional<ecs::Res<update::Updater>> updater,
               ecs::Res<engine::app::State<login::Screen>> screen, FrontNodes front, NewsNodes news, ecs::Local<bool> hidden) {
    const bool hide = updater && screen->current == login::Screen::Login && update::held(**updater);
    const bool changed = hide != *hidden;
    if (changed) {
        *hidden = hide;
        engine::log::info("update: the login's form {} the window", hide ? "hidden under" : "back without");
    }
    const auto want = hide ? engine::render::Visibility::Hidden : engine::render::Visibility::Inherited;
    // Done every frame and not just on a change, so form nodes spawned while the panel is up are
    // hidden as well.
    for (auto [e, v] : front) set_visibility(commands, e, v, want);
    // The news nodes are put back once, on the frame the hold ends; after that their visibility is
    // left to others. While the form is hidden they are hidden anew every frame.
    if (!hide && !changed) return;
    for (auto [e, v, part] : news)
        if (news_part(part.id)) set_visibility(commands, e, v, want);
}

}  // namespace update_ui
