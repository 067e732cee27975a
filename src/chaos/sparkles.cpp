// The sparkles of a mix: while the sparkle time runs, 25 times a second, four glittering
// sprites on a random point of every cell the box's items cover, drawn with the additive
// material; counting the time down here is what lets the held answer through.
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "chaos/systems.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/node.hpp"
#include "items/kinds.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/windows/grids.hpp"
#include "vorn/files.hpp"
#include "vorn/texture.hpp"
#include "shaders/additive.hpp"

namespace chaos {

using namespace engine::ecs;
namespace eui = engine::ui;
using engine::asset::Handle;

namespace {

// A tick of 0.04 s makes the 25 a second. The longest step bounds what one late tick takes off the
// sparkle time: after a stall of 2 s it is 0.25 s.
constexpr float TICK = 0.04f, LONGEST_STEP = 0.25f;
constexpr std::uint32_t SEED = 0x9E3779B9u;
constexpr std::string_view TEXTURES[] = {"Shiny01.OZJ", "Shiny02.OZJ", "flare01.OZJ"};
constexpr std::size_t PALETTE = 24;

float unit(std::uint32_t k) { return float(k % 10000) / 10000.0f; }

std::optional<Handle<engine::render::Image>> texture(engine::asset::Assets<engine::render::Image>& images, std::string_view name) {
    const auto t = vorn::load_texture(vorn::data_dir() / "Effect" / name);
    if (!t) {
        engine::log::warn("mix: the sparkle texture {} cannot be read", name);
        return std::nullopt;
    }
    auto image = engine::render::Image::from_rgba(t->width, t->height, t->rgba);
    if (!image) return std::nullopt;
    return images.add(std::move(*image));
}

// The texture is an index into TEXTURES and so into the material lists. With z from 5 to 14, a
// side of 6 makes a sprite 30 to 84 wide.
struct Sprite {
    std::size_t texture;
    float side;  // times z
    bool turned;
};
constexpr Sprite SPRITES[] = {{0, 1, false}, {0, 1, true}, {1, 3, true}, {2, 6, false}};

}  // namespace

// Six reds by four greens: i = 9 has 9 / 4 = 2 and 9 % 4 = 1, so red 0.8 and green 0.5. The last
// red would be 1.1 and is cut to 1.
Color palette(std::size_t i) {
    return Color::linear(std::min(0.6f + 0.1f * float(i / 4), 1.0f), 0.4f + 0.1f * float(i % 4), 0.2f, 1.0f);
}

// A state of 0 would stay 0 for good, which is why glimmer seeds a zero state first.
std::uint32_t next(std::uint32_t& x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

eui::UiMaterial additive(const std::string& fragment, Handle<engine::render::Image> image, Color c) {
    using engine::render::BlendFactor;
    eui::UiMaterial m;
    m.fragment = fragment;
    m.uniforms.emplace_back("color", glm::vec4(c.r, c.g, c.b, c.a));
    m.textures.emplace_back("tex", image);
    // Source and target colours are added at full weight, so where the shader gives black the
    // picture beneath stays unchanged.
    m.blend = engine::render::BlendState{{BlendFactor::One, BlendFactor::One, engine::render::BlendOp::Add},
                                         {BlendFactor::One, BlendFactor::OneMinusSrcAlpha, engine::render::BlendOp::Add}};
    return m;
}

void install_shader(Commands commands) { commands.insert_resource(Shader{std::string(shaders::ADDITIVE)}); }

void glimmer(Commands commands, std::optional<Res<engine::time::Time<>>> clock, ResMut<Mix> mix, Res<windows::Open> open,
             Sparkles sparkles, std::optional<ResMut<engine::asset::Assets<engine::render::Image>>> images,
             std::optional<ResMut<engine::asset::Assets<eui::UiMaterial>>> materials, std::optional<Res<Shader>> shader,
             Local<Glimmer> state) {
    Glimmer& g = *state;
    if (mix.read().sparkle <= 0) {
        g.last_tick.reset();
        return;
    }
    const float now = clock ? (*clock)->elapsed_secs() : 0.0f;
    if (now < g.next_tick) return;
    g.next_tick = now + TICK;
    float dt = TICK;
    // The first tick of a run has no earlier one to measure from and counts as a whole TICK; later
    // ones take the time really passed.
    if (g.last_tick) dt = std::min(std::max(now - *g.last_tick, 0.0f), LONGEST_STEP);
    else g.began = now;
    g.last_tick = now;
    mix->sparkle -= dt;
    // The old sprites go before the checks that may return, so the tick that ends the run also
    // clears the screen.
    for (const Entity e : sparkles) commands.entity(e).despawn();
    // Without the box there are no cells to draw on, so the remaining time is dropped rather than
    // counted down.
    if (!box_open(*open) || !windows::docks(*open).shop) {
        mix->sparkle = 0;
        g.last_tick.reset();
        return;
    }
    if (mix.read().sparkle <= 0) {
        g.last_tick.reset();
        engine::log::info("mix: sparkles end after {:.2f} s", now - g.began);
        g.logged = false;
        return;
    }
    // Built once, on the first tick that has all the resources. A texture that fails leaves its
    // list out and is not tried again.
    if (!g.materials && images && materials && shader) {
        g.materials.emplace();
        for (std::string_view name : TEXTURES) {
            const auto image = texture(**images, name);
            if (!image) continue;
            auto& list = g.materials->emplace_back();
            for (std::size_t i = 0; i < PALETTE; ++i) list.push_back((*materials)->add(additive((*shader)->fragment, *image, palette(i))));
        }
    }
    // SPRITES picks its list by position, so with fewer than three lists nothing is drawn; the
    // time above still runs down.
    if (!g.materials || g.materials->size() < 3) return;
    if (g.random == 0) g.random = SEED;
    const windows::Grid& grid = open->shop->grids.front();
    const auto rect = open->grid_rect(grid.kind);
    if (!rect) return;
    const float s = rect->width() / float(std::max(grid.cols, 1));
    const auto ms = clock ? std::chrono::duration_cast<std::chrono::milliseconds>((*clock)->elapsed()).count() : 0;
    // The angle advances 20 degrees per millisecond and repeats every 100 ms: at 37 ms it is 740
    // degrees, the same as 20.
    const float angle = float(ms % 100) * 20.0f * std::numbers::pi_v<float> / 180.0f;
    std::size_t spawned = 0;
    for (const auto& [slot, item] : grid.items) {
        const auto kind = items::item(item.group, item.number);
        const int w = kind ? kind->width : 1, h = kind ? kind->height : 1;
        // Slots count row by row: in a grid 8 wide, slot 19 is column 3 of row 2.
        const int col = slot % grid.cols, row = slot / grid.cols;
        for (int q = 0; q < h; ++q)
            for (int n = 0; n < w; ++n) {
                // The cast cuts the fraction, so c1 is 0 to 5 and c2 is 0 to 3, and 4 * c1 + c2
                // stays within the 24 materials of a list.
                const std::size_t c1 = std::size_t(std::min(unit(next(g.random)) * 6, 5.0f));
                const std::size_t c2 = std::size_t(std::min(unit(next(g.random)) * 4, 3.0f));
                const float z = std::floor(unit(next(g.random)) * 10) + 5;
                const float fx = unit(next(g.random)), fy = unit(next(g.random));
                const glm::vec2 centre{rect->x0 + (float(col + n) + fx) * s, rect->y0 + (float(row + q) + fy) * s};
                for (const Sprite& sp : SPRITES) {
                    const float half = sp.side * z / 2;
                    commands.spawn(eui::Node::absolute(), hud::Virt{centre.x - half, centre.y - half, centre.x + half, centre.y + half},
                                   eui::MaterialNode{(*g.materials)[sp.texture][4 * c1 + c2]},
                                   eui::UiTransform{{0, 0}, sp.turned ? angle : 0.0f, {1, 1}}, eui::GlobalZIndex{9},
                                   eui::Pickable::ignore(), Sparkle{});
                    ++spawned;
                }
            }
    }
    if (!g.logged) {
        engine::log::info("mix: sparkles on {} sprites, added", spawned);
        g.logged = true;
    }
}

}  // namespace chaos
