// The layout system: gathers the node trees from the world, runs compute_layout per root in
// its camera's viewport, measures texts and pictures, and writes ComputedNode (position, size,
// clip, transform, stacking order) and TextLayoutInfo where they changed.
//
// Index
//   [SECTION] Cameras        ui_cameras, default_camera, try_camera
//   [SECTION] Change check   take_changes
//   [SECTION] Layout pass    layout_input, layout_roots, place_tree, stack_indices, write_results
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <span>

#include "engine/asset/assets.hpp"
#include "engine/base/room.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/internal.hpp"
#include "engine/ui/layout_scratch.hpp"
#include "engine/ui/plugin.hpp"
#include "engine/window/window.hpp"

namespace engine::ui {

using ecs::Entity;

// ============================================================================================
// [SECTION] Cameras
// ============================================================================================

namespace internal {

void fill_cameras(ecs::World& w, std::vector<UiCamera>& out) {
    out.clear();
    std::optional<std::pair<glm::uvec2, float>> win;
    for (auto [e, wnd] : w.query<Entity, const window::Window, ecs::With<window::PrimaryWindow>>())
        win = std::pair{wnd.resolution.physical_size(), wnd.scale_factor()};
    const auto* images = w.try_resource<asset::Assets<render::Image>>();
    const auto* stand_in = w.try_resource<WindowStandIn>();
    for (auto [e, cam, marked] : w.query<Entity, const render::Camera, ecs::Has<IsDefaultUiCamera>>()) {
        if (!cam.is_active) continue;
        glm::uvec2 size{0};
        float scale = 1;
        if (cam.target.image) {
            const render::Image* im = images ? images->try_get(*cam.target.image) : nullptr;
            if (!im) continue;
            size = {im->width, im->height};
            scale = cam.target.scale_factor > 0 ? cam.target.scale_factor : 1.0f;
        } else {
            if (!win) continue;
            size = win->first;
            scale = win->second > 0 ? win->second : 1.0f;
        }
        glm::uvec2 pos{0};
        if (cam.viewport) {
            pos = glm::min(cam.viewport->physical_position, size);
            size = glm::min(cam.viewport->physical_size, size - pos);
        }
        const bool window = !cam.target.image || (stand_in && *cam.target.image == stand_in->image);
        out.push_back({e, cam.order, window, glm::vec2(pos) / scale, glm::vec2(size) / scale, scale, marked});
    }
    // Stable by hand: std::stable_sort takes a buffer from the heap on every call.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j].order < out[j - 1].order; --j) std::swap(out[j], out[j - 1]);
}

std::vector<UiCamera> ui_cameras(ecs::World& w) {
    std::vector<UiCamera> out;
    fill_cameras(w, out);
    return out;
}

Entity default_camera(const std::vector<UiCamera>& cams) {
    for (const UiCamera& c : cams)
        if (c.is_default) return c.entity;
    for (auto it = cams.rbegin(); it != cams.rend(); ++it)
        if (it->window) return it->entity;
    return cams.empty() ? Entity::null() : cams.back().entity;
}

const UiCamera* try_camera(const std::vector<UiCamera>& cams, Entity e) {
    for (const UiCamera& c : cams)
        if (c.entity == e) return &c;
    return nullptr;
}

}  // namespace internal

// ============================================================================================
// [SECTION] Change check
// ============================================================================================

namespace {

// Resource kept by the layout system between runs.
// What a text node's shaping last gave, so unchanged texts are not shaped again.
struct TextMemo {
    bool live = false;     // a spare slot's is not
    uint64_t owner = 0;    // the entity's bits
    uint64_t content = 0;  // sections and layout settings
    // The last few wrap widths (-1: none) and their sizes, the oldest replaced first.
    std::array<std::pair<float, glm::vec2>, 8> measures{};
    uint8_t measured = 0, next = 0;
    uint64_t final = 0;  // content, box width, scale, shown
};

// The text memos in kept slots found through the entity's index: a new text node takes a
// slot given back by a despawned one (a hash map made a node for each new text node).
struct TextMemos {
    std::vector<TextMemo> slots;
    std::vector<uint32_t> slot_of;  // by entity index; NONE: no slot
    std::vector<uint32_t> spare;
    // The slot of `e`'s memo, a fresh one when `e` had none. Slots move when the list grows:
    // hold the number, not the memo.
    uint32_t slot(Entity e);
    TextMemo& of(Entity e) { return slots[slot(e)]; }
    // Slots of entities gone or no longer texts go back to the spares.
    void forget_gone(const ecs::World& w);
    void clear() {
        slots.clear();
        slot_of.clear();
        spare.clear();
    }
};

constexpr uint32_t NONE = UINT32_MAX;

// The node trees as gathered from the world.
struct Gathered {
    std::vector<Entity> entity;
    std::vector<const Node*> style;
    std::vector<uint32_t> parent;
    // Every node's children, node after node, in one list: a list per node would allocate
    // each time a node with more children than the last one at its place comes in.
    std::vector<uint32_t> kid_list;
    std::vector<uint32_t> kid_at;  // node i's children: kid_list[kid_at[i], kid_at[i + 1])
    std::span<const uint32_t> kids(size_t i) const {
        return std::span(kid_list).subspan(kid_at[i], kid_at[i + 1] - kid_at[i]);
    }
    // Every text node's sections in one list the same way (none: no text).
    std::vector<TextSection> section_list;
    std::vector<uint32_t> section_at;
    std::span<const TextSection> sections(size_t i) const {
        return std::span(section_list).subspan(section_at[i], section_at[i + 1] - section_at[i]);
    }
    std::vector<uint32_t> index_of;  // by entity index
};

struct Placed {
    glm::vec2 pos{0};
    std::optional<Rect> clip;
    glm::mat3 transform{1.0f};
    bool visible = false;
    Entity camera;
    glm::vec2 viewport{0};
    float scale = 1;
};

// What a text leaf's measure needs; the measure itself holds only a pointer to it, small
// enough for std::function to keep without the heap.
struct TextMeasure {
    TextPipeline* pipe = nullptr;
    const asset::Assets<asset::Font>* fonts = nullptr;
    std::span<const TextSection> sections;
    TextLayout how;
    TextMemos* memos = nullptr;
    uint32_t slot = 0;
    glm::vec2 operator()(std::optional<float> width) const;
};

// A node among the stacking roots or a parent's children, in the order of its (global) z,
// then as it came.
struct Stacked {
    int32_t global = 0, local = 0;
    uint32_t seq = 0, node = 0;
    bool operator<(const Stacked& o) const {
        return global != o.global ? global < o.global : local != o.local ? local < o.local : seq < o.seq;
    }
};

// The lists of one run, kept between runs so that a steady layout allocates nothing.
struct Scratch {
    std::vector<internal::UiCamera> cams;
    Gathered g;
    std::vector<LayoutNode> nodes;
    std::vector<TextMeasure> measures;
    std::vector<LayoutBox> boxes;
    std::vector<Placed> placed;
    std::vector<LayoutRoot> roots;
    std::vector<uint32_t> order, stack_index;
    std::vector<Stacked> stacked;  // the stacking roots, then each visit's children past them
    LayoutScratch layout;
    TextLayoutInfo shaped;  // the last text shaped in its final box, copied into the node's own
    std::vector<std::pair<Entity, ComputedNode>> new_nodes;
    std::vector<std::pair<Entity, TextLayoutInfo>> new_texts;
};

using WatchedSizes = std::array<uint32_t, 15>;

struct LayoutState {
    ecs::Tick last = 0;
    bool ran = false;
    WatchedSizes sizes{};
    std::vector<internal::UiCamera> cameras;
    uint64_t assets = 0;
    TextMemos texts;
    Scratch scratch;
};

struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void value(const T& v) { bytes(&v, sizeof v); }
};

uint32_t TextMemos::slot(Entity e) {
    if (e.index >= slot_of.size()) {
        room::reserve(slot_of, size_t(e.index) + 1);
        slot_of.resize(size_t(e.index) + 1, NONE);
    }
    uint32_t& at = slot_of[e.index];
    if (at == NONE) {
        if (!spare.empty()) {
            at = spare.back();
            spare.pop_back();
        } else {
            at = uint32_t(slots.size());
            slots.emplace_back();
        }
        slots[at] = TextMemo{.live = true, .owner = e.bits()};
    } else if (slots[at].owner != e.bits()) {
        slots[at] = TextMemo{.live = true, .owner = e.bits()};  // the index's entity before this one left it
    }
    return at;
}

void TextMemos::forget_gone(const ecs::World& w) {
    for (uint32_t i = 0; i < slots.size(); ++i) {
        const Entity e = Entity::from_bits(slots[i].owner);
        if (!slots[i].live || (w.alive(e) && w.has<Text>(e))) continue;
        if (e.index < slot_of.size() && slot_of[e.index] == i) slot_of[e.index] = NONE;
        slots[i].live = false;
        spare.push_back(i);
    }
}

template <class T>
bool changed_since(ecs::World& w, ecs::Tick last, ecs::Tick now) {
    auto* s = w.find_storage<T>();
    if (!s) return false;
    const auto& ents = s->entities();
    const ecs::Tick* ch = s->changed();
    // The tick first: the entity is read only to tell a hole from a value.
    for (uint32_t i = 0, n = s->size(); i < n; ++i)
        if (ecs::newer(ch[i], last, now) && !ents[i].is_null()) return true;
    return false;
}

template <class T>
uint32_t stored(ecs::World& w) {
    auto* s = w.find_storage<T>();
    return s ? s->size() : 0;
}

template <class... T>
struct Watch {
    static bool changed(ecs::World& w, ecs::Tick last, ecs::Tick now) {
        return (changed_since<T>(w, last, now) || ...);
    }
    static WatchedSizes sizes(ecs::World& w) {
        static_assert(sizeof...(T) == std::tuple_size_v<WatchedSizes>);
        return {stored<T>(w)...};
    }
};

using Watched = Watch<Node, Text, TextSpan, TextFont, TextLayout, ImageNode, ecs::ChildOf, ZIndex, GlobalZIndex,
                      UiTransform, ScrollPosition, UiTargetCamera, BorderRadius, Outline, render::Visibility>;

// Versions of the fonts and of the pictures that size image nodes.
uint64_t asset_signature(ecs::World& w) {
    uint64_t sig = 1469598103934665603ull;
    auto mix = [&](uint64_t v) { sig = (sig ^ v) * 1099511628211ull; };
    if (auto* fonts = w.try_resource<asset::Assets<asset::Font>>())
        fonts->for_each([&](asset::Handle<asset::Font> h, const asset::Font&) { mix(h.id()), mix(fonts->version(h)); });
    if (auto* images = w.try_resource<asset::Assets<render::Image>>())
        for (auto [e, img] : w.query<Entity, const ImageNode>()) mix(images->version(img.image));
    return sig;
}

// Records what this run sees; true when anything the layout reads changed since the last run.
bool take_changes(ecs::World& w, LayoutState& st, const std::vector<internal::UiCamera>& cams) {
    const ecs::Tick now = w.change_tick();
    const WatchedSizes sizes = Watched::sizes(w);
    uint64_t assets = asset_signature(w);
    bool dirty = !st.ran || cams != st.cameras || sizes != st.sizes || assets != st.assets ||
                 Watched::changed(w, st.last, now);
    st.ran = true;
    // This run's own tick: world writes made now, and by the system that runs next, carry
    // `now` and must count as new for the next run (the layout writes no watched type).
    st.last = now - 1;
    st.cameras = cams;
    st.sizes = sizes;
    if (assets != st.assets) st.texts.clear();  // a font changed: every text is shaped anew
    st.assets = assets;
    return dirty;
}

// ============================================================================================
// [SECTION] Layout pass
// ============================================================================================

float resolve_len(Val v, float base, glm::vec2 vp) {
    switch (v.kind) {
        case Val::Kind::Px: return v.value;
        case Val::Kind::Percent: return base * v.value / 100.0f;
        case Val::Kind::Vw: return vp.x * v.value / 100.0f;
        case Val::Kind::Vh: return vp.y * v.value / 100.0f;
        default: return 0;
    }
}

// The spans below `e` after its own section, which starts at `first` of `out`.
void collect_spans(ecs::World& w, Entity e, std::vector<TextSection>& out, size_t first) {
    for (Entity c : w.children(e)) {
        if (const TextSpan* span = w.try_get<TextSpan>(c)) {
            const TextFont* f = w.try_get<TextFont>(c);
            TextFont tf = f ? *f : TextFont{};
            out.push_back({span->text, tf.font, tf.font_size, tf.line_height, uint32_t(out.size() - first)});
            collect_spans(w, c, out, first);
        }
    }
}

// Into `g`, whose lists keep their room from the last run.
void gather(ecs::World& w, Gathered& g) {
    g.entity.clear();
    g.style.clear();
    room::assign(g.index_of, w.entity_slots(), NONE);
    for (auto [e, n] : w.query<Entity, const Node>()) {
        g.index_of[e.index] = uint32_t(g.entity.size());
        g.entity.push_back(e);
        g.style.push_back(&n);
    }
    const size_t n = g.entity.size();
    g.parent.assign(n, NONE);
    g.kid_list.clear();
    room::resize(g.kid_at, n + 1);
    g.section_list.clear();
    room::resize(g.section_at, n + 1);
    for (size_t i = 0; i < n; ++i) {
        g.kid_at[i] = uint32_t(g.kid_list.size());
        g.section_at[i] = uint32_t(g.section_list.size());
        Entity e = g.entity[i];
        Entity p = w.parent(e);
        if (!p.is_null() && p.index < g.index_of.size() && g.index_of[p.index] != NONE && g.entity[g.index_of[p.index]] == p)
            g.parent[i] = g.index_of[p.index];
        for (Entity c : w.children(e)) {
            uint32_t ci = c.index < g.index_of.size() ? g.index_of[c.index] : NONE;
            if (ci != NONE && g.entity[ci] == c) g.kid_list.push_back(ci);
        }
        if (const Text* t = w.try_get<Text>(e)) {
            const TextFont* f = w.try_get<TextFont>(e);
            TextFont tf = f ? *f : TextFont{};
            const size_t first = g.section_list.size();
            g.section_list.push_back({t->text, tf.font, tf.font_size, tf.line_height, 0});
            collect_spans(w, e, g.section_list, first);
        }
    }
    g.kid_at[n] = uint32_t(g.kid_list.size());
    g.section_at[n] = uint32_t(g.section_list.size());
}

glm::mat3 ui_matrix(const UiTransform& t, glm::vec2 centre) {
    glm::mat3 m{1.0f};
    m[2] = glm::vec3(centre + t.translation, 1);
    float c = std::cos(t.rotation), s = std::sin(t.rotation);
    glm::mat3 r{c, s, 0, -s, c, 0, 0, 0, 1};
    glm::mat3 sc{t.scale.x, 0, 0, 0, t.scale.y, 0, 0, 0, 1};
    glm::mat3 back{1.0f};
    back[2] = glm::vec3(-centre, 1);
    return m * r * sc * back;
}

// One run's inputs, shared by its steps.
struct Pass {
    ecs::World& w;
    LayoutState& st;
    const Gathered& g;
    const std::vector<internal::UiCamera>& cams;
    TextPipeline& pipe;
    const asset::Assets<asset::Font>& fonts;
    asset::Assets<render::Image>* images;
};

TextLayout text_layout_of(ecs::World& w, Entity e) {
    const TextLayout* tl = w.try_get<TextLayout>(e);
    return tl ? *tl : TextLayout{};
}

glm::vec2 TextMeasure::operator()(std::optional<float> width) const {
    float key = width ? *width : -1.0f;
    TextMemo* memo = &memos->slots[slot];
    for (uint8_t k = 0; k < memo->measured; ++k)
        if (memo->measures[k].first == key) return memo->measures[k].second;
    glm::vec2 size = pipe->size_of(*fonts, sections, how, width, width);
    memo = &memos->slots[slot];
    memo->measures[memo->next] = {key, size};
    memo->next = uint8_t((memo->next + 1) % memo->measures.size());
    memo->measured = uint8_t(std::min<size_t>(memo->measured + 1u, memo->measures.size()));
    return size;
}

// A text leaf measures by shaping, remembering the last few widths asked.
Measure text_measure(const Pass& ps, uint32_t i, TextMeasure& m) {
    Entity e = ps.g.entity[i];
    TextLayout how = text_layout_of(ps.w, e);
    const std::span<const TextSection> secs = ps.g.sections(i);
    Hasher hs;
    for (const TextSection& sec : secs) {
        hs.value(sec.text.size());
        hs.bytes(sec.text.data(), sec.text.size());
        hs.value(sec.font);
        hs.value(sec.font_size);
        hs.value(sec.line_height.kind);
        hs.value(sec.line_height.value);
    }
    hs.value(how);
    const uint32_t slot = ps.st.texts.slot(e);
    TextMemo& memo = ps.st.texts.slots[slot];
    if (memo.content != hs.h) {
        memo.content = hs.h;
        memo.measured = memo.next = 0;
        memo.final = 0;
    }
    m = {&ps.pipe, &ps.fonts, secs, how, &ps.st.texts, slot};
    return [at = &m](std::optional<float> width, std::optional<float>) { return (*at)(width); };
}

// A picture sized by itself keeps its aspect ratio.
Measure image_measure(const Pass& ps, const ImageNode& img) {
    glm::vec2 natural{0};
    if (img.rect) natural = glm::abs(img.rect->size());
    else if (const render::Image* im = ps.images ? ps.images->try_get(img.image) : nullptr) natural = {im->width, im->height};
    return [natural](std::optional<float> width, std::optional<float> height) {
        if (natural.x <= 0 || natural.y <= 0) return glm::vec2(width.value_or(0), height.value_or(0));
        if (width && !height) return glm::vec2(*width, *width * natural.y / natural.x);
        if (height && !width) return glm::vec2(*height * natural.x / natural.y, *height);
        return glm::vec2(width.value_or(natural.x), height.value_or(natural.y));
    };
}

// Layout input with measures for texts and pictures.
void layout_input(const Pass& ps, std::vector<LayoutNode>& nodes, std::vector<TextMeasure>& measures) {
    const size_t n = ps.g.entity.size();
    nodes.resize(n);
    measures.resize(n);  // before the measures point into it
    for (size_t i = 0; i < n; ++i) {
        nodes[i].style = ps.g.style[i];
        nodes[i].children = ps.g.kids(i);
        nodes[i].measure = nullptr;
        if (!ps.g.sections(i).empty()) {
            nodes[i].measure = text_measure(ps, uint32_t(i), measures[i]);
        } else if (const ImageNode* img = ps.w.try_get<ImageNode>(ps.g.entity[i]);
                   img && img->image_mode.kind == NodeImageMode::Kind::Auto) {
            nodes[i].measure = image_measure(ps, *img);
        }
    }
}

// Every root with its camera and viewport (the window's before any camera exists).
void layout_roots(const Pass& ps, std::vector<Placed>& placed, std::vector<LayoutRoot>& roots) {
    const Entity def = internal::default_camera(ps.cams);
    std::optional<glm::vec2> window_size;
    for (auto [e, wnd] : ps.w.query<Entity, const window::Window, ecs::With<window::PrimaryWindow>>())
        window_size = wnd.resolution.size();
    roots.clear();
    for (uint32_t i = 0; i < ps.g.entity.size(); ++i) {
        if (ps.g.parent[i] != NONE) continue;
        Placed& p = placed[i];
        const UiTargetCamera* tc = ps.w.try_get<UiTargetCamera>(ps.g.entity[i]);
        p.camera = tc ? tc->camera : def;
        if (const internal::UiCamera* c = internal::try_camera(ps.cams, p.camera)) {
            p.viewport = c->size;
            p.scale = c->scale;
        } else if (!tc && window_size) {
            p.viewport = *window_size;  // no camera yet: lay out for the window
        }
        roots.push_back({i, p.viewport});
    }
}

bool has_visibility(ecs::World& w, Entity e, render::Visibility v) {
    const render::Visibility* got = w.try_get<render::Visibility>(e);
    return got && *got == v;
}

// The bounds of a rectangle moved by a node's transform; clips are kept where the nodes are
// drawn, so a clipping node moved by its UiTransform takes its clip along.
Rect drawn_bounds(const glm::mat3& m, const Rect& r) {
    if (m == glm::mat3(1.0f)) return r;
    Rect out{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (glm::vec2 c : {r.min, glm::vec2(r.max.x, r.min.y), r.max, glm::vec2(r.min.x, r.max.y)}) {
        const glm::vec2 at = glm::vec2(m * glm::vec3(c, 1));
        out.min = glm::min(out.min, at);
        out.max = glm::max(out.max, at);
    }
    return out;
}

// A clipping parent cuts its children to its padding box, where the parent is drawn.
std::optional<Rect> child_clip(const Placed& pp, const LayoutBox& pb, const Node& ps) {
    if (ps.overflow.x != OverflowAxis::Clip && ps.overflow.y != OverflowAxis::Clip) return pp.clip;
    Rect r{glm::vec2(-1e30f), glm::vec2(1e30f)};
    if (ps.overflow.x == OverflowAxis::Clip) {
        r.min.x = pp.pos.x + pb.border.left;
        r.max.x = pp.pos.x + pb.size.x - pb.border.right;
    }
    if (ps.overflow.y == OverflowAxis::Clip) {
        r.min.y = pp.pos.y + pb.border.top;
        r.max.y = pp.pos.y + pb.size.y - pb.border.bottom;
    }
    r = drawn_bounds(pp.transform, r);
    return pp.clip ? pp.clip->intersect(r) : r;
}

// Absolute places, clips, transforms and visibility, parents before children. Returns the
// nodes in that order.
void place_tree(const Pass& ps, std::span<const LayoutRoot> roots, std::span<const LayoutBox> boxes,
                std::vector<Placed>& placed, std::vector<uint32_t>& order) {
    ecs::World& w = ps.w;
    const Gathered& g = ps.g;
    order.clear();
    for (const LayoutRoot& r : roots) order.push_back(r.node);
    for (size_t k = 0; k < order.size(); ++k) {
        uint32_t i = order[k];
        Entity e = g.entity[i];
        Placed& p = placed[i];
        const LayoutBox& b = boxes[i];
        uint32_t up = g.parent[i];
        if (up != NONE) {
            const Placed& pp = placed[up];
            p.camera = pp.camera;
            p.viewport = pp.viewport;
            p.scale = pp.scale;
            glm::vec2 scroll{0};
            if (const ScrollPosition* sp = w.try_get<ScrollPosition>(g.entity[up])) scroll = sp->offset;
            p.pos = pp.pos + b.position - scroll;
            p.transform = pp.transform;
            p.visible = pp.visible && b.displayed && !has_visibility(w, e, render::Visibility::Hidden);
            if (!p.visible && b.displayed && has_visibility(w, e, render::Visibility::Visible) && boxes[up].displayed)
                p.visible = true;
            p.clip = child_clip(pp, boxes[up], *g.style[up]);
        } else {
            p.pos = b.position;
            p.visible = b.displayed && !has_visibility(w, e, render::Visibility::Hidden);
        }
        if (const UiTransform* t = w.try_get<UiTransform>(e); t && *t != UiTransform{})
            p.transform = p.transform * ui_matrix(*t, p.pos + b.size * 0.5f);
        for (uint32_t c : g.kids(i)) order.push_back(c);
    }
}

// Stacking: roots and GlobalZIndex nodes sorted by (global z, z), subtrees by ZIndex. Fills
// each node's place in the stack. `stacked` holds the roots, then past them the children of
// each node being visited (indices, as deeper visits add to it).
void stack_indices(ecs::World& w, const Gathered& g, std::span<const uint32_t> order, std::vector<Stacked>& stacked,
                   std::vector<uint32_t>& stack_index) {
    auto zindex = [&](uint32_t i) {
        const ZIndex* z = w.try_get<ZIndex>(g.entity[i]);
        return z ? z->value : 0;
    };
    stacked.clear();
    for (uint32_t i : order) {
        const GlobalZIndex* gz = w.try_get<GlobalZIndex>(g.entity[i]);
        if (g.parent[i] == NONE || gz) stacked.push_back({gz ? gz->value : 0, zindex(i), uint32_t(stacked.size()), i});
    }
    const size_t roots = stacked.size();
    std::sort(stacked.begin(), stacked.end());
    stack_index.assign(g.entity.size(), 0);
    uint32_t next = 0;
    auto visit = [&](auto&& self, uint32_t i) -> void {
        stack_index[i] = next++;
        const size_t from = stacked.size();
        for (uint32_t c : g.kids(i))
            if (!w.has<GlobalZIndex>(g.entity[c])) stacked.push_back({0, zindex(c), uint32_t(stacked.size() - from), c});
        const size_t to = stacked.size();
        std::sort(stacked.begin() + std::ptrdiff_t(from), stacked.end());
        for (size_t k = from; k < to; ++k) self(self, stacked[k].node);
        stacked.resize(from);
    };
    for (size_t k = 0; k < roots; ++k) visit(visit, stacked[k].node);
}

ComputedNode computed_node(ecs::World& w, Entity e, const LayoutBox& b, const Placed& p, uint32_t stack_index) {
    ComputedNode cn;
    cn.position = p.pos;
    cn.size = b.size;
    cn.border = b.border;
    cn.padding = b.padding;
    cn.clip = p.clip;
    cn.transform = p.transform;
    cn.stack_index = stack_index;
    cn.camera = p.camera;
    cn.scale_factor = p.scale;
    cn.visible = p.visible && b.size.x > 0 && b.size.y > 0;
    if (const BorderRadius* br = w.try_get<BorderRadius>(e)) {
        float side = std::min(b.size.x, b.size.y);
        const Val vals[4] = {br->top_left, br->top_right, br->bottom_right, br->bottom_left};
        for (int k = 0; k < 4; ++k) cn.radius[size_t(k)] = std::clamp(resolve_len(vals[k], side, p.viewport), 0.0f, side / 2);
    }
    if (const Outline* o = w.try_get<Outline>(e)) {
        cn.outline_width = std::max(0.0f, resolve_len(o->width, b.size.x, p.viewport));
        cn.outline_offset = std::max(0.0f, resolve_len(o->offset, b.size.x, p.viewport));
    }
    return cn;
}

// The text of node i shaped in its final box and rasterised when shown, into the scratch's
// `shaped`; false when the last shaping still holds.
bool final_text(const Pass& ps, uint32_t i, const LayoutBox& b, const Placed& p, bool visible) {
    Entity e = ps.g.entity[i];
    TextLayout how = text_layout_of(ps.w, e);
    float cw = std::max(0.0f, b.size.x - b.border.horizontal() - b.padding.horizontal());
    std::optional<float> wrap = how.linebreak == LineBreak::NoWrap ? std::nullopt : std::optional(cw);
    TextMemo& memo = ps.st.texts.of(e);
    Hasher hs;
    hs.value(memo.content);
    hs.value(cw);
    hs.value(p.scale);
    hs.value(visible);
    if (memo.final == hs.h && ps.w.has<TextLayoutInfo>(e)) return false;
    memo.final = hs.h;
    TextLayoutInfo& info = ps.st.scratch.shaped;
    ps.pipe.layout_into(info, ps.fonts, ps.g.sections(i), how, wrap, cw);
    if (ps.images && visible) ps.pipe.rasterize(info, *ps.images, p.scale);
    return true;
}

// Write what changed: in place where the components exist, inserted after the walk otherwise.
void write_results(const Pass& ps, std::span<const LayoutBox> boxes, std::span<const Placed> placed,
                   std::span<const uint32_t> stack_index) {
    ecs::World& w = ps.w;
    const size_t n = ps.g.entity.size();
    auto& new_nodes = ps.st.scratch.new_nodes;
    auto& new_texts = ps.st.scratch.new_texts;
    new_nodes.clear();
    new_texts.clear();
    const TextLayoutInfo& shaped = ps.st.scratch.shaped;
    for (uint32_t i = 0; i < n; ++i) {
        Entity e = ps.g.entity[i];
        ComputedNode cn = computed_node(w, e, boxes[i], placed[i], stack_index[i]);
        const bool visible = cn.visible;
        if (auto m = w.try_get_mut<ComputedNode>(e)) m->set_if_neq(cn);
        else new_nodes.emplace_back(e, cn);
        if (ps.g.sections(i).empty()) continue;
        if (!final_text(ps, i, boxes[i], placed[i], visible)) continue;
        // Copied into the node's own list, which keeps its room.
        if (auto m = w.try_get_mut<TextLayoutInfo>(e)) {
            if (m->read() != shaped) {
                m->bypass_change_detection() = shaped;
                m->set_changed();
            }
        } else {
            new_texts.emplace_back(e, shaped);
        }
    }
    if (ps.st.texts.slots.size() - ps.st.texts.spare.size() > 2 * n + 64)  // forget despawned nodes' texts now and then
        ps.st.texts.forget_gone(w);
    for (auto& [e, cn] : new_nodes) w.insert(e, cn);
    for (auto& [e, t] : new_texts) w.insert(e, std::move(t));
    new_texts.clear();
}

}  // namespace

void layout_system(ecs::World& w) {
    LayoutState& st = w.init_resource<LayoutState>();
    Scratch& sc = st.scratch;
    std::vector<internal::UiCamera>& cams = sc.cams;
    internal::fill_cameras(w, cams);
    if (!take_changes(w, st, cams)) return;

    const Gathered& g = sc.g;
    gather(w, sc.g);
    const size_t n = g.entity.size();
    if (n == 0) return;
    static const asset::Assets<asset::Font> NO_FONTS;
    auto* fonts = w.try_resource<asset::Assets<asset::Font>>();
    TextPipeline& pipe = w.init_resource<TextPipeline>();
    const Pass ps{w, st, g, cams, pipe, fonts ? *fonts : NO_FONTS, w.try_resource<asset::Assets<render::Image>>()};

    layout_input(ps, sc.nodes, sc.measures);
    sc.boxes.assign(n, LayoutBox{});
    sc.placed.assign(n, Placed{});
    layout_roots(ps, sc.placed, sc.roots);
    compute_layout(sc.nodes, sc.roots, sc.boxes, sc.layout);
    place_tree(ps, sc.roots, sc.boxes, sc.placed, sc.order);
    stack_indices(w, g, sc.order, sc.stacked, sc.stack_index);
    write_results(ps, sc.boxes, sc.placed, sc.stack_index);
}

}  // namespace engine::ui
