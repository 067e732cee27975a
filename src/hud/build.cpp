// hud::setup_hud: every node of the playing HUD, built once at start-up on the 640 x 480
// virtual screen (hud::layout places them each frame), and hud::show_hud, which shows them
// only while playing. A picture that cannot be read draws white and is named in a warning.
#include <array>
#include <cmath>

#include "engine/log/log.hpp"
#include "hud/play.hpp"
#include "i18n/i18n.hpp"
#include "inventory/track.hpp"
#include "vorn/files.hpp"
#include "vocab/hud/corner.hpp"
#include "vocab/windows/on_top.hpp"

namespace hud {

using namespace engine::ecs;
namespace eui = engine::ui;
using engine::render::Color;
using engine::render::Visibility;
using ImageHandle = engine::asset::Handle<engine::render::Image>;

namespace {

// One white picture for every missing file, made on first need.
struct White {
    // Held by reference, so a White must not outlive its loader; both users build it on the stack
    // beside the loader they were given.
    assets::Loader& loader;
    std::optional<ImageHandle> handle;
    // The handle is kept after the first call, so the pieces that share one White share one 1 x 1
    // picture however many files are missing.
    ImageHandle get() {
        if (!handle) handle = loader.images.add(engine::render::Image::solid(1, 1, engine::render::WHITE));
        return *handle;
    }
};

// Stays silent on a missing file and returns nullopt, which leaves the warning and the fallback to
// the caller.
std::optional<ImageHandle> try_picture(assets::Loader& loader, std::string_view file) {
    std::optional<assets::Tex> tex = loader.load(vorn::data_dir() / "Interface" / std::string(file), false);
    if (!tex) return std::nullopt;
    return tex->image;
}

// The handle returned is usable either way, so callers need no check of their own; a missing file
// costs one warning per call.
ImageHandle picture_or_white(White& white, std::string_view file) {
    if (auto h = try_picture(white.loader, file)) return *h;
    engine::log::warn("hud: texture Interface/{} not found, its part draws white", file);
    return white.get();
}

// A node its owning system shows when it has something to show (bar tips, pets, ammunition).
eui::Node until_shown() {
    // Display is a second switch beside Visibility. show_hud rewrites the Visibility of the HUD
    // parts at a screen change, so an owner that hid its node that way would be overruled; with
    // display None the node stays away until its owner turns it on.
    eui::Node n = eui::Node::absolute();
    n.display = eui::Display::None;
    return n;
}

// `area` is in pixels of the picture, not in virtual units, and nullopt takes the whole picture.
// Stretching is what lets pictures stored larger than their virtual size fill the node exactly.
eui::ImageNode image(ImageHandle h, std::optional<eui::Rect> area = std::nullopt) {
    eui::ImageNode i;
    i.image = h;
    i.rect = area;
    i.image_mode = eui::NodeImageMode::stretch();
    return i;
}

// Takes two corners, not a corner and a size: area(0, 123, 768, 153) is 30 pixels tall.
eui::Rect area(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y1}}; }

// The fragment of the target bar's fill: a gradient from `top` to `bottom` down the node.
constexpr const char* GRADIENT = R"(
uniform vec4 top;
uniform vec4 bottom;
vec4 ui_fragment(vec2 uv, vec4 color) { return mix(top, bottom, uv.y) * color; }
)";

// [SECTION] Pieces

void main_bar(Commands& c, White& white) {
    // `left` and `width` are in virtual units; the source rectangles below multiply the width by
    // three.
    struct Piece {
        const char* file;
        float left, width;
    };
    // The pieces must join without a gap: 0 + 256, 256 + 128 and 384 + 256 end at 640, the full
    // virtual width.
    constexpr std::array<Piece, 3> PIECES{{{"newui_menu01.OZJ", 0, 256},
                                           {"newui_menu02.OZJ", 256, 128},
                                           {"partCharge1/newui_menu03.OZJ", 384, 256}}};
    for (const Piece& p : PIECES) {
        const ImageHandle h = picture_or_white(white, p.file);
        // The pictures are stored at three times the virtual size: rows 0-41 and 41-51.
        c.spawn(eui::Node::absolute(), image(h, area(0, 0, 3 * p.width, 3 * 41)),
                Virt{p.left, 429, p.left + p.width, 470}, HudPart{}, eui::GlobalZIndex{1}, Visibility::Hidden);
        // The lower strip is 10 virtual rows, 470 to 480, cut from pixel rows 123 to 153. For the
        // middle piece the source is (0, 123) to (384, 153), shown at x 256 to 384.
        c.spawn(eui::Node::absolute(), image(h, area(0, 3 * 41, 3 * p.width, 3 * 51)),
                Virt{p.left, 470, p.left + p.width, 480}, HudPart{}, eui::GlobalZIndex{1}, Visibility::Hidden);
    }
}

// Reads the life sheet's handle out of `sheets`, so the sheets must be filled before this runs.
void orbs(Commands& c, White& white, const Sheets& sheets) {
    struct Orb {
        Gauge::Kind kind;
        Tip::Kind tip;
        const char* file;  // none: the life sheet
        Virt rect;
    };
    // The rectangles mirror each other about x 320: life's 158 to 203 answers mana's 437 to 482
    // (158 + 482 = 640), and SD's 204 to 220 answers AG's 420 to 436. Move both of a pair to keep
    // the bar symmetrical.
    constexpr std::array<Orb, 4> ORBS{{{Gauge::Kind::Life, Tip::Kind::Life, nullptr, {158, 432, 203, 471}},
                                       {Gauge::Kind::Mana, Tip::Kind::Mana, "newui_menu_blue.OZJ", {437, 432, 482, 471}},
                                       {Gauge::Kind::Sd, Tip::Kind::Sd, "newui_menu_SD.OZJ", {204, 431, 220, 470}},
                                       {Gauge::Kind::Ag, Tip::Kind::Ag, "newui_menu_AG.OZJ", {420, 431, 436, 470}}}};
    for (const Orb& o : ORBS) {
        // Stands for the orb without a file. setup_hud filled it through picture_or_white, so it
        // is a valid handle even when the sheet was missing.
        ImageHandle h = sheets.sheet[Sheets::LIFE];
        if (o.file) {
            const bool tube = o.kind == Gauge::Kind::Sd || o.kind == Gauge::Kind::Ag;
            // Uses try_picture instead of picture_or_white because the tubes log the outcome,
            // loaded or missing, before the fallback is chosen.
            std::optional<ImageHandle> got = try_picture(white.loader, o.file);
            if (tube)
                engine::log::debug("hud: {} tube texture {}", o.kind == Gauge::Kind::Sd ? "SD" : "AG",
                                  got ? "loaded" : "missing");
            if (!got) engine::log::warn("hud: texture Interface/{} not found, its part draws white", o.file);
            h = got ? *got : white.get();
        }
        // Layer 2 puts the orbs over the bar pictures on layer 1.
        c.spawn(eui::Node::absolute(), image(h), o.rect, Gauge{o.kind}, Tip{o.tip, {}}, eui::Interaction::None,
                HudPart{}, eui::GlobalZIndex{2}, Visibility::Hidden);
    }
}

void experience(Commands& c, White& white) {
    // Left and right are both 2, so the bar starts with no width and shows nothing until its
    // rectangle is widened.
    c.spawn(eui::Node::absolute(), image(picture_or_white(white, "newui_Exbar.OZJ"), area(0, 0, 18, 12)),
            Virt{2, 473, 2, 477}, ExpBar{}, HudPart{}, eui::GlobalZIndex{2}, Visibility::Hidden);
    // The glow gets no Virt here, unlike the nodes around it; its layer 3 puts it over the bar on
    // layer 2.
    c.spawn(eui::Node::absolute(), eui::BackgroundColor{Color::linear(1, 1, 1, 0.4f)}, ExpGlow{}, HudPart{}, eui::GlobalZIndex{3},
            Visibility::Hidden);
    // A node without a picture that only carries the tip. It spans the whole track, so the hover
    // area does not depend on how far the bar is filled.
    c.spawn(eui::Node::absolute(), Virt{2, 471, 631, 479}, eui::Interaction::None, Tip{Tip::Kind::Experience, {}}, HudPart{},
            eui::GlobalZIndex{2}, Visibility::Hidden);
    // The text is a child of a centring node with the same rectangle as the hover area, so it
    // stays in the middle of the track whatever its length.
    eui::Node centre = eui::Node::absolute();
    centre.justify_content = eui::JustifyContent::Center;
    centre.align_items = eui::AlignItems::Center;
    c.spawn(centre, Virt{2, 471, 631, 479}, ExpTenthBig{}, FontScale{0.7f}, HudPart{}, eui::GlobalZIndex{3},
            Visibility::Hidden)
        .with_child(eui::Node{}, eui::Text{}, eui::TextFont{{}, 10, {}}, eui::TextColor{Color::linear(1.0f, 0.941f, 0.784f)},
                    eui::TextShadow{{1, 1}, Color::linear(0, 0, 0, 0.902f)});
}

void bar_buttons(Commands& c, White& white) {
    // LABELS, FILES and the values of BarButton::Kind are all indexed by the same i, and
    // buttons.cpp indexes its log names by kind too. A button added or moved in one of them must
    // be added or moved in all, and the loop's bound of 5 with them.
    constexpr std::array<const char*, 5> LABELS{"hud.vorn_item_shop_x", "hud.character_c", "hud.inventory_i_v",
                                                "hud.friend_f", "hud.menu_u"};
    constexpr std::array<const char*, 5> FILES{"partCharge1/newui_menu_Bt05.OZJ", "partCharge1/newui_menu_Bt01.OZJ",
                                               "partCharge1/newui_menu_Bt02.OZJ", "partCharge1/newui_menu_Bt03.OZJ",
                                               "partCharge1/newui_menu_Bt04.OZJ"};
    for (std::size_t i = 0; i < 5; ++i) {
        // Gives 489, 519, 549, 579 and 609; the last button ends at 639, just inside the screen.
        const float x = 489 + 30.0f * float(i);
        // 90 x 123 pixels is one 30 x 41 frame at three times its size. This is the top frame, the
        // closed and idle one; hud::bar_buttons moves the rectangle down for the other states.
        c.spawn(eui::Node::absolute(), eui::Button{}, image(picture_or_white(white, FILES[i]), area(0, 0, 90, 123)),
                Virt{x, 429, x + 30, 470}, BarButton{BarButton::Kind(i)},
                Tip{Tip::Kind::Text, std::string(i18n::tr(LABELS[i]))}, HudPart{}, eui::GlobalZIndex{3},
                Visibility::Hidden);
    }
}

// Their owner, inventory::pvp_cool, sizes, colours and shows them during a healing lock.
void potion_bars(Commands& c) {
    for (std::uint8_t i = 0; i < 4; ++i) {
        // Gives 10, 48, 86 and 124. The step of 38 matches the potion numbers in bar_numbers,
        // whose x of 30 + 38 * slot is the right edge of the same slot's bar.
        const float x = 10 + 38.0f * i;
        c.spawn(eui::Node::absolute(), eui::BackgroundColor{}, Virt{x, 443, x + 20, 463}, inventory::PotionCool{i},
                HudPart{}, eui::GlobalZIndex{5}, Visibility::Hidden);
    }
}

// These entities carry only a BarNumber, with no node, Visibility or HudPart, so show_hud does not
// reach them.
void bar_numbers(Commands& c) {
    using K = BarNumber::Kind;
    c.spawn(BarNumber{K::Life, 0, {}, false, 0, {183, 462}});
    c.spawn(BarNumber{K::Mana, 0, {}, false, 0, {467, 462}});
    c.spawn(BarNumber{K::Ag, 0, {}, false, 0, {430, 462}});
    c.spawn(BarNumber{K::Sd, 0, {}, false, 0, {219, 462}});
    c.spawn(BarNumber{K::ExpTenth, 0, {}, false, 0, {635, 469}});
    for (std::uint8_t slot = 0; slot < 4; ++slot)
        c.spawn(BarNumber{K::Potion, slot, {}, false, 0, {30 + 38.0f * slot, 457}});
}

void corner(Commands& c, White& white) {
    // PositionBox repeats the GlobalZIndex of its node. position_over_windows computes the layer
    // as that depth plus a lift, so if the two differed the piece would change layer on the first
    // run.
    c.spawn(eui::Node::absolute(), image(picture_or_white(white, "Minimap_positionA.OZT")), Virt{0, 0, 22, 25}, PinCorner{},
            HudPart{}, eui::GlobalZIndex{1}, PositionBox{1}, Visibility::Hidden);
    // Ends at POSITION_BOX_END, the limit that corner.cpp compares windows against, so the drawn
    // box and the overlap test move together.
    c.spawn(eui::Node::absolute(), image(picture_or_white(white, "Minimap_positionB.OZT"), area(9.6f, 0, 76.8f, 75)),
            Virt{22, 0, POSITION_BOX_END, 25}, PinCorner{}, HudPart{}, eui::GlobalZIndex{1}, PositionBox{1}, Visibility::Hidden);
    // Carries no PositionBox, so this piece keeps layer 1 when the rest of the box is lifted over
    // docked windows.
    c.spawn(eui::Node::absolute(), image(picture_or_white(white, "MacroUI/Minimap_positionC.OZT")), Virt{POSITION_BOX_END, 0, 207, 20},
            PinCorner{}, HudPart{}, eui::GlobalZIndex{1}, Visibility::Hidden);
    // Depth 3 against the box's 1 keeps the text above its background after a lift too, since both
    // get the same amount added.
    c.spawn(eui::Node::absolute(), eui::Text{}, eui::TextFont{{}, 9, {}}, eui::TextColor{engine::render::WHITE}, Readout{},
            Virt{10, 3.5f, 142, 14.5f}, PinCorner{}, FontScale{0.84f}, HudPart{}, eui::GlobalZIndex{3}, PositionBox{3},
            Visibility::Hidden);
}

void tip_boxes(Commands& c) {
    const eui::Outline outline{eui::Val::px(1), eui::ZERO, Color::linear(0.5f, 0.45f, 0.35f)};
    // Full width gives the text the whole box to lie in, instead of a node only as wide as its
    // words.
    eui::Node full;
    full.width = eui::Val::percent(100);
    c.spawn(until_shown(), Virt{0, 415, 120, 430}, OnBar{}, eui::BackgroundColor{Color::linear(0, 0, 0, 0.8f)}, outline,
            TipBox{}, windows::OnTop{}, HudPart{}, eui::GlobalZIndex{59}, Visibility::Hidden)
        .with_child(full, eui::Text{}, eui::TextFont{{}, 9, {}}, eui::TextColor{engine::render::WHITE});
    // Unlike the first box this one has no HudPart, so show_hud never turns it visible or hidden,
    // and no Virt, so it has no place yet.
    c.spawn(until_shown(), eui::BackgroundColor{Color::linear(0, 0, 0, 0.8f)}, outline, BuffTip{}, windows::OnTop{},
            eui::GlobalZIndex{59}, Visibility::Hidden);
}

void corner_lines(Commands& c, White& white) {
    // The line ends at 39, the value column_bottom returns for ammunition without pets;
    // column_line starts the first pet at 41 below it. Change the three together.
    c.spawn(until_shown(), ArrowLine{}, Virt{2, 26, COLUMN_RIGHT, 39}, PinCorner{}, HudPart{}, eui::GlobalZIndex{3},
            Visibility::Hidden)
        .with_child(eui::Node{}, eui::Text{}, eui::TextFont{{}, 10, {}}, eui::TextColor{Color::linear(1.0f, 0.627f, 0.0f)},
                    eui::BackgroundColor{Color::linear(0, 0, 0, 0.706f)});
    const ImageHandle back = picture_or_white(white, "newui_Pet_Back.OZT");
    const ImageHandle bar = picture_or_white(white, "newui_Pet_HpBar.OZJ");
    // A pet and two paired summons make three lines.
    for (std::uint8_t i = 0; i < 3; ++i) {
        eui::Node fill = eui::Node::absolute();
        fill.width = fill.height = eui::Val::percent(100);
        // All three frames start on the same rectangle; arrow_count moves each by its index and
        // shows only as many as there are lines.
        auto pet = c.spawn(until_shown(), Virt{2, 40, 59, 63}, PetFrame{i}, FontScale{1.0f}, PinCorner{}, HudPart{},
                           eui::GlobalZIndex{3}, Visibility::Hidden);
        // The children go from back to front: shade, frame picture, track, life bar, name.
        // arrow_count tells them apart by their components, not by this order.
        pet.with_child(fill, eui::BackgroundColor{Color::linear(0, 0, 0, 0.5f)});
        pet.with_child(fill, image(back));
        // The track and the bar get no size here; arrow_count sets their left, top, width and
        // height as shares of the frame.
        pet.with_child(eui::Node::absolute(), eui::BackgroundColor{Color::linear(0.2f, 0.05f, 0.05f)}, PetTrack{});
        pet.with_child(eui::Node::absolute(), image(bar), eui::BackgroundColor{}, PetBar{});
        pet.with_child(eui::Node::absolute(), eui::Text{}, eui::TextFont{{}, 9, {}}, eui::TextColor{engine::render::WHITE});
    }
    // The white picture is only a placeholder, hence no warning: raven_mode sets the real icon and
    // its area before it displays the node.
    c.spawn(until_shown(), image(white.get()), eui::Interaction::None, Virt{61, 41.5f, 77, 61.5f}, RavenMode{},
            PinCorner{}, HudPart{}, eui::GlobalZIndex{3}, Visibility::Hidden);
    c.spawn(until_shown(), Virt{61, 62, 181, 75}, RavenModeTip{}, PinCorner{}, HudPart{}, eui::GlobalZIndex{59},
            Visibility::Hidden)
        .with_child(eui::Node{}, eui::Text{}, eui::TextFont{{}, 10, {}}, eui::TextColor{Color::linear(0.863f, 0.863f, 0.863f)},
                    eui::BackgroundColor{Color::linear(0, 0, 0, 0.502f)});
}

void target_bar(Commands& c, engine::asset::Assets<eui::UiMaterial>& materials, TargetFills& fills) {
    // Both fills are made up front and their handles kept in TargetFills; the bar below starts
    // with the red one.
    for (bool blue : {false, true}) {
        const Scheme& s = scheme(blue);
        eui::UiMaterial m;
        m.fragment = GRADIENT;
        // The names must match the uniforms declared in GRADIENT.
        m.uniforms = {{"top", s.fill_top.to_linear()}, {"bottom", s.fill_bottom.to_linear()}};
        (blue ? fills.blue : fills.red) = materials.add(std::move(m));
    }
    eui::Node row = eui::Node::absolute();
    row.justify_content = eui::JustifyContent::Center;
    row.align_items = eui::AlignItems::Start;
    // The frame has no width of its own. Its fill is absolutely placed and takes no room, so the
    // name text sets the size, and the row centres the result.
    eui::Node frame;
    frame.flex_direction = eui::FlexDirection::Column;
    frame.align_items = eui::AlignItems::Center;
    eui::Node fill = eui::Node::absolute();
    // Pinned at the left, top and bottom, so a smaller width percentage shortens the fill from the
    // right.
    fill.left = fill.top = fill.bottom = eui::ZERO;
    fill.width = eui::Val::percent(100);
    const Scheme& red = scheme(false);
    auto bar = c.spawn(row, Virt{0, 8, 640, 28}, TargetName{}, PinTop{}, HudPart{}, eui::GlobalZIndex{4},
                       Visibility::Hidden);
    // BarPart tells the pieces apart: 0 is the frame, 1 the fill, 2 the name.
    auto part = bar.with_child(frame, BarPart{0}, eui::BackgroundColor{red.back},
                               eui::BorderColor{red.top, red.right_bottom, red.right_bottom, red.left});
    // ZIndex 0 here and 1 on the text keep the name readable over the fill.
    part.with_child(fill, BarPart{1}, eui::MaterialNode{fills.red}, eui::ZIndex{0});
    part.with_child(eui::Node{}, BarPart{2}, eui::Text{}, eui::TextFont{{}, 10, {}}, eui::TextColor{red.text},
                    eui::TextShadow{{1, 1}, Color::linear(0, 0, 0, 0.9f)}, eui::ZIndex{1});
}

}  // namespace

// [SECTION] Systems

ImageHandle picture(assets::Loader& loader, std::string_view file) {
    // Each call has its own White, so each missing file asked for here adds another white picture
    // and another warning. Keep the handle instead of calling again every frame.
    White white{loader, std::nullopt};
    return picture_or_white(white, file);
}

void setup_hud(Commands commands, assets::Loader loader, ResMut<Sheets> sheets,
               ResMut<engine::asset::Assets<eui::UiMaterial>> materials, ResMut<TargetFills> fills) {
    White white{loader, std::nullopt};
    // Must come before orbs, which copies the life sheet's handle. SHEET_FILES needs an entry for
    // each of the Sheets::COUNT sheets.
    for (std::size_t i = 0; i < Sheets::COUNT; ++i) sheets->sheet[i] = picture_or_white(white, SHEET_FILES[i]);
    main_bar(commands, white);
    orbs(commands, white, *sheets);
    experience(commands, white);
    bar_buttons(commands, white);
    potion_bars(commands);
    bar_numbers(commands);
    corner(commands, white);
    tip_boxes(commands);
    corner_lines(commands, white);
    target_bar(commands, *materials, *fills);
}

void show_hud(Res<engine::app::State<login::Screen>> state, Query<Mut<Visibility>, With<HudPart>> parts,
              Query<Entity, With<HudPart>, Without<Visibility>> bare, Commands commands,
              Local<std::optional<login::Screen>> last) {
    // `last` is empty on the first run and equals no screen, so the first run always applies.
    // After that a part spawned between two screen changes is not touched until the next one.
    if (*last == state->current) return;
    *last = state->current;
    // Inherited, not a forced visible, leaves a hidden parent able to hide its children.
    const Visibility want = state->current == login::Screen::Playing ? Visibility::Inherited : Visibility::Hidden;
    for (auto v : parts)
        if (v.read() != want) *v = want;
    // A part spawned without a visibility of its own (the chat box's) would keep its last
    // drawing over the selection screen.
    for (Entity e : bare) commands.entity(e).insert(want);
}

}  // namespace hud
