// wiki::hover: the hint that follows the pointer while the look-up is armed: a box around the
// window element, or outlines on the ground around the tile, and a one-line text.
#include <fmt/format.h>

#include <array>

#include "combat/hovered.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"
#include "wiki/wiki.hpp"

namespace wiki {

using namespace engine::ecs;
using engine::render::Color;
using engine::render::Visibility;

namespace {

// Advance widths of printable ASCII (32-126) in Helvetica, per 1000 units of the em.
constexpr std::array<std::uint16_t, 95> HELVETICA{
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,   // ' ' .. '/'
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,   // '0' .. '?'
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // '@' .. 'O'
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,   // 'P' .. '_'
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,   // '`' .. 'o'
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,        // 'p' .. '~'
};
// 126 - 32 + 1 = 95 entries. text_width indexes with c - 32, so a missing or extra width would
// shift every character after it.
static_assert(HELVETICA.size() == 126 - 32 + 1);

constexpr Color rgb255(float r, float g, float b) { return Color::linear(r / 255, g / 255, b / 255, 1); }
const Color PAGE_GOLD = rgb255(255, 210, 100);
const Color NO_PAGE_GREY = rgb255(150, 150, 150);
const Color NOTHING_YELLOW = rgb255(255, 235, 0);

// Writes only when the value differs, so a hint that stands still does not mark its components as
// changed on each run.
template <class T>
void set_if_neq(Mut<T>& m, const T& v) {
    m.set_if_neq(v);
}

// The eight neighbours in drawing order, and whether each is a diagonal.
constexpr std::array<glm::ivec2, 8> NEIGHBOURS{{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}}};

Color with_alpha(Color c, float a) {
    c.a = a;
    return c;
}

// Map-frame points to world points: below the map's root when it has a transform.
glm::vec3 to_world(const world::Map& map, const std::optional<engine::render::GlobalTransform>& root, glm::vec3 p) {
    (void)map;
    // Without a root transform the point goes through the fixed map-to-engine conversion instead.
    return root ? root->transform_point(p) : world::to_engine(p);
}

}  // namespace

// The estimated width of the text at size 10: "AB" is 667 + 667 = 1334 units, so 13.34. No font is
// asked; the table stands in for the real layout.
float text_width(std::string_view text) {
    float units = 0;
    for (const unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;  // a character's continuation bytes count once
        // The byte is unsigned, so one above 127 can't become a negative index. Characters outside
        // the table count as 556: "é" is two bytes, the second is skipped, and the width is 5.56.
        units += c >= 32 && c <= 126 ? HELVETICA[c - 32] : 556;
    }
    return units * 10 / 1000;
}

void hover(SceneIn in, Res<Lookup> lookup, std::optional<Res<combat::Hovered>> hovered, BoxNodes boxes, TextNodes texts,
           Roots roots, std::optional<ResMut<engine::render::Lines>> lines, Local<std::optional<HintMemory>> memory) {
    std::optional<Scene> scene;
    // While the look-up is off no scene is built, so the target is empty and the branch below
    // hides both nodes.
    if (lookup->armed) scene = scene_of(in, hovered ? &**hovered : nullptr);
    const std::optional<Target> t = scene ? target(*scene) : std::nullopt;
    auto box = boxes.try_single();
    auto text = texts.try_single();
    // Forgetting the memory as well makes the next target count as new, even if it is the same
    // one, so its text and colour are written and logged again.
    if (!t) {
        if (box) set_if_neq(std::get<2>(*box), Visibility::Hidden);
        if (text) set_if_neq(std::get<3>(*text), Visibility::Hidden);
        *memory = std::nullopt;
        return;
    }
    if (!box || !text) return;
    auto& [box_virt, border, box_vis] = *box;
    auto& [text_virt, text_node, text_colour, text_vis] = *text;
    const Color c = t->has_page ? PAGE_GOLD : NO_PAGE_GREY;
    std::optional<glm::vec2> anchor;
    if (const auto* s = std::get_if<Spot::Screen>(&t->spot.at)) {
        set_if_neq(box_virt, s->rect);
        set_if_neq(border, engine::ui::BorderColor::all(c));
        set_if_neq(box_vis, Visibility::Inherited);
        // The text box is 12 high and starts 14 above the element, which leaves a gap of 2: for a
        // top of 100 it spans 86 to 98.
        anchor = glm::vec2{(s->rect.left + s->rect.right) / 2, s->rect.top - 14};
    } else {
        const glm::ivec2 tile = std::get<Spot::Tile>(t->spot.at).tile;
        // The frame belongs to window elements; a box left from the previous target must go when
        // the pointer moves to the ground.
        set_if_neq(box_vis, Visibility::Hidden);
        engine::log::debug("wiki: pointer on tile {} {}", tile.x, tile.y);
        const glm::ivec2 ground = tile - t->offset;
        // Yellow marks a tile with neither a thing nor a name. A named target without a page stays
        // grey.
        const Color outline = !t->thing && t->label.empty() ? NOTHING_YELLOW : c;
        const world::Map& map = *scene->map;
        std::optional<engine::render::GlobalTransform> root;
        if (const auto* r = roots.try_get(map.root)) root = *r;
        // Without the Lines resource just the outlines are left out; the text is still placed and
        // shown.
        const auto draw = [&](glm::ivec2 at, float inset, float alpha) {
            if (!lines) return;
            std::vector<glm::vec3> points = tile_outline_in(inset, at, map.terrain);
            for (glm::vec3& p : points) p = to_world(map, root, p);
            (*lines)->strip(std::move(points), with_alpha(outline, alpha), 3);
        };
        // The alpha rests on the order of NEIGHBOURS: indices 0 to 3 are diagonals at 0.2, indices
        // 4 to 7 share an edge with the tile and get 0.4. Reordering the table changes the
        // shading.
        for (std::size_t i = 0; i < NEIGHBOURS.size(); ++i) draw(ground + NEIGHBOURS[i], 0, i < 4 ? 0.2f : 0.4f);
        // Three outlines, each a little further in, make the chosen tile's border stand out from
        // its neighbours' single ones.
        for (const float inset : {0.0f, 0.07f, 0.14f}) draw(ground, inset, 1);
        const std::vector<glm::vec3> around = tile_outline_in(0, tile, map.terrain);
        glm::vec3 mean{0};
        // Reads 16 points without a check, so tile_outline_in must return at least that many.
        for (std::size_t i = 0; i < 16; ++i) mean += around[i];
        mean = mean / 16.0f + glm::vec3(0, 0, 40);
        const engine::window::Window& w = **in.window;
        const glm::vec2 size(w.width(), w.height());
        // The break at the end of the body means just the first camera is used. If the point has
        // no place in its view, anchor stays empty and the text is hidden below.
        for (auto [cam, proj] : in.cams) {
            if (const auto p = engine::render::world_to_viewport(proj.matrix(size), cam.matrix(), size, mean)) {
                const hud::Transform m = hud::scale(w, in.display ? **in.display : hud::Display{});
                // The floor of 0.01 keeps the division finite when the scale is zero.
                const float s = std::max(m.scale, 0.01f);
                // Undoes the HUD's shift and scale to get virtual units: a pixel x of 300 with
                // shift 100 and scale 2 gives 100.
                anchor = glm::vec2{(p->x - m.x) / s, (p->y - m.y) / s - 14};
            }
            break;
        }
    }
    // With a page and the name already on screen, neither branch sets the text: it stays empty and
    // the frame or outline alone marks the target.
    std::string shown;
    if (t->label.empty()) shown.clear();
    else if (!t->has_page) shown = i18n::fill(i18n::tr("wiki.name_no_wiki_page"), {{"name", t->label}});
    else if (!t->name_on_screen) shown = t->label;
    if (anchor) {
        // Adds 4 on each side of the text: "AB" at 13.34 gives a half width of 10.67 around the
        // anchor.
        const float half = (text_width(shown) + 8) / 2;
        set_if_neq(text_virt, hud::Virt{anchor->x - half, anchor->y, anchor->x + half, anchor->y + 12});
    }
    // The text alone can't tell targets apart, since it is empty for those whose name is on
    // screen. Comparing label and has_page too keeps the log and the colour right.
    if (!*memory || (*memory)->text != shown || (*memory)->label != t->label || (*memory)->has_page != t->has_page) {
        if (!t->label.empty()) engine::log::info("wiki: pointing at {}{}", t->label, t->has_page ? "" : " (no page)");
        text_node->text = shown;
        text_colour->color = c;  // written with the text, so an unchanged hint stays unmarked
        *memory = HintMemory{shown, t->label, t->has_page};
    }
    set_if_neq(text_vis, anchor && !shown.empty() ? Visibility::Inherited : Visibility::Hidden);
}

}  // namespace wiki
