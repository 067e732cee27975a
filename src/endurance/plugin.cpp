// The worn-gear warning's plug-in: its build step, then the start-up that loads the pictures
// and spawns the pieces, and the frame system that lets them follow the worn gear.
#include "endurance/plugin.hpp"

#include <fmt/format.h>

#include "assets/loader.hpp"
#include "endurance/endurance.hpp"
#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/log/log.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/components.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/login/screen.hpp"

namespace endurance {

namespace {

using namespace engine::ecs;
using engine::render::Visibility;

struct Images;
void load(assets::Loader loader, Commands commands);
void spawn(Commands commands);
void update(std::optional<Res<inventory::Inventory>> inv, std::optional<Res<Images>> images, Local<std::string> last,
            Query<const Piece, Mut<hud::Virt>, Mut<Visibility>> pieces,
            Query<const PieceImage, Mut<engine::ui::ImageNode>> pictures,
            Query<const PieceTint, Mut<engine::ui::BackgroundColor>> tints);
void hide(Query<const Piece, Mut<Visibility>> pieces);

}  // namespace

void EndurancePlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.add_systems(Startup, systems(load, spawn));
    app.add_systems(Update, systems(update).run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), hide);
}

namespace {

using namespace engine::ecs;
using engine::render::Visibility;
using engine::ui::Val;

// Resource: the ten pictures by name; a picture that cannot be read keeps an empty handle.
struct Images {
    std::vector<std::pair<std::string_view, engine::asset::Handle<engine::render::Image>>> list;
};

constexpr std::string_view NAMES[] = {"weapon", "shield", "cap", "upper", "lower", "gloves", "boots", "wing", "necklace", "ring"};
static_assert(std::size(NAMES) == 10);

void load(assets::Loader loader, Commands commands) {
    Images images;
    for (std::string_view n : NAMES) {
        const auto tex = loader.load(fmt::format("Interface/newui_durable_{}.OZT", n), false);
        images.list.emplace_back(n, tex ? tex->image : engine::asset::Handle<engine::render::Image>{});
    }
    commands.insert_resource(std::move(images));
}

void spawn(Commands commands) {
    for (std::uint8_t i = 0; i < 12; ++i) {
        const Entity piece =
            commands.spawn(engine::ui::Node::absolute(), hud::Virt{}, hud::HudPart{}, Visibility::Hidden, Piece{i}).id();
        engine::ui::Node full = engine::ui::Node::absolute();
        full.width = full.height = Val::percent(100);
        commands.spawn(full, engine::ui::ImageNode{}, PieceImage{i}, ChildOf{piece});
        for (std::uint8_t kind = 0; kind < 3; ++kind) {
            engine::ui::Node t = engine::ui::Node::absolute();
            t.height = Val::percent(100);
            t.width = Val::percent(kind == 0 ? 100 : 50);
            t.left = Val::percent(kind == 2 ? 50 : 0);
            commands.spawn(t, engine::ui::BackgroundColor{engine::render::NONE}, PieceTint{i, kind}, ChildOf{piece});
        }
    }
}

engine::render::Color colour_of(std::uint32_t argb) {
    auto c = [argb](int shift) { return float((argb >> shift) & 0xFF) / 255.0f; };
    return engine::render::Color::srgb(c(16), c(8), c(0), c(24));
}

template <class T>
void set(Mut<T>& at, const T& value) {
    if (!(*at == value)) *at = value;
}

void update(std::optional<Res<inventory::Inventory>> inv, std::optional<Res<Images>> images, Local<std::string> last,
            Query<const Piece, Mut<hud::Virt>, Mut<Visibility>> pieces,
            Query<const PieceImage, Mut<engine::ui::ImageNode>> pictures,
            Query<const PieceTint, Mut<engine::ui::BackgroundColor>> tints) {
    if (!inv) return;
    // The game area's right edge: the full virtual width while no window docks at the right.
    const std::vector<Icon> now = icons(**inv, 640.0f);
    for (auto [piece, virt, vis] : pieces) {
        if (piece.index >= now.size()) {
            set(vis, Visibility::Hidden);
            continue;
        }
        const auto [x, y] = now[piece.index].position;
        set(virt, hud::Virt{x, y, x + 23, y + 23});
        set(vis, Visibility::Visible);
    }
    for (auto [pic, node] : pictures) {
        if (pic.piece >= now.size() || !images) continue;
        for (const auto& [name, handle] : (*images)->list)
            if (name == now[pic.piece].picture && node->image != handle) node->image = handle;
    }
    for (auto [tint, bg] : tints) {
        engine::ui::BackgroundColor want{engine::render::NONE};
        if (tint.piece < now.size())
            for (const Tint& t : now[tint.piece].tints)
                if (t.kind == tint.kind) want.color = colour_of(t.colour);
        set(bg, want);
    }
    const std::string text = summary(now);
    if (text == *last) return;
    *last = text;
    if (!text.empty()) engine::log::info("endurance: worn gear at or below half: {}", text);
}

void hide(Query<const Piece, Mut<Visibility>> pieces) {
    for (auto [piece, vis] : pieces) set(vis, Visibility::Hidden);
}

}  // namespace

}  // namespace endurance
