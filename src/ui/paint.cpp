// ui::Paint: the painter's operations. Texture coordinates are stored texture pixels; the
// loader delivers interface pictures three times larger, so source rectangles are scaled by 3.
#include "ui/paint.hpp"

#include <algorithm>

#include "caret/caret.hpp"
#include "engine/ecs/world.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "vocab/phone/entry.hpp"
#include "ui/fields.hpp"
#include "ui/text.hpp"
#include "vorn/files.hpp"
#include "vocab/windows/on_top.hpp"

namespace ui {

using engine::ecs::Entity;
using engine::ecs::EntityCommands;
using engine::render::Color;
namespace eui = engine::ui;

namespace {

constexpr float DELIVERED = 3;        // interface pictures arrive three times their stored size
constexpr float TEXT_HEIGHT = 12;     // one text line's box
constexpr float FONT_SIZE = 9;        // replaced every frame by hud::layout
constexpr float BUTTON_HEIGHT = 29;   // text_button skins: three rows of 29
constexpr float ONE_LINE = 18;        // fields up to this height are one line

hud::Virt virt_of(Rect r) { return {r.x0, r.y0, r.x1, r.y1}; }

eui::TextFont regular_font() { return eui::TextFont{{}, FONT_SIZE, {}}; }

// The cast goes by number, so the order of Align has to match eui::Justify. Values above END are
// capped first: 7 becomes 5.
eui::Justify justify(Align a) { return static_cast<eui::Justify>(std::min<std::uint8_t>(a, END)); }

}  // namespace

// [SECTION] Set-up

Paint::Paint(engine::ecs::Commands commands, assets::Loader loader, engine::asset::Handle<engine::asset::Font> bold,
             std::string_view window_id, const WindowNodes& nodes)
    : id(window_id), font(bold), commands_(commands), loader_(loader), interface_(vorn::data_dir() / "Interface") {
    // Queued before any spawn of the new drawing, so the old one is gone and the new one
    // complete in the same frame. A node already taken with its parent is skipped.
    for (auto [e, part] : nodes) {
        if (part.id != window_id) continue;
        // The entity is captured by value because the command runs later, when this loop and its
        // query are no longer at hand.
        commands_.queue([e](engine::ecs::World& w) {
            if (w.alive(e)) w.despawn(e);
        });
    }
}

Canvas Canvas::from_params(engine::ecs::Commands commands, assets::Loader loader,
                           std::optional<engine::ecs::Res<hud::BoldFont>> bold, WindowNodes nodes) {
    // Without the BoldFont resource the handle stays the default one. That is the same face
    // Paint::text passes to line, so bold text then appears in the regular font instead of
    // failing.
    return {commands, loader, bold ? (*bold)->font : engine::asset::Handle<engine::asset::Font>{}, nodes};
}

// For nodes not built by spawn_with, which adds the same two markers itself. Without Part, the
// next painter for this id would not find the node and it would stay on screen beside its
// replacement.
void Paint::mark(EntityCommands& e) {
    e.insert(Part{id});
    if (on_top) e.insert(windows::OnTop{});
}

// The entity id is reserved at once and its components follow in one queued command. Callers can
// therefore chain inserts, a tint or children on the returned entity: those commands are queued
// later and run on a complete node.
template <class... C>
Entity Paint::spawn_with(hud::Virt virt, std::int32_t depth, C... extra) {
    // One command per node instead of one per component: a window of hundreds of pieces is
    // painted again every time it changes.
    const Entity e = commands_.spawn().id();
    // z, id and on_top are read here, at the call, so changing them on the painter affects only
    // pieces drawn afterwards. With z at 100, a piece of depth 4 gets global depth 104. Part holds
    // a view, so the id's text must outlive the node.
    commands_.queue([e, virt, depth = eui::GlobalZIndex{z + depth}, part = Part{id}, top = on_top,
                     ... extra = std::move(extra)](engine::ecs::World& w) mutable {
        // Another command may have despawned the entity between its spawn and this point;
        // inserting is then skipped.
        if (!w.alive(e)) return;
        w.insert(e, eui::Node::absolute());
        w.insert(e, virt);
        w.insert(e, depth);
        (w.insert(e, std::move(extra)), ...);
        w.insert(e, part);
        if (top) w.insert(e, windows::OnTop{});
    });
    return e;
}

Entity Paint::tag(Entity e) {
    EntityCommands ec = commands_.entity(e);
    mark(ec);
    return e;
}

// The change is queued because a node spawned in the same run has no ImageNode until its own
// command has been applied. A node without a picture, such as a quad, is left as it is.
void Paint::tint(Entity e, Color colour) {
    commands_.queue([e, colour](engine::ecs::World& w) {
        if (auto image = w.try_get_mut<eui::ImageNode>(e)) (*image)->color = colour;
    });
}

// [SECTION] Pictures

std::optional<assets::Tex> Paint::picture(std::string_view name) { return loader_.load(interface_ / name, false); }

Entity Paint::spawn_image(const assets::Tex& tex, Box rect, std::int32_t depth, bool tiled, std::optional<Rect> source,
                          bool flip_x) {
    eui::ImageNode image;
    image.image = tex.image;
    image.flip_x = flip_x;
    if (source) {
        // Corners given in swapped order are put right here, so they do not mirror the picture;
        // flip_x is the way to do that. With no source, image.rect stays unset.
        Rect s = source->normalised();
        // From stored to delivered pixels: a source of (0, 0) to (49, 16) becomes (0, 0) to (147,
        // 48).
        image.rect = eui::Rect{{s.x0 * DELIVERED, s.y0 * DELIVERED}, {s.x1 * DELIVERED, s.y1 * DELIVERED}};
    }
    // hud::layout adjusts the tile stretch so one tile covers the stored size.
    image.image_mode = tiled ? eui::NodeImageMode::tiled(true, true, 1.0f) : eui::NodeImageMode::stretch();
    return spawn_with(virt_of(rect.rect()), depth, std::move(image));
}

std::optional<Entity> Paint::img(std::string_view name, Box rect, std::int32_t depth) {
    std::optional<assets::Tex> tex = picture(name);
    if (!tex) return std::nullopt;
    const Rect r = rect.rect();
    // The half pixel of slack keeps a rectangle with a fractional size from tiling by accident:
    // over a picture 20 wide, 20.5 still takes the single-image path and 20.6 tiles.
    const bool tiled = r.width() > float(tex->width) + 0.5f || r.height() > float(tex->height) + 0.5f;
    if (tiled) return spawn_image(*tex, rect, depth, true, std::nullopt);
    return spawn_image(*tex, rect, depth, false, Rect{0, 0, r.width(), r.height()});
}

std::optional<Entity> Paint::crop(std::string_view name, Box rect, Rect source, std::int32_t depth) {
    std::optional<assets::Tex> tex = picture(name);
    if (!tex) return std::nullopt;
    return spawn_image(*tex, rect, depth, false, source);
}

std::optional<Entity> Paint::stretch(std::string_view name, Box rect, std::int32_t depth) {
    std::optional<assets::Tex> tex = picture(name);
    if (!tex) return std::nullopt;
    return spawn_image(*tex, rect, depth, false, std::nullopt);
}

std::optional<Entity> Paint::picture_button(std::string_view name, Box rect, std::int32_t depth) {
    const Rect r = rect.rect();
    // The source cell takes its size from the rectangle, so `rect` must have the stored size of
    // one button row. A larger rectangle would reach into the next row instead of enlarging the
    // button.
    std::optional<Entity> e = crop(name, rect, Rect{0, 0, r.width(), r.height()}, depth);
    if (e) entity(*e).insert(eui::Button{}).insert(Frames{r.width(), r.height()});
    return e;
}

// [SECTION] Rectangles and text

Entity Paint::quad(Box rect, Color colour, std::int32_t depth) {
    return spawn_with(virt_of(rect.rect()), depth, eui::BackgroundColor{colour});
}

Entity Paint::line(std::string_view s, Line at, Color colour, Align align, std::int32_t depth,
                   engine::asset::Handle<engine::asset::Font> face) {
    // The height is fixed at TEXT_HEIGHT whatever the text, and at.w serves as the box in which
    // `align` places it. Normalising keeps the corners in order if at.w is negative.
    return spawn_with(virt_of(Rect{at.x, at.y, at.x + at.w, at.y + TEXT_HEIGHT}.normalised()), depth,
                      eui::Text{std::string(s)}, eui::TextFont{face, FONT_SIZE, {}}, eui::TextColor{colour},
                      eui::TextLayout{justify(align), eui::LineBreak::WordBoundary});
}

Entity Paint::text(std::string_view s, Line at, Color colour, Align align, std::int32_t depth) {
    return line(s, at, colour, align, depth, {});  // the default font is the regular UI font
}

Entity Paint::bold(std::string_view s, Line at, Color colour, Align align, std::int32_t depth) {
    return line(s, at, colour, align, depth, font);
}

Entity Paint::fitted(std::string_view s, Line at, Color colour, Align align, std::int32_t depth) {
    // The text is measured first, and the scale is the available width over the measured one: 120
    // in a line of 60 gives 0.5. Text that fits keeps 1 and is never enlarged.
    const float w = text_width(s, false);
    return spawn_with(virt_of(Rect{at.x, at.y, at.x + at.w, at.y + TEXT_HEIGHT}.normalised()), depth,
                      eui::Text{std::string(s)}, eui::TextFont{{}, FONT_SIZE, {}}, eui::TextColor{colour},
                      eui::TextLayout{justify(align), eui::LineBreak::NoWrap}, hud::FontScale{w > at.w ? at.w / w : 1.0f});
}

// [SECTION] Ready-made pieces

std::optional<Entity> Paint::text_button(std::string_view label, Line at, std::int32_t depth) {
    // The limits belong to the narrower skin: 64 still takes the small one and 128 the middle one.
    // A button 100 wide therefore squeezes the 108 pixel skin slightly instead of stretching the
    // small one.
    const char* skin = "newui_btn_empty_small.OZT";
    float source_w = 64;
    if (at.w > 128) {
        skin = "newui_btn_empty_big.OZT";
        source_w = 180;
    } else if (at.w > 64) {
        skin = "newui_btn_empty.OZT";
        source_w = 108;
    }
    std::optional<Entity> button = crop(skin, {at.x, at.y, at.w, BUTTON_HEIGHT}, Rect{0, 0, source_w, BUTTON_HEIGHT}, depth);
    if (!button) return std::nullopt;
    EntityCommands b = entity(*button);
    // Frames takes the skin's stored row size, not the drawn width, because it describes steps
    // within the texture.
    b.insert(eui::Button{}).insert(Frames{source_w, BUTTON_HEIGHT});
    eui::Node label_node;
    label_node.width = eui::Val::percent(100);
    label_node.align_self = eui::AlignSelf::Center;  // centred across the button's height
    // The label is a child without a Part of its own, so it is removed together with the button.
    b.with_child(label_node, eui::Text{std::string(label)}, regular_font(), eui::TextColor{WHITE},
                 eui::TextLayout{eui::Justify::Center, eui::LineBreak::WordBoundary});
    return button;
}

void Paint::frame_on(Box rect, std::string_view title,
                     std::optional<engine::asset::Handle<engine::render::Image>> background) {
    const float x = rect.x, y = rect.y, w = rect.w, h = rect.h;
    if (!background) {
        img("newui_msgbox_back.OZJ", rect, 4);
    } else {
        eui::ImageNode image;
        image.image = *background;
        image.image_mode = eui::NodeImageMode::tiled(true, true, 1.0f);
        spawn_with(virt_of(rect.rect()), 4, std::move(image));
    }
    // The 190 wide artwork is split into two halves of at most 95 and a filler. A width of 230
    // gives halves of 95 and a middle of 40; a width of 100 gives halves of 50 and no middle.
    const float half = std::min(w / 2, 95.0f), middle = std::max(w - 2 * half, 0.0f);
    // Narrow or short frames leave out the pieces that would get no size.
    auto piece = [&](std::string_view name, Box to, Rect from) {
        // Sizes can go negative: at w = 60, half is 30, so the piece left of the corner would be
        // -10 wide with its source running from 160 back to 150.
        if (to.w > 0 && to.h > 0 && from.x1 > from.x0 && from.y1 > from.y0) crop(name, to, from, 5);
    };
    constexpr std::string_view TOP = "newui_item_back01.OZT";
    piece(TOP, {x, y, half, 64}, {0, 0, half, 64});
    // The filler stretches the two pixel columns around the cut, 94 to 96 at full size, so it
    // continues the pattern on both sides.
    if (middle > 0) piece(TOP, {x + half, y, middle, 64}, {half - 1, 0, half + 1, 64});
    // Stops 40 short of the right edge, leaving that space to the mirrored corner and the 24 high
    // piece below it. At w = 230 it covers x + 135 to x + 190 from source columns 95 to 150.
    piece(TOP, {x + w - half, y, half - 40, 64}, {190 - half, 0, 150, 64});
    piece(TOP, {x + w - 40, y + 40, 40, 24}, {150, 40, 190, 64});
    if (auto top = picture(TOP))  // the upper right corner is the left one, mirrored
        spawn_image(*top, {x + w - 40, y, 40, 40}, 5, false, Rect{0, 0, 40, 40}, true);
    // 109 is the top strip's 64 plus the bottom strip's 45. A frame 429 high gets sides of 320; at
    // 109 or less the strips leave no gap to fill.
    if (h - 109 > 0) {
        stretch("newui_item_back02-L.OZT", {x, y + 64, 21, h - 109}, 5);
        stretch("newui_item_back02-R.OZT", {x + w - 21, y + 64, 21, h - 109}, 5);
    }
    constexpr std::string_view BOTTOM = "newui_item_back03.OZT";
    piece(BOTTOM, {x, y + h - 45, half, 45}, {0, 0, half, 45});
    if (middle > 0) piece(BOTTOM, {x + half, y + h - 45, middle, 45}, {half - 1, 0, half + 1, 45});
    piece(BOTTOM, {x + w - half, y + h - 45, half, 45}, {190 - half, 0, 190, 45});
    bold(title, {x, y + 12, w}, WHITE, CENTRE, 6);
}

std::optional<Entity> Paint::scrollbar(Track at, float fraction, std::int32_t depth) {
    const float x = at.x, y = at.y, h = at.h;
    img("newui_scrollbar_up.OZT", {x, y, 7, 3}, depth);
    img("newui_scrollbar_m.OZT", {x, y + 3, 7, h - 6}, depth);
    img("newui_scrollbar_down.OZT", {x, y + h - 3, 7, 3}, depth);
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    // The thumb is 30 high, so it travels h - 30: with h = 130, a fraction of 0.5 puts it 50 below
    // the top and 1 makes it end level with the bar. Starting at x - 4 centres its 15 pixels on
    // the 7 wide bar.
    return img("newui_scroll_on.OZT", {x - 4, y + f * (h - 30), 15, 30}, depth + 1);
}

void Paint::scrollbar_grip(std::string_view grip_id, Track at, float value, std::int32_t depth) {
    scrollbar(at, value, depth);
    // The hit area is as wide as the thumb, from x - 4 to x + 11, not just the 7 pixel bar, and
    // covers the whole height. It is spawned one depth above the thumb so that it lies over it.
    const Rect hit = Rect{at.x - 4, at.y, at.x + 11, at.y + at.h}.normalised();
    spawn_with(virt_of(hit), depth + 2, eui::Button{}, ScrollGrip{grip_id, hit, value});
}

Entity Paint::field(std::string_view field_id, Box rect, std::uint64_t most, bool masked, std::int32_t depth) {
    const bool tall = rect.h > ONE_LINE;
    const Rect r = rect.rect();
    eui::Node node = eui::Node::absolute();
    // A one-line field does not wrap its text, so anything longer than the box has to be cut off
    // at its edge. A tall field breaks lines at words instead.
    if (!tall) node.overflow = eui::Overflow::clip();
    // Spawned directly instead of through spawn_with, so the base depth is added here and the
    // window markers follow in mark below.
    EntityCommands f = commands_.spawn(std::move(node), eui::Button{}, virt_of(r), eui::GlobalZIndex{z + depth},
                                       FieldBox{id, field_id, static_cast<std::size_t>(most), r.width(), masked, tall},
                                       phone::Entry{}, caret::Full{});
    f.with_child(eui::Node{}, eui::Text{}, regular_font(), eui::TextColor{WHITE},
                 eui::TextLayout{eui::Justify::Left, tall ? eui::LineBreak::WordBoundary : eui::LineBreak::NoWrap});
    if (!tall) {
        eui::Node bar = eui::Node::absolute();
        bar.top = eui::Val::percent(0);
        bar.height = eui::Val::percent(100);
        // The bar starts out hidden. It exists in one-line fields only, is positioned absolutely
        // so that it takes no room from the text, and spans the field's full height.
        bar.display = eui::Display::None;
        f.with_child(bar, eui::BackgroundColor{WHITE}, caret::Bar{});
    }
    // Makes the field removable by the next painter of this window. The text and bar children need
    // no marker, since they go with their parent.
    mark(f);
    return f.id();
}

}  // namespace ui
