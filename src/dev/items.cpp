// The item viewer: item models in square cells, each framed to fill its cell in its inventory
// turn with its level, excellent and ancient looks, shown over black on the left half of the
// view and again over a white rectangle on the right half; VORN_VIEW_TURN spins them.
#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "dev/script.hpp"
#include "dev/viewer.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "items/item.hpp"
#include "items/kinds.hpp"
#include "items/look.hpp"
#include "vorn/files.hpp"

namespace dev {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

// The items, the white rectangle, the camera and what item_fx draws share this one layer; a part
// left off it would not show in the item camera's picture.
constexpr std::uint32_t ITEM_LAYER = 6;

// Takes trailing x and a letters off in any order and number, so "7xa" gives "7" and text made
// only of flags gives an empty view. The result points into the caller's text.
std::string_view strip_flags(std::string_view s) {
    while (!s.empty() && (s.back() == 'x' || s.back() == 'a')) s.remove_suffix(1);
    return s;
}

std::optional<float> number(std::string_view text) {
    return finite_float(text::trim(text));
}

// A numeric setting; a value that is no number gives the default (the switch check at start
// says so).
float setting(const char* name, float fallback) {
    const auto v = var(name);
    if (!v) return fallback;
    return number(*v).value_or(fallback);
}

// The same pose is asked of every item in the grid, so the action is not checked against any one
// model here.
struct ItemPose {
    std::size_t action = 0;
    float frame = 0;
};
// "2:3.5" gives action 2, frame 3.5. A missing colon, an unreadable part or a negative frame all
// end in the warning and the zero pose.
ItemPose item_pose() {
    const auto v = var("VORN_VIEW_ITEM_POSE");
    if (!v) return {};
    const std::size_t colon = v->find(':');
    if (colon != std::string::npos) {
        const auto a = whole(text::trim(std::string_view(*v).substr(0, colon)), 0xFFFF);
        const auto f = number(std::string_view(*v).substr(colon + 1));
        if (a && f && *f >= 0) return {std::size_t(*a), *f};
    }
    engine::log::warn("VORN_VIEW_ITEM_POSE: \"{}\" is not ACTION:FRAME, action 0 frame 0 shown", *v);
    return {};
}

// Serves only the log line of spawn_item. An action the model lacks counts as one frame, and no
// action counts as fewer.
std::size_t frames_of(const vorn::Bmd& bmd, std::size_t action) {
    if (action >= bmd.actions.size()) return 1;
    return std::max<std::size_t>(vorn::Bmd::loop_keys(bmd.actions[action]), 1);
}

}  // namespace

// Reads GROUP-INDEX+LEVEL with optional flags. "0-3+7xa" splits into "0-3" and "7xa": group 0,
// index 3, level 7, excellent and ancient. Without a plus the level text is "0" and a flag may end
// the first half, so "0-3x" is excellent at level 0. Unreadable parts raise no error here; the
// fields keep their defaults.
ItemEntry item_entry(std::string_view text) {
    const std::size_t plus = text.find('+');
    const std::string_view spec = text.substr(0, plus);
    const std::string_view suffix = plus == std::string_view::npos ? std::string_view("0") : text.substr(plus + 1);
    ItemEntry e;
    e.level = std::uint8_t(whole(strip_flags(suffix), 0xFF).value_or(0));
    std::vector<std::uint16_t> numbers;
    // The part after the last dash is read before the loop ends, so "7" alone still gives a group
    // and leaves the index at its default. Parts that are no number are not stored, and numbers
    // after the second are ignored.
    for (std::string_view rest = strip_flags(spec);;) {
        const std::size_t cut = rest.find('-');
        if (auto n = whole(rest.substr(0, cut), 0xFFFF)) numbers.push_back(std::uint16_t(*n));
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    // Only the low byte is kept: 300 becomes group 44.
    if (!numbers.empty()) e.group = std::uint8_t(numbers[0] & 0xFF);
    if (numbers.size() > 1) e.index = numbers[1];
    // A suffix of digits only makes the search return npos, and substr would throw on that; the
    // min turns it into the end of the suffix, which gives no letters.
    const std::string_view letters = suffix.substr(std::min(suffix.find_first_not_of("0123456789"), suffix.size()));
    e.excellent = letters.find('x') != std::string_view::npos || (!spec.empty() && spec.back() == 'x');
    e.ancient = letters.find('a') != std::string_view::npos || (!spec.empty() && spec.back() == 'a');
    return e;
}

// The product applies from right to left: tilt about X, then yaw about Y, then roll about Z. The
// measuring in reach and the drawing in turn_item must both go through here, or the fitted size
// would belong to another turn than the one shown.
glm::quat item_turn(float tilt, float yaw, float roll) {
    return glm::angleAxis(glm::radians(roll), glm::vec3(0, 0, 1)) * glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(tilt), glm::vec3(1, 0, 0));
}

namespace {

// What every item cell of the view shares.
struct ItemGrid {
    std::uint32_t cols = 1;
    float turn = 0;         // degrees a second VORN_VIEW_TURN spins by
    // The defaults stand when the window query finds nothing.
    float W = 640, H = 480;  // the window, logical pixels
    float side = 480;        // of a square cell
    ItemPose pose;
    float yaw = 0;          // VORN_VIEW_ITEM_YAW, added to every item's own
    bool fx = true;         // VORN_VIEW_FX is not "0"
};

// An empty list still gives one empty entry, and an empty entry between commas keeps its place in
// the grid. The views point into the list, so its string must outlive them.
std::vector<std::string_view> item_texts(std::string_view list) {
    std::vector<std::string_view> out;
    for (std::string_view rest = list;;) {
        const std::size_t cut = rest.find(',');
        out.push_back(text::trim(rest.substr(0, cut)));
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    return out;
}

// Never gives 0, because the grid divides by the column count and takes remainders with it.
std::uint32_t view_columns() {
    const auto v = var("VORN_VIEW_COLS");
    if (!v) return 1;
    if (auto c = whole(text::trim(*v), 0xFFFF); c && *c >= 1) return std::uint32_t(*c);
    engine::log::warn("VORN_VIEW_COLS: \"{}\" is no whole number from 1, one column is used", *v);
    return 1;
}

items::Item item_of(const ItemEntry& entry) {
    items::Item item;
    item.group = entry.group;
    item.number = entry.index;
    item.level = entry.level;
    item.excellent = entry.excellent ? 1 : 0;
    item.ancient = entry.ancient ? 1 : 0;
    return item;
}

// The points of the drawn meshes in the measuring pose.
std::vector<glm::vec3> drawn_points(const vorn::Bmd& model, std::span<const glm::mat4> measure,
                                    const assets::Shine& shine, const assets::ItemView& view) {
    std::vector<glm::vec3> points;
    // Meshes that the item view leaves out do not count, so a part nobody sees cannot shrink the
    // item or shift its centre.
    for (std::size_t m = 0; m < model.meshes.size(); ++m)
        if (view.draws(shine, m, model.meshes[m].texture))
            for (const glm::vec3& p : vorn::skin(model.meshes[m], measure).positions) points.push_back(p);
    return points;
}

// The middle of the bounding box, not the mean of the points, so a dense cluster of vertices does
// not pull it: x from -2 to 10 gives 4. With no points it is the origin.
glm::vec3 box_centre(const std::vector<glm::vec3>& points) {
    if (points.empty()) return glm::vec3(0);
    // The first point replaces both bounds. The upper one must start at lowest(), since min() of a
    // float is a small positive number.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return (lo + hi) * 0.5f;
}

// The widest the points reach across the view from `centre` in the item's turn, or in any of its
// 36 steps about Y when it spins.
float reach(const std::vector<glm::vec3>& points, glm::vec3 centre, float tilt, float yaw, float roll, bool spins) {
    // Starts just above zero because the caller divides by the result, also when there are no
    // points at all.
    float extent = 0.0001f;
    // A spinning item is sampled every 10 degrees, from 0 to 350. The widest turn may fall up to 5
    // degrees between two samples, which adds less than half a percent and fits in the margin
    // spawn_item leaves.
    for (int k = 0; k < (spins ? 36 : 1); ++k) {
        const glm::quat r = item_turn(tilt, yaw + 10.0f * float(k), roll);
        for (const glm::vec3& p : points) {
            const glm::vec3 q = r * (p - centre);
            // Depth is left out, since the flat camera shows an item at the same size at any z.
            extent = std::max({extent, std::abs(q.x), std::abs(q.y)});
        }
    }
    return extent;
}

// The item of entry `j` in its cell, twice: over black and over the white half.
void spawn_item(Commands& commands, assets::Loader& loader, std::string_view text, std::size_t j, ItemGrid& g,
                engine::render::RenderLayers layer) {
    const ItemEntry entry = item_entry(text);
    const items::Item item = item_of(entry);
    const auto path = items::model(item);
    const auto bmd = path ? loader.bmd(*path) : std::nullopt;
    // The cell stays empty and the other items keep theirs, because places follow from the index
    // in the list.
    if (!bmd) {
        engine::log::warn("VORN_VIEW_ITEM: no model for {}", text);
        return;
    }
    const vorn::Bmd& model = **bmd;
    std::vector<glm::mat4> show, measure;
    // Items of groups 7 to 11 are skinned with the bones of the player model rather than their
    // own. The pose setting does not reach them then. If the player model cannot be loaded, they
    // are posed like any other item.
    const auto body = entry.group >= 7 && entry.group <= 11 ? loader.bmd("Player/player.bmd") : std::nullopt;
    if (body) {
        show = measure = (*body)->pose_bent(std::nullopt, 0, std::nullopt, {}, 0);
    } else {
        // Only the shown pose takes the chosen frame. Measuring stays at frame 0 of the action, so
        // stepping through frames moves the item without changing its scale or centre.
        show = model.pose_bent(std::nullopt, g.pose.action, std::nullopt, {}, g.pose.frame);
        measure = model.pose_bent(std::nullopt, g.pose.action, std::nullopt, {}, 0);
    }
    const item_display::Pose look = items::look(item);
    const float tilt = look.rot_x, yaw = g.yaw + look.rot_y, roll = look.rot_z;
    const auto [shine, view] =
        assets::Shine::make(entry.group, entry.index, entry.level, entry.excellent, entry.ancient).as_item();
    const std::vector<glm::vec3> points = drawn_points(model, measure, shine, view);
    const glm::vec3 centre = box_centre(points);
    // The farthest point lands 46% of the cell from its middle, so the item fills 92% of the side.
    // With a side of 480 and a reach of 100 the scale is 2.208, which puts that point 220.8 pixels
    // out of a possible 240.
    const float scale = g.side * 0.46f / reach(points, centre, tilt, yaw, roll, g.turn != 0);
    engine::log::info("VORN_VIEW_ITEM {}/{}+{} exc {} anc {}: {}, turn {}°/s, {:.2f} px a model unit, action {} frame {} "
                      "of {} ({} actions)",
                      entry.group, entry.index, entry.level, entry.excellent, entry.ancient, *path, g.turn, scale,
                      g.pose.action, g.pose.frame, frames_of(model, g.pose.action), model.actions.size());
    const std::filesystem::path folder = (vorn::data_dir() / std::string(*path)).parent_path();
    // Cells fill row by row: with 3 columns, entry 5 stands in column 2 of row 1.
    const std::uint32_t col = std::uint32_t(j % g.cols), row = std::uint32_t(j / g.cols);
    // The origin is the middle of the view and y points up, hence the different signs. In a
    // 640x480 window with cells of 160, column 1 of row 1 has its middle at x = 160 * 1.5 - 320 =
    // -80 and y = 240 - 160 * 1.5 = 0.
    const glm::vec2 spot(g.side * (float(col) + 0.5f) - g.W / 2, g.H / 2 - g.side * (float(row) + 0.5f));
    for (const float shift : {0.0f, g.W / 2}) {
        // The Transform is only a placeholder; turn_item works out the real one from the ViewItem
        // values.
        const Entity e = commands
                             .spawn(Transform{}, engine::render::Visibility::Inherited,
                                    ViewItem{spot + glm::vec2(shift, 0), tilt, yaw, roll, centre, scale})
                             .id();
        loader.still_item(commands, e, model, folder, show, shine, layer);
        // Not every shine yields a wing. Each of the two copies gets its own, which item_fx then
        // draws.
        if (g.fx)
            if (auto wing = effects::StillWing::make(shine, show)) commands.entity(e).insert(std::move(*wing));
    }
}

// The white rectangle over the right half and the flat camera over both.
void spawn_backdrop(Commands& commands, assets::Loader& loader, float W, float H, engine::render::RenderLayers layer) {
    engine::render::StandardMaterial white;
    white.base_color = engine::render::Color::linear(1, 1, 1, 1);
    // Unlit, so that no light tints the white the items are judged against.
    white.unlit = true;
    // Half the window wide and centred a quarter to the right, it covers exactly the right half.
    // At z -2500 it lies far behind the items, which are centred on z 0, yet inside the lens
    // range.
    commands.spawn(engine::render::Mesh3d{loader.meshes.add(engine::render::rectangle(W / 2, H))},
                   engine::render::MeshMaterial3d{loader.materials.add(std::move(white))},
                   Transform::from_xyz(W / 4, 0, -2500), engine::render::Visibility::Inherited, layer);
    engine::render::Camera cam;
    cam.order = 20;
    cam.clear_color = engine::render::ClearColorConfig::custom(engine::render::Color::linear(0, 0, 0, 1));
    engine::render::Orthographic lens;
    // One unit is one logical pixel, the measure that cell places and item scales are worked out
    // in.
    lens.scale = 1;
    // A near plane behind the camera keeps the parts of an item with positive z from being cut
    // off.
    lens.near = -3000;
    lens.far = 3000;
    commands.spawn(std::move(cam), engine::render::Camera3d{}, engine::render::Projection{lens}, Transform{},
                   engine::render::Visibility::Inherited, ViewCam{}, layer);
}

}  // namespace

void view_item(Commands commands, assets::Loader loader,
               Query<const engine::window::Window, With<engine::window::PrimaryWindow>> windows) {
    const auto list = var("VORN_VIEW_ITEM");
    if (!list) return;
    // These views point into `list`, which lives until the function returns.
    const std::vector<std::string_view> texts = item_texts(*list);
    ItemGrid g;
    g.cols = view_columns();
    g.turn = setting("VORN_VIEW_TURN", 0.0f);
    for (const engine::window::Window& w : windows) {
        g.W = w.width();
        g.H = w.height();
    }
    // Rounds up so that a part-filled row counts: 5 items in 2 columns give (5 + 1) / 2 = 3 rows.
    const std::uint32_t rows = std::max<std::uint32_t>(1, std::uint32_t((texts.size() + g.cols - 1) / g.cols));
    // Square cells as tall as the rows allow, but narrow enough that the columns fit the left
    // half: the copies over white stand half a window further right.
    g.side = std::min(g.H / float(rows), g.W / 2 / float(g.cols));
    g.pose = item_pose();
    g.yaw = setting("VORN_VIEW_ITEM_YAW", 0.0f);
    // An unset variable compares unequal too, so only the exact text "0" turns the effects off.
    g.fx = var("VORN_VIEW_FX") != std::optional<std::string>("0");
    const auto layer = engine::render::RenderLayers::layer(ITEM_LAYER);
    for (std::size_t j = 0; j < texts.size(); ++j) spawn_item(commands, loader, texts[j], j, g, layer);
    spawn_backdrop(commands, loader, g.W, g.H, layer);
    keep_interface_aside(commands, loader, {g.W, g.H});
}

// Works out each item's transform from the clock and its ViewItem, not from the previous frame, so
// no rounding error builds up over a long spin.
void turn_item(std::optional<Res<engine::time::Time<>>> time, Query<Mut<Transform>, const ViewItem> items,
               Local<std::optional<glm::vec2>> spin) {
    if (items.empty()) return;
    // Read once, on the first run that finds items, and kept for later runs.
    if (!*spin) *spin = glm::vec2(setting("VORN_SHOT_AT", 4.0f), setting("VORN_VIEW_TURN", 0.0f));
    const float start = (*spin)->x, turn = (*spin)->y;
    const float now = engine::time::now_of(time);
    // Items hold their first turn until the start time. With start 4 and 90 degrees a second,
    // second 6 shows them turned by 180.
    const float w = std::max(now - start, 0.0f) * turn;
    for (auto [t, it] : items) {
        const glm::quat r = item_turn(it.tilt, it.yaw + w, it.roll);
        // The model turns about its own origin, so the turned and scaled centre is taken off to
        // keep the box centre on the spot. Unturned, with spot x 100, centre x 10 and scale 2, the
        // origin goes to 80 and the centre lands on 100.
        const glm::vec3 at = glm::vec3(it.spot, 0) - it.scale * (r * it.centre);
        // Compared through read() first, so that an item at rest is not marked as changed every
        // frame.
        if (t.read().rotation != r || t.read().translation != at || t.read().scale != glm::vec3(it.scale)) {
            t->rotation = r;
            t->translation = at;
            t->scale = glm::vec3(it.scale);
        }
    }
}

// Passes the inverse of the item's current rotation, so it depends on the turn that turn_item has
// last written.
void item_fx(Commands commands, assets::Loader loader, std::optional<Res<engine::time::Time<>>> time,
             Query<Entity, const Transform, Mut<effects::StillWing>> wings) {
    const float ms = engine::time::now_of(time) * 1000;
    const auto layers = engine::render::RenderLayers::layer(ITEM_LAYER);
    for (auto [e, t, wing] : wings)
        wing.bypass_change_detection().draw(commands, loader, e, glm::inverse(t.rotation), layers, ms);
}

}  // namespace dev
