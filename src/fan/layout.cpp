// Where the fan's keys, labels and chat rows stand: the keys on an arc hanging from the fan's
// phone key (a column below it on tablets), each label where it crowds least, the chat rows
// in a column on the Chat key. The arc and labels are cached until their inputs change.
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "fan/systems.hpp"
#include "ui/rect.hpp"
#include "ui/text.hpp"
#include "vocab/hud/screen.hpp"

namespace fan {

using namespace engine::ecs;
namespace eui = engine::ui;

namespace {

// The arc runs from -60 to 60 degrees, so its end keys stand R * COS30 above and below its centre.
constexpr float COS30 = 0.8660254f;
float rad(float deg) { return deg * std::numbers::pi_v<float> / 180; }

// Zero when the point is inside the rectangle or on its edge.
float distance(glm::vec2 p, ui::Rect r) {
    const float dx = std::max({r.x0 - p.x, 0.0f, p.x - r.x1}), dy = std::max({r.y0 - p.y, 0.0f, p.y - r.y1});
    return std::hypot(dx, dy);
}

ui::Rect centred(glm::vec2 c, float w, float h) { return {c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2}; }

glm::vec2 centre(ui::Rect r) { return {(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2}; }

// The order is a ranking, since key_layout adds 0.01 per index: right of the key first, then
// above, below and left, then two rings of sixteen. A ring pushes the label out by half its own
// size along the angle, so at 0 degrees its left edge, not its middle, lies on the ring.
std::vector<ui::Rect> candidates(const KeyPlace& k, float lw, float lh, float s) {
    const float x = k.centre.x, y = k.centre.y, kr = k.radius;
    std::vector<ui::Rect> out;
    const float right = x + kr + 5 * s;
    for (float up : {0.0f, -0.3f, 0.3f, -0.6f, 0.6f})
        out.push_back({right, y + up * lh - lh / 2, right + lw, y + up * lh + lh / 2});
    out.push_back({x - lw / 2, y - kr - 3 * s - lh, x + lw / 2, y - kr - 3 * s});
    out.push_back({x - lw / 2, y + kr + 3 * s, x + lw / 2, y + kr + 3 * s + lh});
    out.push_back({x - kr - 5 * s - lw, y - lh / 2, x - kr - 5 * s, y + lh / 2});
    for (float ring : {kr + 5 * s, kr + 12.5f * s})
        for (int j = 0; j < 16; ++j) {
            const float t = rad(float(j) * 22.5f);
            const glm::vec2 c{x + ring * std::cos(t) + lw / 2 * std::cos(t), y + ring * std::sin(t) + lh / 2 * std::sin(t)};
            out.push_back(centred(c, lw, lh));
        }
    return out;
}

}  // namespace

// A height of 402 gives 1, 360 about 0.90, and anything under about 342 stays at 0.85.
float fan_scale(float h) { return std::clamp(h / 402, 0.85f, 1.1f); }

float crowd(ui::Rect r, const FanLayout& layout, const std::vector<ui::Rect>& obstacles, ui::Rect safe, float s) {
    float score = 0;
    for (const KeyPlace& k : layout.keys) {
        // At scale 1 a key of radius 19 wants 22 from its centre: a label 20 away costs 12, one
        // over the centre 32, one 22 or more away nothing.
        const float near = 3 * s + k.radius, d = distance(k.centre, r);
        if (d < near) score += near + 10 - d;
    }
    for (const ui::Rect& o : obstacles)
        if (ui::overlap(o, r)) score += 100;
    // Added once however many sides stick out, so leaving the safe area costs less than covering
    // one obstacle.
    if (r.x0 < safe.x0 || r.y0 < safe.y0 || r.x1 > safe.x1 || r.y1 > safe.y1) score += 50;
    return score;
}

FanLayout key_layout(const KeyInputs& in) {
    FanLayout out;
    out.fan_key = in.fan_key;
    out.chat_key = in.chat_key;
    out.insets = in.insets;
    out.width = in.width;
    out.height = in.height;
    out.scale = in.scale;
    const float s = in.scale, H = in.height;
    const glm::vec2 c = centre(in.fan_key);
    if (!in.tablet) {
        const float limit = in.chat_key.y1 + 8 * s;
        float k = 0, off = 0;
        // Tests the last key's lower edge. At scale 1, full size with offset 10 puts it about 209
        // below the fan key's centre, size 0.85 without offset about 169.
        const auto fits = [&](float kk, float o) { return c.y + o + 2 * 104 * s * kk * COS30 + 19 * s * kk <= limit; };
        // Size is given up last: each size is tried 10 * s lower and then level with the fan key
        // before a smaller one. k stays 0 while nothing fits.
        for (float kk : {1.0f, 0.92f, 0.85f}) {
            for (float o : {10 * s, 0.0f})
                if (fits(kk, o)) {
                    k = kk;
                    off = o;
                    break;
                }
            if (k > 0) break;
        }
        // The last resort is taken whether or not it fits; the check only decides about the
        // offset.
        if (k == 0) {
            k = 0.78f;
            off = fits(k, 10 * s) ? 10 * s : 0;
        }
        const float R = 104 * s * k, h = 19 * s * k, d = 10 * s + 22 * s + h;
        // Puts the first key, at -60 degrees, exactly d from the fan key's centre and off below
        // it. At scale 1, full size and off 10, d is 51 and the key stands about 50 to the right.
        glm::vec2 mid{c.x + std::sqrt(std::max(d * d - off * off, 0.0f)) - R / 2, c.y + off + R * COS30};
        float shift = 0;
        for (int i = 0; i < 6; ++i) {
            const float t = rad(float(i) * 24 - 60);
            const glm::vec2 p = mid + R * glm::vec2(std::cos(t), std::sin(t));
            // Keys reaching into the middle third of the height must clear the left inset by 6.
            // The largest need moves the whole arc, which keeps its shape: inset 44, key centre 60
            // and radius 19 give 50 - 41 = 9.
            if (p.y + h > H / 3 && p.y - h < 2 * H / 3) shift = std::max(shift, in.insets.left + 6 - (p.x - h));
        }
        mid.x += shift;
        for (int i = 0; i < 6; ++i) {
            const float a = float(i) * 24 - 60;
            // Pushed in the order of ITEMS; labels, targets and key entities are matched by this
            // index.
            out.keys.push_back({mid + R * glm::vec2(std::cos(rad(a)), std::sin(rad(a))), h, a});
        }
        out.anchor = mid;
        out.radius = R;
    } else {
        // Divides the room above the Chat key into six steps. The floor of 42 * s wins over the
        // room, as keys 38 * s wide would otherwise close up. At scale 1, with centre y 100 and
        // the Chat key at 425, the step is 50.
        const float step = std::max(std::min(60 * s, (in.chat_key.y0 - 6 - c.y - 19 * s) / 6), 42 * s);
        for (int i = 0; i < 6; ++i) out.keys.push_back({{c.x, c.y + step * float(i + 1)}, 19 * s, 90});
        out.anchor = c;
        out.radius = 0;
    }
    const float l = in.insets.left, t = in.insets.top;
    std::vector<ui::Rect> obstacles{in.fan_key, in.chat_key, {0, t, 300 * s, t + 28 * s}};
    if (l > 0) obstacles.push_back({0, H / 3, l + 6, 2 * H / 3});
    const ui::Rect safe{l, t, in.width - in.insets.right, H - in.insets.bottom};
    // Greedy: each chosen label becomes an obstacle for the next, so reordering ITEMS can move
    // labels.
    for (std::size_t i = 0; i < ITEMS.size(); ++i) {
        const float lw = s * (ui::text_width(ITEMS[i].label, false) * 12.5f / 9 * 0.8f + 6), lh = s * 12.5f * 1.4f;
        const std::vector<ui::Rect> tries = candidates(out.keys[i], lw, lh, s);
        std::size_t best = 0;
        float best_score = 0;
        for (std::size_t n = 0; n < tries.size(); ++n) {
            // Over 40 candidates the ranking adds at most 0.39, less than the 10 that crowding a
            // key costs at least, so a crowded place never beats a free one.
            const float score = crowd(tries[n], out, obstacles, safe, s) + float(n) * 0.01f;
            if (n == 0 || score < best_score) {
                best = n;
                best_score = score;
            }
        }
        out.labels.push_back(tries[best]);
        obstacles.push_back(tries[best]);
    }
    return out;
}

namespace {

template <class T>
void put(Mut<eui::Node>& node, T eui::Node::*field, T value) {
    // Takes write access only for a new value, so a menu standing still leaves its nodes
    // unwritten.
    if (!(node.read().*field == value)) (*node).*field = value;
}

void place_node(Mut<eui::Node>& node, float left, float top, std::optional<glm::vec2> size) {
    put(node, &eui::Node::left, eui::Val::px(left));
    put(node, &eui::Node::top, eui::Val::px(top));
    if (size) {
        put(node, &eui::Node::width, eui::Val::px(size->x));
        put(node, &eui::Node::height, eui::Val::px(size->y));
    }
}

}  // namespace

void place(PrimaryWindow window, PhoneKeys keys, ResMut<Fan> fan, KeyNodes key_nodes, LabelNodes label_nodes,
           RowNodes row_nodes) {
    const Fan& f = fan.read();
    // Goes on while unfold is above 0, because the folding keys still need their places. Once all
    // is shut the targets are emptied, so hit finds nothing.
    if (!f.open && f.unfold <= 0 && !f.chat_open) {
        if (!f.targets.empty()) fan->targets.clear();
        return;
    }
    auto [e, win] = *window;
    (void)e;
    const hud::Display& display = keys.shown();
    const hud::Screen screen = hud::screen(win, display);
    const float W = screen.width, H = screen.game;
    const safe::Insets in = safe::insets(display.safe, display.upright);
    const float s = fan_scale(H);
    const auto [chat_key, fan_key] = keys.rects(win);
    std::vector<FanTarget> targets;
    if (f.open || f.unfold > 0) {
        const bool tablet = hud::tablet(win, display);
        const auto& old = f.layout;
        // Exact comparison works because the layout keeps the very values it was computed from.
        if (!old || old->scale != s || old->fan_key != fan_key || old->chat_key != chat_key || old->width != W ||
            old->height != H || old->insets != in) {
            FanLayout l = key_layout({fan_key, chat_key, in, W, H, s, tablet});
            const KeyPlace &a = l.keys.front(), &b = l.keys.back();
            const glm::vec2 fc = centre(fan_key), cc = centre(chat_key);
            engine::log::info("fan: layout {} keys, key radius {:.1f}, first {:.0f},{:.0f}, last {:.0f},{:.0f} on "
                              "{:.0f}x{:.0f}, more {:.0f},{:.0f}, chat {:.0f},{:.0f}",
                              l.keys.size(), a.radius, a.centre.x, a.centre.y, b.centre.x, b.centre.y, W, H, fc.x,
                              fc.y, cc.x, cc.y);
            fan->layout = std::move(l);
        }
        const FanLayout& l = *fan.read().layout;
        // Sorting by index makes the targets follow ITEMS whatever order the query has; hit
        // returns the first match, and the comparison at the end needs a steady order.
        std::vector<std::pair<std::size_t, Mut<eui::Node>>> sorted;
        for (auto [k, node] : key_nodes) sorted.emplace_back(k.index, node);
        std::ranges::sort(sorted, {}, &std::pair<std::size_t, Mut<eui::Node>>::first);
        for (auto& [index, node] : sorted) {
            if (index >= l.keys.size()) continue;
            const KeyPlace& k = l.keys[index];
            // The node stays 38 * s square even for a shrunk arc; the target gets the smaller
            // radius.
            place_node(node, k.centre.x - 19 * s, k.centre.y - 19 * s, glm::vec2(38 * s));
            targets.push_back({k.centre, false, std::uint8_t(ITEMS[index].item), k.radius});
        }
        for (auto [label, node] : label_nodes) {
            if (label.index >= l.labels.size()) continue;
            const ui::Rect& r = l.labels[label.index];
            place_node(node, r.x0, r.y0, glm::vec2(r.width(), r.height()));
        }
        if (fan.read().origin != centre(fan_key)) fan->origin = centre(fan_key);
        if (fan.read().key_half != 19 * s) fan->key_half = 19 * s;
        if (fan.read().arc_centre != l.anchor) fan->arc_centre = l.anchor;
        if (fan.read().arc_radius != l.radius) fan->arc_radius = l.radius;
        std::vector<float> angles;
        if (!tablet)
            for (const KeyPlace& k : l.keys) angles.push_back(k.angle);
        if (fan.read().key_angles != angles) fan->key_angles = std::move(angles);
    }
    if (f.chat_open) {
        const float bottom = chat_key.y0 - 6;
        // Rows of 44 * s are stacked above the Chat key and squeezed when the top is near. At
        // scale 1 without insets, a Chat key at 300 gives a pitch of 44, one at 200 gives 188 / 5
        // = 37.6.
        const float top = std::max(bottom - 5 * 44 * s, in.top + 6);
        float left = chat_key.x0;
        if (bottom > H / 3 && top < 2 * H / 3) left = std::max(left, in.left + 6);
        const float pitch = (bottom - top) / 5;
        for (auto [row, node] : row_nodes) {
            if (row.index >= ROWS.size()) continue;
            place_node(node, left, top + pitch * float(row.index), std::nullopt);
        }
        // The box in hit is 44 high whatever the pitch, so at 37.6 neighbours overlap and the
        // upper row, pushed first, wins.
        for (std::size_t i = 0; i < ROWS.size(); ++i)
            targets.push_back({{left + 70 * s, top + pitch * (float(i) + 0.5f)}, true, std::uint8_t(ROWS[i].row), 0});
    }
    if (fan.read().targets != targets) fan->targets = std::move(targets);
}

}  // namespace fan
