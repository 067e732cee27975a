// The flex-box subset of layout.hpp. Two passes per node: size_of finds a border box from the
// style, the parent's forced sizes and the content; place fixes the final box and positions
// the children (in-flow by the flex rules, absolute ones against the padding box).
#include "engine/ui/layout.hpp"
#include "engine/ui/layout_scratch.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

namespace engine::ui {

namespace {

using Opt = std::optional<float>;

float clamp_mm(float v, Opt lo, Opt hi) {
    if (hi) v = std::min(v, *hi);
    if (lo) v = std::max(v, *lo);  // min wins over max, as in CSS
    return std::max(v, 0.0f);
}

struct Item {
    uint32_t index = 0;
    float main = 0, cross = 0;
    float hyp = 0;        // clamped flex basis
    float basis = 0;
    float m_start = 0, m_end = 0, c_start = 0, c_end = 0;  // margins along the axes
    bool auto_m_start = false, auto_m_end = false, auto_c_start = false, auto_c_end = false;
    Opt min_main, max_main, min_cross, max_cross, cross_def;
    Opt fit;  // cross size cut to the container (fit content)
    AlignItems align = AlignItems::Stretch;
    float grow = 0, shrink = 1;
};

// The last sizes found for a node, so nested auto-sized containers are not measured again
// for the same question (which would grow exponentially with depth).
struct SizeMemo {
    struct Entry {
        std::array<float, 4> key;  // forced width, forced height, containing width, height; NONE
        glm::vec2 size;
    };
    std::array<Entry, 8> entries;
    uint8_t count = 0, next = 0;
};

constexpr float NONE = -3.0e38f;

}  // namespace

struct LayoutScratch::Room {
    std::vector<SizeMemo> memo;
    // The items of the flex containers being laid out, one list per depth of nesting; a deque
    // keeps the outer lists in place while deeper ones are added.
    std::deque<std::vector<Item>> items;
};

LayoutScratch::LayoutScratch() : room(std::make_unique<Room>()) {}
LayoutScratch::~LayoutScratch() = default;
LayoutScratch::LayoutScratch(LayoutScratch&&) noexcept = default;
LayoutScratch& LayoutScratch::operator=(LayoutScratch&&) noexcept = default;

namespace {

class Layouter {
public:
    Layouter(std::span<const LayoutNode> nodes, std::span<LayoutBox> out, LayoutScratch::Room& room)
        : nodes_(nodes), out_(out), memo_(room.memo), items_(room.items) {
        memo_.assign(nodes.size(), SizeMemo{});
    }

    // Precondition: trees laid out by one Layouter share no nodes (memo entries hold for one
    // viewport).
    void root(uint32_t r, glm::vec2 viewport) {
        vp_ = viewport;
        const Node& s = style(r);
        if (s.display == Display::None) {
            hide(r);
            return;
        }
        place_absolute(r, {0, 0}, vp_.x, vp_.y, {0, 0});
    }

private:
    const Node& style(uint32_t i) const { return *nodes_[i].style; }

    // Non-finite lengths (a size computed from an empty window, say) count as auto.
    Opt resolve(Val v, Opt base) const {
        Opt r = resolve_raw(v, base);
        if (r && !std::isfinite(*r)) return std::nullopt;
        return r;
    }
    Opt resolve_raw(Val v, Opt base) const {
        switch (v.kind) {
            case Val::Kind::Auto: return std::nullopt;
            case Val::Kind::Px: return v.value;
            case Val::Kind::Percent: return base ? Opt(*base * v.value / 100.0f) : std::nullopt;
            case Val::Kind::Vw: return vp_.x * v.value / 100.0f;
            case Val::Kind::Vh: return vp_.y * v.value / 100.0f;
        }
        return std::nullopt;
    }
    float resolve0(Val v, Opt base) const { return resolve(v, base).value_or(0.0f); }
    // Padding, border and margin percentages refer to the containing block's width.
    Sides sides(const UiRect& r, Opt base) const {
        return {resolve0(r.left, base), resolve0(r.right, base), resolve0(r.top, base), resolve0(r.bottom, base)};
    }

    void hide(uint32_t i) {
        out_[i] = LayoutBox{};
        for (uint32_t c : nodes_[i].children) hide(c);
    }

    // Border-box size of node i.
    glm::vec2 size_of(uint32_t i, Opt force_w, Opt force_h, Opt cb_w, Opt cb_h) {
        if (nodes_[i].children.empty() && !nodes_[i].measure) return size_uncached(i, force_w, force_h, cb_w, cb_h);
        const std::array<float, 4> key = {force_w.value_or(NONE), force_h.value_or(NONE), cb_w.value_or(NONE),
                                          cb_h.value_or(NONE)};
        SizeMemo& m = memo_[i];
        for (uint8_t k = 0; k < m.count; ++k)
            if (m.entries[k].key == key) return m.entries[k].size;
        glm::vec2 size = size_uncached(i, force_w, force_h, cb_w, cb_h);
        m.entries[m.next] = {key, size};
        m.next = uint8_t((m.next + 1) % m.entries.size());
        m.count = uint8_t(std::min<size_t>(m.count + 1u, m.entries.size()));
        return size;
    }

    glm::vec2 size_uncached(uint32_t i, Opt force_w, Opt force_h, Opt cb_w, Opt cb_h) {
        const Node& s = style(i);
        Sides pad = sides(s.padding, cb_w), bor = sides(s.border, cb_w);
        Opt min_w = resolve(s.min_width, cb_w), max_w = resolve(s.max_width, cb_w);
        Opt min_h = resolve(s.min_height, cb_h), max_h = resolve(s.max_height, cb_h);
        Opt w = force_w ? force_w : resolve(s.width, cb_w);
        Opt h = force_h ? force_h : resolve(s.height, cb_h);
        if (!force_w && w) w = clamp_mm(*w, min_w, max_w);
        if (!force_h && h) h = clamp_mm(*h, min_h, max_h);
        float ar = s.aspect_ratio.value_or(0.0f);
        if (ar > 0) {
            if (w && !h) h = clamp_mm(*w / ar, min_h, max_h);
            else if (h && !w) w = clamp_mm(*h * ar, min_w, max_w);
        }
        if (!w || !h) {
            Opt iw = w ? Opt(std::max(0.0f, *w - pad.horizontal() - bor.horizontal())) : std::nullopt;
            Opt ih = h ? Opt(std::max(0.0f, *h - pad.vertical() - bor.vertical())) : std::nullopt;
            glm::vec2 content{0};
            if (nodes_[i].measure) content = nodes_[i].measure(iw, ih);
            else if (!nodes_[i].children.empty()) content = flex(i, iw, ih, pad, bor, false);
            if (!w) {
                w = clamp_mm(content.x + pad.horizontal() + bor.horizontal(), min_w, max_w);
                if (ar > 0 && !h) h = clamp_mm(*w / ar, min_h, max_h);
            }
            if (!h) h = clamp_mm(content.y + pad.vertical() + bor.vertical(), min_h, max_h);
        }
        return {std::max(*w, pad.horizontal() + bor.horizontal()), std::max(*h, pad.vertical() + bor.vertical())};
    }

    // Fixes node i at `size` and lays out its children. The parent sets the position.
    void place(uint32_t i, glm::vec2 size, Opt cb_w) {
        const Node& s = style(i);
        LayoutBox& b = out_[i];
        b.size = size;
        b.displayed = true;
        b.padding = sides(s.padding, cb_w);
        b.border = sides(s.border, cb_w);
        Sides pad = b.padding, bor = b.border;
        float iw = std::max(0.0f, size.x - pad.horizontal() - bor.horizontal());
        float ih = std::max(0.0f, size.y - pad.vertical() - bor.vertical());
        if (!nodes_[i].measure && !nodes_[i].children.empty()) flex(i, iw, ih, pad, bor, true);
        glm::vec2 origin{bor.left, bor.top};
        float pw = std::max(0.0f, size.x - bor.horizontal()), ph = std::max(0.0f, size.y - bor.vertical());
        for (uint32_t c : nodes_[i].children) {
            const Node& cs = style(c);
            if (cs.display == Display::None) hide(c);
            else if (cs.position_type == PositionType::Absolute)
                place_absolute(c, origin, pw, ph, {pad.left, pad.top});
        }
    }

    // An absolutely placed node inside a padding box of pw x ph at `origin`; without insets it
    // sits where the content box starts (`static_at`, relative to the padding box).
    void place_absolute(uint32_t c, glm::vec2 origin, float pw, float ph, glm::vec2 static_at) {
        const Node& s = style(c);
        Sides m = sides(s.margin, pw);
        Opt l = resolve(s.left, pw), r = resolve(s.right, pw), t = resolve(s.top, ph), btm = resolve(s.bottom, ph);
        Opt w = resolve(s.width, pw), h = resolve(s.height, ph);
        if (w) w = clamp_mm(*w, resolve(s.min_width, pw), resolve(s.max_width, pw));
        if (h) h = clamp_mm(*h, resolve(s.min_height, ph), resolve(s.max_height, ph));
        if (!w && l && r) w = clamp_mm(pw - *l - *r - m.horizontal(), resolve(s.min_width, pw), resolve(s.max_width, pw));
        if (!h && t && btm) h = clamp_mm(ph - *t - *btm - m.vertical(), resolve(s.min_height, ph), resolve(s.max_height, ph));
        glm::vec2 size = size_of(c, w, h, pw, ph);
        float x = l ? *l + m.left : r ? pw - *r - m.right - size.x : static_at.x + m.left;
        float y = t ? *t + m.top : btm ? ph - *btm - m.bottom - size.y : static_at.y + m.top;
        place(c, size, pw);
        out_[c].position = origin + glm::vec2(x, y);
    }

    // A flex container's content box as its items see it.
    struct FlexBox {
        bool row = true;
        Opt iw, ih;                    // unknown sides are found from the content
        Opt inner_main, inner_cross;   // the same along the axes
        float gap = 0;
    };

    // Flex layout of the in-flow children in a content box of iw x ih (unknown sides are
    // found from the content). Returns the content size; with `do_place` also places them.
    glm::vec2 flex(uint32_t i, Opt iw, Opt ih, Sides pad, Sides bor, bool do_place) {
        const Node& s = style(i);
        FlexBox fb;
        fb.row = s.flex_direction == FlexDirection::Row;
        fb.iw = iw;
        fb.ih = ih;
        fb.inner_main = fb.row ? iw : ih;
        fb.inner_cross = fb.row ? ih : iw;
        fb.gap = resolve0(fb.row ? s.column_gap : s.row_gap, fb.inner_main);

        if (depth_ == items_.size()) items_.emplace_back();
        std::vector<Item>& items = items_[depth_];
        items.clear();
        struct Nested {
            size_t& depth;
            ~Nested() { --depth; }
        } nested{++depth_};
        for (uint32_t c : nodes_[i].children) {
            const Node& cs = style(c);
            if (cs.display == Display::None || cs.position_type == PositionType::Absolute) continue;
            items.push_back(flex_item(c, s, fb));
        }

        const float gaps = items.empty() ? 0.0f : fb.gap * float(items.size() - 1);
        float sum = gaps;
        for (const Item& it : items) sum += it.hyp + it.m_start + it.m_end;
        const float avail = fb.inner_main ? *fb.inner_main : sum;
        resolve_main(items, avail - sum);
        const float content_cross = resolve_cross(items, fb);

        float used = gaps;
        for (const Item& it : items) used += it.main + it.m_start + it.m_end;
        const float content_main = fb.inner_main ? *fb.inner_main : used;
        if (do_place) place_items(items, s, fb, pad, bor, avail - used, fb.inner_cross.value_or(content_cross));
        return fb.row ? glm::vec2(content_main, content_cross) : glm::vec2(content_cross, content_main);
    }

    // Child c of a container styled `s` as a flex item: margins, limits, alignment, grow and
    // shrink, and the clamped flex basis.
    Item flex_item(uint32_t c, const Node& s, const FlexBox& fb) {
        const Node& cs = style(c);
        const bool row = fb.row;
        Item it;
        it.index = c;
        Sides m = sides(cs.margin, fb.iw);
        const Val& ms = row ? cs.margin.left : cs.margin.top;
        const Val& me = row ? cs.margin.right : cs.margin.bottom;
        const Val& cst = row ? cs.margin.top : cs.margin.left;
        const Val& ce = row ? cs.margin.bottom : cs.margin.right;
        it.auto_m_start = ms.is_auto();
        it.auto_m_end = me.is_auto();
        it.auto_c_start = cst.is_auto();
        it.auto_c_end = ce.is_auto();
        it.m_start = row ? m.left : m.top;
        it.m_end = row ? m.right : m.bottom;
        it.c_start = row ? m.top : m.left;
        it.c_end = row ? m.bottom : m.right;
        it.min_main = resolve(row ? cs.min_width : cs.min_height, fb.inner_main);
        it.max_main = resolve(row ? cs.max_width : cs.max_height, fb.inner_main);
        it.min_cross = resolve(row ? cs.min_height : cs.min_width, fb.inner_cross);
        it.max_cross = resolve(row ? cs.max_height : cs.max_width, fb.inner_cross);
        Opt main_def = resolve(row ? cs.width : cs.height, fb.inner_main);
        it.cross_def = resolve(row ? cs.height : cs.width, fb.inner_cross);
        if (it.cross_def) it.cross_def = clamp_mm(*it.cross_def, it.min_cross, it.max_cross);
        switch (cs.align_self) {
            case AlignSelf::Auto: it.align = s.align_items; break;
            case AlignSelf::Stretch: it.align = AlignItems::Stretch; break;
            case AlignSelf::Start: it.align = AlignItems::Start; break;
            case AlignSelf::End: it.align = AlignItems::End; break;
            case AlignSelf::Center: it.align = AlignItems::Center; break;
        }
        it.grow = std::max(0.0f, cs.flex_grow);
        it.shrink = std::max(0.0f, cs.flex_shrink);
        set_basis(it, cs, main_def, fb);
        return it;
    }

    // The item's flex basis (from flex-basis, its main size, else its content measured at the
    // cross size it will be forced to) and its fit-content cross size.
    void set_basis(Item& it, const Node& cs, Opt main_def, const FlexBox& fb) {
        const bool row = fb.row;
        const uint32_t c = it.index;
        bool stretched = it.align == AlignItems::Stretch && !it.auto_c_start && !it.auto_c_end;
        Opt cross_force = it.cross_def;
        if (!cross_force && stretched && fb.inner_cross)
            cross_force = clamp_mm(*fb.inner_cross - it.c_start - it.c_end, it.min_cross, it.max_cross);
        if (!cross_force && !row && fb.inner_cross) {
            // Fit content: an unstretched item in a column is at most as wide as the column.
            float avail = std::max(0.0f, *fb.inner_cross - it.c_start - it.c_end);
            if (size_of(c, std::nullopt, std::nullopt, fb.iw, fb.ih).x > avail)
                cross_force = clamp_mm(avail, it.min_cross, it.max_cross);
        }
        it.fit = cross_force && !it.cross_def && !stretched ? cross_force : std::nullopt;
        if (Opt basis = resolve(cs.flex_basis, fb.inner_main)) {
            it.basis = *basis;
        } else if (main_def) {
            it.basis = *main_def;
        } else {
            glm::vec2 sz = row ? size_of(c, std::nullopt, cross_force, fb.iw, fb.ih)
                               : size_of(c, cross_force, std::nullopt, fb.iw, fb.ih);
            it.basis = row ? sz.x : sz.y;
        }
        it.hyp = clamp_mm(it.basis, it.min_main, it.max_main);
    }

    // Main sizes: the free space (negative when too little) grows or shrinks the items.
    static void resolve_main(std::vector<Item>& items, float free) {
        float grow_sum = 0, shrink_sum = 0;
        for (const Item& it : items) {
            grow_sum += it.grow;
            shrink_sum += it.shrink * it.basis;
        }
        for (Item& it : items) {
            it.main = it.hyp;
            if (free > 0 && grow_sum > 0) it.main = it.hyp + free * it.grow / grow_sum;
            else if (free < 0 && shrink_sum > 0) it.main = it.hyp + free * it.shrink * it.basis / shrink_sum;
            it.main = clamp_mm(it.main, it.min_main, it.max_main);
        }
    }

    // Cross sizes; returns the content's cross size (the tallest item with its margins). Without
    // a known cross size the line takes that one and stretched items fill it.
    float resolve_cross(std::vector<Item>& items, const FlexBox& fb) {
        float content_cross = 0;
        for (Item& it : items) {
            bool stretched = it.align == AlignItems::Stretch && !it.auto_c_start && !it.auto_c_end;
            if (it.cross_def) {
                it.cross = *it.cross_def;
            } else if (it.fit) {
                it.cross = *it.fit;
            } else if (stretched && fb.inner_cross) {
                it.cross = clamp_mm(*fb.inner_cross - it.c_start - it.c_end, it.min_cross, it.max_cross);
            } else {
                glm::vec2 sz = fb.row ? size_of(it.index, it.main, std::nullopt, fb.iw, fb.ih)
                                      : size_of(it.index, std::nullopt, it.main, fb.iw, fb.ih);
                it.cross = fb.row ? sz.y : sz.x;
            }
            content_cross = std::max(content_cross, it.cross + it.c_start + it.c_end);
        }
        const float cross_size = fb.inner_cross ? *fb.inner_cross : content_cross;
        if (!fb.inner_cross)
            for (Item& it : items)
                if (!it.cross_def && it.align == AlignItems::Stretch && !it.auto_c_start && !it.auto_c_end)
                    it.cross = clamp_mm(cross_size - it.c_start - it.c_end, it.min_cross, it.max_cross);
        return content_cross;
    }

    // Places the sized items along the main axis by auto margins and justify-content, across
    // it by alignment, then shifts relatively positioned ones by their insets.
    void place_items(const std::vector<Item>& items, const Node& s, const FlexBox& fb, Sides pad, Sides bor,
                     float remaining, float cross_size) {
        const bool row = fb.row;
        int auto_margins = 0;
        for (const Item& it : items) auto_margins += int(it.auto_m_start) + int(it.auto_m_end);
        float auto_share = 0;
        if (auto_margins > 0) {
            auto_share = std::max(0.0f, remaining) / float(auto_margins);
            remaining = 0;
        }
        float offset = 0, between = 0;
        const float n = float(items.size());
        switch (s.justify_content) {
            case JustifyContent::Start: break;
            case JustifyContent::End: offset = remaining; break;
            case JustifyContent::Center: offset = remaining / 2; break;
            case JustifyContent::SpaceBetween:
                if (remaining > 0 && items.size() > 1) between = remaining / (n - 1);
                break;
            case JustifyContent::SpaceAround:
                if (remaining > 0 && !items.empty()) {
                    between = remaining / n;
                    offset = between / 2;
                }
                break;
            case JustifyContent::SpaceEvenly:
                if (remaining > 0) {
                    between = remaining / (n + 1);
                    offset = between;
                }
                break;
        }
        float pos = (row ? bor.left + pad.left : bor.top + pad.top) + offset;
        const float cross_edge = row ? bor.top + pad.top : bor.left + pad.left;
        for (const Item& it : items) {
            pos += it.m_start + (it.auto_m_start ? auto_share : 0.0f);
            float cpos = cross_edge + it.c_start + cross_shift(it, cross_size);
            glm::vec2 size = row ? glm::vec2(it.main, it.cross) : glm::vec2(it.cross, it.main);
            place(it.index, size, fb.iw);
            glm::vec2 at = row ? glm::vec2(pos, cpos) : glm::vec2(cpos, pos);
            const Node& cs = style(it.index);
            if (Opt l = resolve(cs.left, fb.iw)) at.x += *l;
            else if (Opt r = resolve(cs.right, fb.iw)) at.x -= *r;
            if (Opt t = resolve(cs.top, fb.ih)) at.y += *t;
            else if (Opt b = resolve(cs.bottom, fb.ih)) at.y -= *b;
            out_[it.index].position = at;
            pos += it.main + it.m_end + (it.auto_m_end ? auto_share : 0.0f) + fb.gap + between;
        }
    }

    // Where an item sits in the line's cross size, past its start margin.
    static float cross_shift(const Item& it, float cross_size) {
        float free_c = cross_size - it.cross - it.c_start - it.c_end;
        float shift = 0;
        if (it.auto_c_start && it.auto_c_end) shift = free_c / 2;
        else if (it.auto_c_start) shift = free_c;
        else if (!it.auto_c_end) {
            if (it.align == AlignItems::End) shift = free_c;
            else if (it.align == AlignItems::Center) shift = free_c / 2;
        }
        if (it.auto_c_start || it.auto_c_end) shift = std::max(shift, 0.0f);  // auto margins never go negative
        return shift;
    }

    std::span<const LayoutNode> nodes_;
    glm::vec2 vp_{0};
    std::span<LayoutBox> out_;
    std::vector<SizeMemo>& memo_;
    std::deque<std::vector<Item>>& items_;
    size_t depth_ = 0;
};

}  // namespace

void compute_layout(std::span<const LayoutNode> nodes, uint32_t root, glm::vec2 viewport, std::span<LayoutBox> out) {
    LayoutScratch scratch;
    Layouter(nodes, out, *scratch.room).root(root, viewport);
}

void compute_layout(std::span<const LayoutNode> nodes, std::span<const LayoutRoot> roots, std::span<LayoutBox> out) {
    LayoutScratch scratch;
    compute_layout(nodes, roots, out, scratch);
}

void compute_layout(std::span<const LayoutNode> nodes, std::span<const LayoutRoot> roots, std::span<LayoutBox> out,
                    LayoutScratch& scratch) {
    Layouter l(nodes, out, *scratch.room);
    for (const LayoutRoot& r : roots) l.root(r.node, r.viewport);
}

}  // namespace engine::ui
