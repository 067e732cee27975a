// The fan menu's entities: the six keys with their faces, pictures and labels and the five
// chat rows, spawned whenever what is shown changes; the keys fly out staggered and eased and
// the labels fade in behind them. Also the touch HUD's pictures while nothing else drew them.
#include <cmath>

#include "engine/log/log.hpp"
#include "fan/systems.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/windows/on_top.hpp"
#include "ui/paint.hpp"
#include "ui/text.hpp"

namespace fan {

using namespace engine::ecs;
namespace eui = engine::ui;
using engine::render::Color;
using engine::render::Visibility;

namespace {

// [SECTION] Pictures

constexpr int SIDE = 64;
using Rgba = std::vector<std::uint8_t>;

// Points outside the picture are ignored. Pixels lie row by row at four bytes each, so (1, 2)
// starts at byte 516.
void dot(Rgba& px, int x, int y, std::array<std::uint8_t, 4> c) {
    if (x >= 0 && y >= 0 && x < SIDE && y < SIDE) std::copy(c.begin(), c.end(), px.begin() + (y * SIDE + x) * 4);
}
// Asks inside for the colour at the centre of each pixel, hence the 0.5. Where it returns nullopt
// the pixel stays fully transparent.
template <class F>
Rgba draw(F inside) {
    Rgba px(SIDE * SIDE * 4, 0);
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
            if (auto c = inside(float(x) + 0.5f, float(y) + 0.5f)) dot(px, x, y, *c);
    return px;
}
using Px = std::optional<std::array<std::uint8_t, 4>>;
constexpr std::array<std::uint8_t, 4> INK{255, 255, 255, 255};
float from_mid(float x, float y) { return std::hypot(x - 32, y - 32); }
// The right and lower edges are excluded, so boxes that share an edge do not overlap.
bool box(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }

// A face picture carries the touch HUD's margin round its disc (touch_hud::face draws it
// d + 2 MARGIN across), so the disc takes 38 of its 70 units.
Rgba face_picture() {
    // Follows MARGIN, so the disc keeps its share of the picture if the margin changes. With 38 of
    // 70 units the radius is about 17.4 pixels, of which the outer 1.6 are the golden ring.
    constexpr float DISC = SIDE / 2.0f * 38 / (38 + 2 * touch_hud::MARGIN);
    return draw([](float x, float y) -> Px {
        const float d = from_mid(x, y);
        if (d < DISC - 1.6f) return std::array<std::uint8_t, 4>{30, 24, 18, 230};
        if (d < DISC) return std::array<std::uint8_t, 4>{190, 150, 80, 255};
        return std::nullopt;
    });
}

// Draws the white shape for a picture name out of boxes, circles and slanted edges. A name without
// a branch gives an empty picture, so a new item needs a branch here.
Rgba glyph(std::string_view name) {
    return draw([name](float x, float y) -> Px {
        bool on = false;
        // The larger box minus the smaller one leaves a frame 4 pixels thick; the other arm adds
        // the bar down the middle.
        if (name == "map") on = box(x, y, 10, 14, 54, 50) && !box(x, y, 14, 18, 50, 46) ? true : box(x, y, 30, 14, 34, 50);
        else if (name == "wiki") on = std::abs(std::hypot(x - 26, y - 26) - 13) < 3.5f || (std::abs((x - y)) < 4 && x > 34 && x < 54);
        else if (name == "command") on = box(x, y, 12, 14, 52, 20) || box(x, y, 12, 29, 52, 35) || box(x, y, 12, 44, 52, 50);
        else if (name == "party") on = std::hypot(x - 22, y - 22) < 8 || std::hypot(x - 42, y - 22) < 8 ||
                                       (box(x, y, 8, 34, 56, 52) && std::hypot(x - 32, y - 56) < 26);
        else if (name == "trade") on = box(x, y, 10, 20, 46, 26) || (x >= 46 && x < 56 && std::abs(y - 23) < 56 - x) ||
                                       box(x, y, 18, 38, 54, 44) || (x < 18 && x >= 8 && std::abs(y - 41) < x - 8);
        else if (name == "chatw") on = (box(x, y, 8, 12, 56, 42)) || (x > 16 && x < 30 && y >= 42 && y < 42 + (30 - x));
        // The explicit Px gives both arms a common type; the plain array and nullopt have none.
        return on ? Px(INK) : std::nullopt;
    });
}

// If the pixels cannot be made into an image, a single blank pixel takes its place, so the caller
// gets a handle either way.
engine::asset::Handle<engine::render::Image> add(engine::asset::Assets<engine::render::Image>& images, const Rgba& px) {
    auto img = engine::render::Image::from_rgba(SIDE, SIDE, px);
    return images.add(img ? std::move(*img) : engine::render::Image::solid(1, 1, engine::render::NONE));
}

float scale_of(const engine::window::Window& win, const PhoneKeys& keys) {
    return fan_scale(hud::screen(win, keys.shown()).game);
}

}  // namespace

// Does nothing when icons exist already, so pictures from elsewhere are not replaced. The names
// stored here are the ones build looks up: "face_38" and the picture name of each item.
void make_icons(Commands commands, Maybe<touch_hud::Icons> icons, ResMut<engine::asset::Assets<engine::render::Image>> images) {
    if (icons) return;
    touch_hud::Icons out;
    out.pictures.emplace("face_38", add(*images, face_picture()));
    for (const KeyRow& k : ITEMS) out.pictures.emplace(std::string(k.picture), add(*images, glyph(k.picture)));
    commands.insert_resource(std::move(out));
}

// Compares which of the two groups, keys and chat rows, should exist with what was built last. On
// a change it removes all the parts and spawns the wanted groups afresh. Keys and labels are only
// laid out here; animate moves and shows them.
void build(Commands commands, Res<Fan> fan, Maybe<touch_hud::Icons> icons, PrimaryWindow window, PhoneKeys keys,
           Query<Entity, With<FanPart>> parts, Local<std::pair<bool, bool>> built) {
    // The keys count as shown until unfold is back at 0, so they outlive the closing of the fan
    // and can fly back in.
    const std::pair<bool, bool> now{fan->open || fan->unfold > 0, fan->chat_open};
    if (*built == now) return;
    *built = now;
    // The parts include children of keys and rows. A child may already be gone with its parent
    // when its own command runs, so each command checks again.
    for (Entity e : parts)
        commands.queue([e](World& w) {
            if (w.alive(e)) w.despawn(e);
        });
    if (!icons) return;
    auto [we, win] = *window;
    (void)we;
    // The lengths below are design units times this scale, apart from the border and the shadow:
    // at s = 2 a key is 76 px across.
    const float s = scale_of(win, keys);
    const auto px = [](float v) { return eui::Val::px(v); };
    if (now.first)
        for (std::size_t i = 0; i < ITEMS.size(); ++i) {
            eui::Node node = eui::Node::absolute();
            node.width = node.height = px(38 * s);
            // Spawned hidden, since the key has no place until animate sets its transform.
            const Entity key = commands
                                   .spawn(FanKey{i}, FanPart{}, eui::Button{}, ui::Clicks{}, windows::OnTop{},
                                          eui::UiTransform{}, Visibility::Hidden, eui::GlobalZIndex{61}, node)
                                   .id();
            const touch_hud::FaceNode face = touch_hud::face((*icons)->get("face_38"), 38 * s, s);
            commands.spawn(face.node, face.image, FanPart{}, windows::OnTop{}, ChildOf{key});
            eui::Node pic = eui::Node::absolute();
            // The picture takes 52 % of the key and is centred in it: at s = 1 it is 19.76 wide
            // with a margin of 9.12 on each side.
            const float side = 0.52f * 38 * s;
            pic.left = pic.top = px((38 * s - side) / 2);
            pic.width = pic.height = px(side);
            eui::ImageNode image;
            image.image = (*icons)->get(ITEMS[i].picture);
            // The glyphs are drawn in white, so this tint alone gives them their colour.
            image.color = Color::linear8(236, 217, 172);
            image.image_mode = eui::NodeImageMode::stretch();
            commands.spawn(pic, std::move(image), FanPart{}, windows::OnTop{}, ChildOf{key});
            eui::Node label = eui::Node::absolute();
            // The measured width is scaled to the font size, narrowed to 80 % and given 6 units of
            // room, half of it as left padding: a measured 45 becomes 56 units.
            label.width = px(s * (ui::text_width(ITEMS[i].label, false) * 12.5f / 9 * 0.8f + 6));
            label.height = px(17.5f * s);
            label.padding.left = px(3 * s);
            // The label is not a child of its key, so the key's growing and pressing do not scale
            // it. The corner radius is half the height, which makes the ends round.
            commands.spawn(FanLabel{i}, FanPart{}, windows::OnTop{}, eui::UiTransform{}, Visibility::Hidden,
                           eui::GlobalZIndex{62}, label, eui::BorderRadius::all(px(8.75f * s)),
                           eui::BackgroundColor{Color::linear(0, 0, 0, 0.62f)}, eui::Text{std::string(ITEMS[i].label)},
                           eui::TextFont{(*icons)->font, 12.5f * s, {}}, eui::TextColor{engine::render::WHITE},
                           eui::TextShadow{{1, 1}, Color::linear(0, 0, 0, 1)},
                           eui::TextLayout{eui::Justify::Left, eui::LineBreak::NoWrap});
        }
    // The rows are not hidden at spawn and take no part in the flight; they appear at once.
    if (now.second)
        for (std::size_t i = 0; i < ROWS.size(); ++i) {
            eui::Node node = eui::Node::absolute();
            node.width = px(140 * s);
            node.height = px(44 * s);
            node.padding.left = px(12 * s);
            node.border = eui::UiRect::all(px(1));
            node.align_items = eui::AlignItems::Center;
            node.column_gap = px(8 * s);
            const Entity row = commands
                                   .spawn(MenuRow{i}, FanPart{}, eui::Button{}, ui::Clicks{}, windows::OnTop{},
                                          eui::GlobalZIndex{62}, node,
                                          eui::BorderColor::all(Color::linear(0.5f, 0.4f, 0.2f, 0.6f)),
                                          eui::BackgroundColor{Color::linear(0.09f, 0.07f, 0.05f, 0.94f)})
                                   .id();
            eui::Node d;
            d.width = d.height = px(8 * s);
            const auto& c = ROWS[i].colour;
            commands.spawn(d, eui::BorderRadius::max(), eui::BackgroundColor{Color::linear8(c[0], c[1], c[2])}, FanPart{},
                           windows::OnTop{}, ChildOf{row});
            commands.spawn(eui::Node{}, eui::Text{std::string(ROWS[i].label)}, eui::TextFont{{}, 15 * s, {}},
                           eui::TextColor{engine::render::WHITE}, FanPart{}, windows::OnTop{}, ChildOf{row});
        }
}

namespace {

// Each key starts 0.025 after the one before and takes 0.11 of unfold: key 0 runs from 0 to 0.11,
// key 5 from 0.125 to 0.235. Outside its span a key rests at 0 or 1.
float progress(float unfold, std::size_t i) { return std::clamp((unfold - 0.025f * float(i)) / 0.11f, 0.0f, 1.0f); }
// Starts at 0 and ends at 1 but overshoots on the way, to about 1.05 near p = 0.64, so the keys
// swing slightly past their places and settle back.
float ease(float p) { return 1 + 2.2f * std::pow(p - 1, 3.0f) + 1.2f * std::pow(p - 1, 2.0f); }

// The shift from the key's resting place at eased progress e. Keys after the first travel along
// the arc, from the angle of key 0 to their own; key 0, and all keys when there are fewer than six
// angles, go straight from the origin.
glm::vec2 offset_of(const Fan& f, std::size_t i, float e) {
    const glm::vec2 u = f.targets[i].pos;
    if (i > 0 && f.key_angles.size() >= 6) {
        const float a0 = f.key_angles[0], ai = f.key_angles[i];
        // The angles are in degrees: from 90 to 180, e = 0.5 gives 135 before the conversion to
        // radians.
        const float a = (a0 + e * (ai - a0)) * 3.14159265f / 180;
        return f.arc_centre + f.arc_radius * glm::vec2(std::cos(a), std::sin(a)) - u;
    }
    // At e = 0 this puts the key on the origin, at e = 1 the shift is zero.
    return (f.origin - u) * (1 - e);
}

}  // namespace

// Sets place, size and visibility of keys and labels from unfold alone, with no state of its own,
// so folding plays the same path backwards. Values are written only when they differ, so a resting
// fan is not marked as changed.
void animate(Res<Fan> fan, KeyLooks keys, LabelLooks labels) {
    const Fan& f = *fan;
    // Six targets are required because the loops index them with values up to 5.
    if ((!f.open && f.unfold <= 0) || f.targets.size() < 6) return;
    for (auto [k, interaction, transform, visibility] : keys) {
        if (k.index >= 6) continue;
        const float p = progress(f.unfold, k.index), e = ease(p);
        const float pressed = interaction == eui::Interaction::Pressed ? 0.9f : 1.0f;
        // Grows from 30 % to full size relative to the target radius, with key_half as the
        // unscaled half size: radius 38 over half 19 goes from 0.6 to 2. Without a half size the
        // scale is 1, which avoids a division by zero.
        const float scale = f.key_half > 0 ? f.targets[k.index].radius * (0.3f + 0.7f * e) * pressed / f.key_half : 1;
        (void)transform.set_if_neq(eui::UiTransform{offset_of(f, k.index, e), 0, glm::vec2(scale)});
        (void)visibility.set_if_neq(p > 0 ? Visibility::Inherited : Visibility::Hidden);
    }
    for (auto [l, transform, visibility, back, colour, shadow] : labels) {
        if (l.index >= 6) continue;
        const float p = progress(f.unfold, l.index), e = ease(p);
        (void)transform.set_if_neq(eui::UiTransform{offset_of(f, l.index, e), 0, glm::vec2(1)});
        (void)visibility.set_if_neq(p > 0 ? Visibility::Inherited : Visibility::Hidden);
        // The label stays transparent for the first 40 % of the flight and then fades in: p = 0.7
        // gives 0.5, and so a background alpha of 0.31.
        const float a = std::clamp((p - 0.4f) / 0.6f, 0.0f, 1.0f);
        (void)back.set_if_neq(eui::BackgroundColor{Color::linear(0, 0, 0, 0.62f * a)});
        (void)colour.set_if_neq(eui::TextColor{Color::linear(1, 1, 1, a)});
        (void)shadow.set_if_neq(eui::TextShadow{{1, 1}, Color::linear(0, 0, 0, a)});
    }
}

}  // namespace fan
