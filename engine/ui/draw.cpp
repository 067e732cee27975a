// Drawing UI nodes through the renderer: a view hook that, for each camera, turns its visible
// nodes (in stacking order) into batches of triangles - backgrounds, borders with radius,
// pictures (stretched, sliced, tiled, flipped, cut), glyphs with shadows, outlines - and UI
// material quads, then draws them blended over the camera's target with an orthographic view
// in logical pixels. Clipping is per fragment against each vertex's clip rectangle.
//
// Index
//   [SECTION] Shaders
//   [SECTION] Geometry
//   [SECTION] Node pieces
//   [SECTION] The hook
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <numbers>
#include <span>
#include <string_view>
#include <unordered_map>

#include "engine/asset/assets.hpp"
#include "engine/base/num.hpp"
#include "engine/base/room.hpp"
#include "engine/render/components.hpp"
#include "engine/render/gpu.hpp"
#include "engine/ui/internal.hpp"
#include "engine/ui/plugin.hpp"

namespace engine::ui {

using ecs::Entity;

namespace internal {
void draw_ui(ecs::World& w, render::Gpu& gpu, Entity camera, const render::ViewDesc& view);
}

namespace {

// ============================================================================================
// [SECTION] Shaders
// ============================================================================================

// Clip rectangle: a_normal.xyz and a_uv1.x (x0, y0, x1, y1) in logical pixels.
constexpr const char* UI_VERTEX = R"(#version 330 core
in vec3 a_position;
in vec3 a_normal;
in vec2 a_uv0;
in vec2 a_uv1;
in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_proj;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_pos;
out vec4 v_clip;
void main() {
    v_uv = a_uv0;
    v_color = a_color;
    v_pos = a_position.xy;
    v_clip = vec4(a_normal, a_uv1.x);
    gl_Position = u_proj * u_view * u_model * vec4(a_position.xy, 0.0, 1.0);
}
)";

constexpr const char* UI_FRAGMENT_VERSION = "#version 330 core\n";
constexpr const char* UI_FRAGMENT_HEAD = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_pos;
in vec4 v_clip;
out vec4 o_color;
)";

constexpr const char* UI_CLIP = R"(
bool ui_clipped() {
    return v_pos.x < v_clip.x || v_pos.y < v_clip.y || v_pos.x >= v_clip.z || v_pos.y >= v_clip.w;
}
)";

// The plain program, as a UI material: the batch's picture times the vertex colour.
constexpr const char* UI_PLAIN = R"(
uniform sampler2D u_tex;
vec4 ui_fragment(vec2 uv, vec4 color) { return texture(u_tex, uv) * color; }
)";

constexpr const char* UI_MATERIAL_MAIN = R"(
void main() {
    if (ui_clipped()) discard;
    o_color = ui_fragment(v_uv, v_color);
}
)";

// For batches of unclipped nodes only: a software rasteriser pays for a discard's test and
// mask on every pixel, even where it never discards.
constexpr const char* UI_MATERIAL_MAIN_UNCLIPPED = R"(
void main() { o_color = ui_fragment(v_uv, v_color); }
)";

// ============================================================================================
// [SECTION] Geometry
// ============================================================================================

constexpr float FAR = 1e30f;
constexpr int ARC_SEGMENTS = 8;
// A rounded rectangle's outline: every corner's arc, ends included. Fixed, so the painters
// draw round corners every frame without a heap list.
constexpr size_t OUTLINE_POINTS = 4 * (ARC_SEGMENTS + 1);
using RoundRect = std::array<glm::vec2, OUTLINE_POINTS>;
constexpr uint32_t MAX_TILES = 4096;

struct Vertex {
    glm::vec2 pos;
    glm::vec2 uv;
    glm::vec4 color;
};

// Triangles sharing one texture or one material, in drawing order: a stretch of the frame's
// shared vertex and index lists (its indices count from its first vertex).
struct Batch {
    std::optional<asset::Handle<render::Image>> texture;  // none: white
    std::optional<asset::Handle<UiMaterial>> material;
    uint32_t first_vertex = 0, vertices = 0, first_index = 0, indices = 0;
    bool clipped = false;  // a node of the batch has a clip rectangle
};

// The frame's batches, `used` of the list, and their triangles one batch after another in
// lists kept from frame to frame: their room follows what the whole frame draws (lists of
// each batch grew whenever a new node moved more into a batch than it had held).
struct Batches {
    std::vector<Batch> list;
    size_t used = 0;
    render::Mesh all;
    std::vector<glm::vec4> colours;  // a text node's span colours, kept for its room
};

class Painter {
public:
    explicit Painter(Batches& out) : out_(out) {
        out_.used = 0;
        render::Mesh& m = out_.all;
        m.positions.clear();
        m.normals.clear();
        m.uv0.clear();
        m.uv1.clear();
        m.colors.clear();
        if (m.indices) m.indices->clear();
        else m.indices.emplace();
    }

    std::vector<glm::vec4>& colours() { return out_.colours; }

    void begin_node(const ComputedNode& cn) {
        transform_ = cn.transform;
        identity_ = transform_ == glm::mat3(1.0f);
        clip_ = cn.clip ? glm::vec4(cn.clip->min, cn.clip->max) : glm::vec4(-FAR, -FAR, FAR, FAR);
        clipped_ = cn.clip.has_value();
    }

    Batch& batch(std::optional<asset::Handle<render::Image>> tex, std::optional<asset::Handle<UiMaterial>> mat = {}) {
        if (out_.used > 0) {
            Batch& last = out_.list[out_.used - 1];
            if (last.texture == tex && last.material == mat && !mat) return last;
        }
        if (out_.used == out_.list.size()) out_.list.emplace_back();
        Batch& b = out_.list[out_.used++];
        b.texture = tex;
        b.material = mat;
        b.first_vertex = uint32_t(out_.all.positions.size());
        b.first_index = uint32_t(out_.all.indices->size());
        b.vertices = b.indices = 0;
        b.clipped = false;
        return b;
    }

    // A convex polygon as a fan from its first point.
    void polygon(Batch& b, std::span<const Vertex> pts) {
        if (pts.size() < 3) return;
        uint32_t base = push(b, pts);
        std::vector<uint32_t>& ix = *out_.all.indices;
        for (uint32_t i = 1; i + 1 < pts.size(); ++i) ix.insert(ix.end(), {base, base + i, base + i + 1});
        b.indices = uint32_t(ix.size()) - b.first_index;
    }

    void quad(Batch& b, Rect r, glm::vec4 uv, glm::vec4 color) {
        if (!(r.max.x > r.min.x) || !(r.max.y > r.min.y)) return;
        const Vertex v[4] = {{r.min, {uv.x, uv.y}, color},
                             {{r.max.x, r.min.y}, {uv.z, uv.y}, color},
                             {r.max, {uv.z, uv.w}, color},
                             {{r.min.x, r.max.y}, {uv.x, uv.w}, color}};
        polygon(b, v);
    }

    // A band between two polygons of the same point count (outer and inner outline of a ring).
    void ring(Batch& b, std::span<const glm::vec2> outer, std::span<const glm::vec2> inner, glm::vec4 color) {
        if (outer.size() != inner.size() || outer.size() < 3 || outer.size() > OUTLINE_POINTS) return;
        std::array<Vertex, 2 * OUTLINE_POINTS> v;
        for (size_t i = 0; i < outer.size(); ++i) v[i] = {outer[i], {0, 0}, color};
        for (size_t i = 0; i < inner.size(); ++i) v[outer.size() + i] = {inner[i], {0, 0}, color};
        uint32_t base = push(b, std::span<const Vertex>(v.data(), 2 * outer.size()));
        uint32_t n = uint32_t(outer.size());
        std::vector<uint32_t>& ix = *out_.all.indices;
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t j = (i + 1) % n;
            ix.insert(ix.end(), {base + i, base + j, base + n + j, base + i, base + n + j, base + n + i});
        }
        b.indices = uint32_t(ix.size()) - b.first_index;
    }

private:
    // The batch's own index of the first point; a batch is always the last one filled.
    uint32_t push(Batch& b, std::span<const Vertex> pts) {
        render::Mesh& m = out_.all;
        uint32_t base = b.vertices;
        b.vertices += uint32_t(pts.size());
        b.clipped = b.clipped || clipped_;
        for (const Vertex& v : pts) {
            glm::vec2 p = identity_ ? v.pos : glm::vec2(transform_ * glm::vec3(v.pos, 1));
            m.positions.emplace_back(p, 0.0f);
            m.uv0.push_back(v.uv);
            m.colors.push_back(v.color);
            m.normals.emplace_back(clip_.x, clip_.y, clip_.z);
            m.uv1.emplace_back(clip_.w, 0.0f);
        }
        return base;
    }

    Batches& out_;
    glm::mat3 transform_{1.0f};
    bool identity_ = true;
    glm::vec4 clip_{-FAR, -FAR, FAR, FAR};
    bool clipped_ = false;
};

// Outline of a rectangle with corner radii (top left, top right, bottom right, bottom left),
// clockwise from the top left arc; every corner gets the same number of points.
RoundRect rounded(Rect r, std::array<float, 4> rad) {
    RoundRect pts{};
    size_t at = 0;
    const glm::vec2 centres[4] = {{r.min.x + rad[0], r.min.y + rad[0]},
                                  {r.max.x - rad[1], r.min.y + rad[1]},
                                  {r.max.x - rad[2], r.max.y - rad[2]},
                                  {r.min.x + rad[3], r.max.y - rad[3]}};
    const float pi = std::numbers::pi_v<float>;
    for (int c = 0; c < 4; ++c) {
        float start = pi + float(c) * pi / 2;  // screen y grows down: this walks clockwise on screen
        for (int s = 0; s <= ARC_SEGMENTS; ++s) {
            float a = start + float(s) / ARC_SEGMENTS * pi / 2;
            pts[at++] = centres[c] + glm::vec2(std::cos(a), std::sin(a)) * rad[size_t(c)];
        }
    }
    return pts;
}

bool any_round(const std::array<float, 4>& r) { return r[0] > 0 || r[1] > 0 || r[2] > 0 || r[3] > 0; }

glm::vec4 lin(const render::Color& c) { return c.to_linear(); }

// ============================================================================================
// [SECTION] Node pieces
// ============================================================================================

void background(Painter& p, const ComputedNode& cn, const BackgroundColor& bg) {
    glm::vec4 c = lin(bg.color);
    if (c.a <= 0) return;
    Batch& b = p.batch(std::nullopt);
    if (!any_round(cn.radius)) {
        p.quad(b, cn.rect(), {0, 0, 1, 1}, c);
        return;
    }
    const RoundRect pts = rounded(cn.rect(), cn.radius);
    std::array<Vertex, OUTLINE_POINTS> v;
    for (size_t i = 0; i < pts.size(); ++i) v[i] = {pts[i], {0, 0}, c};
    p.polygon(b, v);
}

void border(Painter& p, const ComputedNode& cn, const BorderColor& bc) {
    const Sides& w = cn.border;
    if (w.left <= 0 && w.right <= 0 && w.top <= 0 && w.bottom <= 0) return;
    Rect r = cn.rect();
    Batch& b = p.batch(std::nullopt);
    if (!any_round(cn.radius)) {
        p.quad(b, {r.min, {r.max.x, r.min.y + w.top}}, {0, 0, 1, 1}, lin(bc.top));
        p.quad(b, {{r.min.x, r.max.y - w.bottom}, r.max}, {0, 0, 1, 1}, lin(bc.bottom));
        p.quad(b, {{r.min.x, r.min.y + w.top}, {r.min.x + w.left, r.max.y - w.bottom}}, {0, 0, 1, 1}, lin(bc.left));
        p.quad(b, {{r.max.x - w.right, r.min.y + w.top}, {r.max.x, r.max.y - w.bottom}}, {0, 0, 1, 1}, lin(bc.right));
        return;
    }
    // Round corners: a ring; each corner's arc is split between its two sides' colours.
    Rect in{r.min + glm::vec2(w.left, w.top), r.max - glm::vec2(w.right, w.bottom)};
    std::array<float, 4> ir = {std::max(0.0f, cn.radius[0] - std::max(w.left, w.top)),
                               std::max(0.0f, cn.radius[1] - std::max(w.right, w.top)),
                               std::max(0.0f, cn.radius[2] - std::max(w.right, w.bottom)),
                               std::max(0.0f, cn.radius[3] - std::max(w.left, w.bottom))};
    const RoundRect outer = rounded(r, cn.radius), inner = rounded(in, ir);
    if (bc.top == bc.right && bc.top == bc.bottom && bc.top == bc.left) {
        p.ring(b, outer, inner, lin(bc.top));
        return;
    }
    const glm::vec4 side[4] = {lin(bc.top), lin(bc.right), lin(bc.bottom), lin(bc.left)};
    constexpr size_t PER_CORNER = ARC_SEGMENTS + 1;
    const size_t n = outer.size();
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n, corner = i / PER_CORNER, s = i % PER_CORNER;
        size_t which = s == ARC_SEGMENTS ? corner : s < ARC_SEGMENTS / 2 ? (corner + 3) % 4 : corner;
        if (side[which].a <= 0) continue;
        const Vertex v[4] = {{outer[i], {0, 0}, side[which]},
                             {outer[j], {0, 0}, side[which]},
                             {inner[j], {0, 0}, side[which]},
                             {inner[i], {0, 0}, side[which]}};
        p.polygon(b, v);
    }
}

void outline(Painter& p, const ComputedNode& cn, const Outline& o) {
    if (cn.outline_width <= 0) return;
    glm::vec4 c = lin(o.color);
    if (c.a <= 0) return;
    float off = cn.outline_offset, ow = cn.outline_width;
    Rect inner{cn.position - glm::vec2(off), cn.position + cn.size + glm::vec2(off)};
    Rect outer{inner.min - glm::vec2(ow), inner.max + glm::vec2(ow)};
    std::array<float, 4> ir = cn.radius, orad = cn.radius;
    for (size_t k = 0; k < 4; ++k) {
        if (ir[k] > 0) ir[k] += off;
        if (orad[k] > 0) orad[k] += off + ow;
    }
    p.ring(p.batch(std::nullopt), rounded(outer, orad), rounded(inner, ir), c);
}

// Where a picture's parts come from: the source rectangle and the texture's size in texels,
// and the flips.
struct ImageSource {
    Rect src;
    glm::vec2 tex;
    bool flip_x = false, flip_y = false;

    // uv of a part of the source rectangle given as fractions (0..1) of it, flips applied.
    glm::vec4 uv(glm::vec2 f0, glm::vec2 f1) const {
        if (flip_x) {
            f0.x = 1 - f0.x;
            f1.x = 1 - f1.x;
        }
        if (flip_y) {
            f0.y = 1 - f0.y;
            f1.y = 1 - f1.y;
        }
        glm::vec2 a = (src.min + f0 * src.size()) / tex, b = (src.min + f1 * src.size()) / tex;
        return glm::vec4(a, b);
    }
};

ImageSource image_source(const ImageNode& img, const render::Image& im) {
    const glm::vec2 tex{float(im.width), float(im.height)};
    Rect src = img.rect ? Rect{glm::min(img.rect->min, img.rect->max), glm::max(img.rect->min, img.rect->max)}
                        : Rect{{0, 0}, tex};
    return {src, tex, img.flip_x, img.flip_y};
}

void tiled_image(Painter& p, Batch& b, const ComputedNode& cn, const NodeImageMode& mode, const ImageSource& is,
                 glm::vec4 tint) {
    const Rect box = cn.content_rect();
    float s = mode.stretch_value / std::max(cn.scale_factor, 1e-6f);
    glm::vec2 tile = is.src.size() * s;
    if (!mode.tile_x || !(tile.x > 0)) tile.x = box.size().x;
    if (!mode.tile_y || !(tile.y > 0)) tile.y = box.size().y;
    if (!(tile.x > 0) || !(tile.y > 0)) return;
    glm::vec2 count = glm::ceil(box.size() / tile);
    if (!(count.x * count.y <= float(MAX_TILES))) {
        tile = box.size() / std::sqrt(float(MAX_TILES));
        count = glm::ceil(box.size() / tile);
    }
    // Whole-number steps: adding a float step far from the origin can stop advancing.
    const auto steps = [](float c) { return std::clamp(num::saturate<int>(c), 0, int(MAX_TILES)); };
    const int nx = steps(count.x), ny = steps(count.y);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            glm::vec2 at = box.min + glm::vec2(float(i), float(j)) * tile;
            if (at.x >= box.max.x - 1e-3f || at.y >= box.max.y - 1e-3f) continue;
            glm::vec2 end = glm::min(at + tile, box.max);
            glm::vec2 frac = (end - at) / tile;
            p.quad(b, {at, end}, is.uv({0, 0}, frac), tint);
        }
}

// Screen widths of the slices (left, right, top, bottom), shrunk together when the box is too
// small for them.
std::array<float, 4> slice_widths(const TextureSlicer& slicer, glm::vec2 size) {
    const Sides& tb = slicer.border;
    const float k = slicer.max_corner_scale;
    float sl = tb.left * k, sr = tb.right * k, st = tb.top * k, sb = tb.bottom * k;
    if (sl + sr > size.x && sl + sr > 0) {
        float f = size.x / (sl + sr);
        sl *= f;
        sr *= f;
    }
    if (st + sb > size.y && st + sb > 0) {
        float f = size.y / (st + sb);
        st *= f;
        sb *= f;
    }
    return {sl, sr, st, sb};
}

void sliced_image(Painter& p, Batch& b, Rect box, const TextureSlicer& slicer, const ImageSource& is, glm::vec4 tint) {
    const Sides& tb = slicer.border;
    const glm::vec2 ss = is.src.size();
    if (!(ss.x > 0) || !(ss.y > 0)) return;
    const auto [sl, sr, st, sb] = slice_widths(slicer, box.size());
    const float xs[4] = {box.min.x, box.min.x + sl, box.max.x - sr, box.max.x};
    const float ys[4] = {box.min.y, box.min.y + st, box.max.y - sb, box.max.y};
    const float us[4] = {0, tb.left / ss.x, 1 - tb.right / ss.x, 1};
    const float vs[4] = {0, tb.top / ss.y, 1 - tb.bottom / ss.y, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            p.quad(b, {{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}}, is.uv({us[i], vs[j]}, {us[i + 1], vs[j + 1]}), tint);
}

void image(Painter& p, const ComputedNode& cn, const ImageNode& img, const asset::Assets<render::Image>* images) {
    const render::Image* im = images ? images->try_get(img.image) : nullptr;
    if (!im || im->width == 0 || im->height == 0) return;
    glm::vec4 tint = lin(img.color);
    if (tint.a <= 0) return;
    const ImageSource is = image_source(img, *im);
    Batch& b = p.batch(img.image);
    switch (img.image_mode.kind) {
        case NodeImageMode::Kind::Auto:
        case NodeImageMode::Kind::Stretch: p.quad(b, cn.content_rect(), is.uv({0, 0}, {1, 1}), tint); break;
        case NodeImageMode::Kind::Tiled: tiled_image(p, b, cn, img.image_mode, is, tint); break;
        case NodeImageMode::Kind::Sliced: sliced_image(p, b, cn.content_rect(), img.image_mode.slicer, is, tint); break;
    }
}

void span_colours(ecs::World& w, Entity e, std::vector<glm::vec4>& out, glm::vec4 inherited) {
    for (Entity c : w.children(e)) {
        if (!w.has<TextSpan>(c)) continue;
        const TextColor* tc = w.try_get<TextColor>(c);
        glm::vec4 col = tc ? lin(tc->color) : inherited;
        out.push_back(col);
        span_colours(w, c, out, col);
    }
}

void text(Painter& p, ecs::World& w, Entity e, const ComputedNode& cn, const TextLayoutInfo& info) {
    if (info.glyphs.empty()) return;
    std::vector<glm::vec4>& colours = p.colours();
    colours.clear();
    const TextColor* tc = w.try_get<TextColor>(e);
    colours.push_back(tc ? lin(tc->color) : glm::vec4(1));
    span_colours(w, e, colours, colours[0]);
    glm::vec2 at = cn.content_rect().min;
    auto glyphs = [&](glm::vec2 offset, const glm::vec4* fixed) {
        for (const PositionedGlyph& g : info.glyphs) {
            if (g.size.x <= 0) continue;
            glm::vec4 c = fixed ? *fixed : colours[std::min<size_t>(g.span, colours.size() - 1)];
            if (c.a <= 0) continue;
            Batch& b = p.batch(g.atlas);
            p.quad(b, Rect::from_size(at + offset + g.position, g.size), g.uv, c);
        }
    };
    if (const TextShadow* sh = w.try_get<TextShadow>(e)) {
        glm::vec4 c = lin(sh->color);
        glyphs(sh->offset, &c);
    }
    glyphs({0, 0}, nullptr);
}

// ============================================================================================
// [SECTION] The hook
// ============================================================================================

constexpr uint64_t MESH_ID_BASE = 0xFFFF'0000'0000'0000ull;  // far from asset handle ids

// A UI material as the renderer draws it: built when the UI material asset changes.
// A UI program in its two forms: with the clip test, and without it for batches of
// unclipped nodes.
struct Forms {
    render::CustomMaterial clipped, unclipped;
    const render::CustomMaterial& of(bool with_clip) const { return with_clip ? clipped : unclipped; }
};

struct BuiltMaterial {
    asset::Handle<UiMaterial> handle;
    uint64_t version = 0;
    Forms forms;
};

// Resource: what drawing keeps across frames. Batch meshes, so unchanged ones are not uploaded
// again; the renderer's materials, their shader sources built once (not per batch and frame);
// each slot's material ref, so the renderer works out its program once per slot and material;
// and the working lists, for their storage.
// A node to draw, with its place in the stacking order.
struct Item {
    uint32_t stack;
    Entity e;
    const ComputedNode* cn;
};

// What a slot's material ref was made for: the plain program or a UI material at a version
// (versions are unique within the store), each in its clipped or unclipped form.
struct MaterialKey {
    uint64_t version = 0;  // 0: the plain program
    bool clipped = true;
    friend constexpr bool operator==(const MaterialKey&, const MaterialKey&) = default;
};

struct UiDrawState {
    struct Slot {
        uint64_t id = 0;
        uint64_t version = 0;
        render::Mesh mesh;
        MaterialKey material;  // what `ref` was made for
        render::MaterialRef ref;
    };
    std::unordered_map<uint64_t, std::deque<Slot>> by_camera;  // deque: draw calls point into it
    uint64_t next_id = MESH_ID_BASE;
    Forms plain;
    std::unordered_map<uint64_t, BuiltMaterial> materials;  // by UI material id
    Batches batches;
    std::vector<render::DrawCall> calls;
    // Lists of every frame, kept for their room.
    std::vector<internal::UiCamera> cams;
    std::vector<Item> items;
};

render::CustomMaterial ui_material(std::string fragment) {
    render::CustomMaterial m;
    m.vertex = UI_VERTEX;
    m.fragment = std::move(fragment);
    m.alpha_mode = render::AlphaMode::Blend;
    m.depth_write = false;
    return m;
}

// A UI material's fragment program: a fragment that starts with its own "#version" line (for
// what GLSL 3.30 lacks) keeps it in the head's place.
std::string ui_fragment_program(std::string_view fragment, bool clipped) {
    std::string_view version = UI_FRAGMENT_VERSION;
    if (fragment.starts_with("#version")) {
        const size_t end = fragment.find('\n');
        version = fragment.substr(0, end == std::string_view::npos ? fragment.size() : end + 1);
        fragment.remove_prefix(version.size());
    }
    std::string out(version);
    if (!out.ends_with('\n')) out += '\n';
    return out.append(UI_FRAGMENT_HEAD).append(UI_CLIP).append(fragment).append(clipped ? UI_MATERIAL_MAIN : UI_MATERIAL_MAIN_UNCLIPPED);
}

// Both forms of a UI material's program, drawn blended over what is there.
Forms forms_of(std::string_view fragment) {
    return {ui_material(ui_fragment_program(fragment, true)), ui_material(ui_fragment_program(fragment, false))};
}

UiDrawState make_draw_state() {
    UiDrawState st;
    st.plain = forms_of(UI_PLAIN);
    for (render::CustomMaterial* m : {&st.plain.clipped, &st.plain.unclipped})
        m->textures.emplace_back("u_tex", asset::Handle<render::Image>{});  // the batch's own, per ref
    return st;
}


// The renderer's material for a UI material, rebuilt when the asset's version moved; each
// program is built on its first draw, so an unclipped form costs nothing until it is drawn.
const render::CustomMaterial& built(UiDrawState& st, asset::Handle<UiMaterial> h, const UiMaterial& um, uint64_t version,
                                    bool clipped) {
    BuiltMaterial& b = st.materials[h.id()];
    if (b.version != version || b.forms.clipped.fragment.empty()) {
        b.handle = h;
        b.version = version;
        b.forms = forms_of(um.fragment);
        for (render::CustomMaterial* m : {&b.forms.clipped, &b.forms.unclipped}) {
            m->uniforms = um.uniforms;
            m->textures = um.textures;
            m->blend = um.blend;
        }
    }
    return b.forms.of(clipped);
}

render::ImageRef image_ref(const asset::Assets<render::Image>* images, std::optional<asset::Handle<render::Image>> h) {
    const render::Image* im = h && images ? images->try_get(*h) : nullptr;
    return {h ? h->id() : 0, im ? images->version(*h) : 0, im};
}

// The slot's ref for this frame's material, kept (with what the renderer worked out in it)
// while the material stays the same.
void set_material(UiDrawState::Slot& slot, const render::CustomMaterial& m, MaterialKey key) {
    if (slot.material != key || !slot.ref.custom) slot.ref = render::MaterialRef{};
    slot.material = key;
    slot.ref.custom = &m;
    slot.ref.custom_textures.clear();
}

template <class T>
std::span<const T> part(const std::vector<T>& v, uint32_t first, uint32_t count) {
    return std::span<const T>(v).subspan(first, count);
}

template <class T>
bool same_list(const std::vector<T>& a, std::span<const T> b) {
    return std::ranges::equal(a, b);
}

// Whether the slot's mesh holds the batch's triangles as they are in the frame's lists.
bool same_mesh(const render::Mesh& a, const render::Mesh& all, const Batch& b) {
    const auto v = [&](const auto& list) { return part(list, b.first_vertex, b.vertices); };
    return same_list(a.positions, v(all.positions)) && same_list(a.uv0, v(all.uv0)) &&
           same_list(a.colors, v(all.colors)) && same_list(a.normals, v(all.normals)) && same_list(a.uv1, v(all.uv1)) && a.indices &&
           same_list(*a.indices, part(*all.indices, b.first_index, b.indices));
}

template <class T>
void copy_list(std::vector<T>& to, std::span<const T> from) {
    room::reserve(to, from.size());
    to.assign(from.begin(), from.end());
}

void copy_mesh(render::Mesh& to, const render::Mesh& all, const Batch& b) {
    const auto v = [&](const auto& list) { return part(list, b.first_vertex, b.vertices); };
    copy_list(to.positions, v(all.positions));
    copy_list(to.normals, v(all.normals));
    copy_list(to.uv0, v(all.uv0));
    copy_list(to.uv1, v(all.uv1));
    copy_list(to.colors, v(all.colors));
    if (!to.indices) to.indices.emplace();
    copy_list(*to.indices, part(*all.indices, b.first_index, b.indices));
}

// The camera's visible nodes, bottom of the stack first.
void visible_nodes(ecs::World& w, Entity camera, std::vector<Item>& items) {
    items.clear();
    for (auto [e, cn] : w.query<Entity, const ComputedNode>())
        if (cn.visible && cn.camera == camera) items.push_back({cn.stack_index, e, &cn});
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.stack < b.stack; });
}

// One node's pieces, bottom to top: material or background, border, picture, text, outline.
void paint_node(Painter& p, ecs::World& w, const Item& it, const asset::Assets<render::Image>* images,
                const asset::Assets<UiMaterial>* materials) {
    const ComputedNode& cn = *it.cn;
    p.begin_node(cn);
    if (const MaterialNode* mn = w.try_get<MaterialNode>(it.e); mn && materials && materials->try_get(mn->material)) {
        Batch& b = p.batch(std::nullopt, mn->material);
        p.quad(b, cn.rect(), {0, 0, 1, 1}, glm::vec4(1));
    } else if (const BackgroundColor* bg = w.try_get<BackgroundColor>(it.e)) {
        background(p, cn, *bg);
    }
    if (const BorderColor* bc = w.try_get<BorderColor>(it.e)) border(p, cn, *bc);
    if (const ImageNode* img = w.try_get<ImageNode>(it.e)) image(p, cn, *img, images);
    if (const TextLayoutInfo* info = w.try_get<TextLayoutInfo>(it.e)) text(p, w, it.e, cn, *info);
    if (const Outline* o = w.try_get<Outline>(it.e)) outline(p, cn, *o);
}

// The draw calls of this frame's batches: one slot per batch, its mesh re-uploaded only when
// its triangles changed.
void fill_calls(UiDrawState& st, std::deque<UiDrawState::Slot>& slots, const asset::Assets<render::Image>* images,
                const asset::Assets<UiMaterial>* materials) {
    st.calls.clear();
    size_t used = 0;
    for (size_t i = 0; i < st.batches.used; ++i) {
        const Batch& b = st.batches.list[i];
        if (b.vertices == 0) continue;
        if (used == slots.size()) slots.push_back({st.next_id++, 0, {}, {}, {}});
        auto& slot = slots[used++];
        if (slot.version == 0 || !same_mesh(slot.mesh, st.batches.all, b)) {
            copy_mesh(slot.mesh, st.batches.all, b);
            ++slot.version;
        }
        if (b.material) {
            const UiMaterial& um = materials->get(*b.material);
            const uint64_t version = materials->version(*b.material);
            set_material(slot, built(st, *b.material, um, version, b.clipped), {version, b.clipped});
            for (const auto& [name, h] : um.textures) slot.ref.custom_textures.push_back(image_ref(images, h));
        } else {
            set_material(slot, st.plain.of(b.clipped), {0, b.clipped});
            slot.ref.custom_textures.push_back(image_ref(images, b.texture));
        }
        render::DrawCall d;
        d.mesh = {slot.id, slot.version, &slot.mesh};
        d.material = &slot.ref;
        d.cull = false;
        st.calls.push_back(d);
    }
}

// The camera's view turned into the UI's: logical pixels with y down, drawn over what is there.
render::ViewDesc ui_view(const render::ViewDesc& view, glm::vec2 size) {
    render::ViewDesc v = view;
    v.view = glm::mat4(1.0f);
    v.projection = glm::ortho(0.0f, size.x, size.y, 0.0f, -1.0f, 1.0f);
    v.clear_color.reset();
    v.clear_depth = true;
    v.msaa_samples = 1;
    v.fog.reset();
    return v;
}

}  // namespace

namespace internal {

void draw_ui(ecs::World& w, render::Gpu& gpu, Entity camera, const render::ViewDesc& view) {
    if (!w.try_resource<UiDrawState>()) w.insert_resource(make_draw_state());
    UiDrawState& st = w.resource<UiDrawState>();
    fill_cameras(w, st.cams);
    const UiCamera* cam = try_camera(st.cams, camera);
    if (!cam || !(cam->size.x > 0) || !(cam->size.y > 0)) return;
    visible_nodes(w, camera, st.items);
    const std::vector<Item>& items = st.items;
    if (items.empty()) return;

    const auto* images = w.try_resource<asset::Assets<render::Image>>();
    const auto* materials = w.try_resource<asset::Assets<UiMaterial>>();
    Painter p(st.batches);
    for (const Item& it : items) paint_node(p, w, it, images, materials);
    fill_calls(st, st.by_camera[camera.bits()], images, materials);

    // Materials of UI material assets that are gone are dropped (no ref points at them now:
    // every slot in use was just given this frame's material).
    if (materials)
        std::erase_if(st.materials, [&](const auto& e) { return !materials->contains(e.second.handle); });

    const uint32_t drawn_before = gpu.stats().draws;
    gpu.draw_view(ui_view(view, cam->size), st.calls);
    if (gpu.stats().draws > drawn_before)
        if (auto status = w.try_resource_mut<UiPipelineStatus>()) status->set_if_neq(UiPipelineStatus{true});
}

}  // namespace internal

}  // namespace engine::ui
