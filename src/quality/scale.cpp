// Render scale: while playing with the 3D resolution below 100 %, or with the world narrowed to
// a viewport, the orbit camera draws into a small image that a full-window UI node with the
// gamma material shows under every other node; quality::follow keeps image cameras mapped onto
// the window after a resize.
#include "dev/dev.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/quality/picture.hpp"
#include "vocab/player/player.hpp"
#include "quality/systems.hpp"
#include "shaders/quality_shaders.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quality {

using namespace engine::ecs;
using engine::asset::Assets;
using engine::asset::Handle;
using engine::render::Camera;
using engine::render::Image;
using engine::render::RenderTarget;
using engine::ui::UiMaterial;
using engine::window::PrimaryWindow;
using engine::window::Window;

namespace {


// The screen: the offscreen image when a developer run draws into one, else the window.
struct Screen {
    RenderTarget target;
    std::uint32_t width = 0, height = 0;  // physical pixels
};

std::optional<Screen> screen_of(const Window* window, const std::optional<Res<dev::Offscreen>>& offscreen,
                                const Assets<Image>& images) {
    if (offscreen) {
        if (const Image* im = images.try_get((*offscreen)->image))
            return Screen{RenderTarget::to_image((*offscreen)->image), im->width, im->height};
    }
    if (!window) return std::nullopt;
    return Screen{RenderTarget::window(), window->physical_width(), window->physical_height()};
}

}  // namespace

std::pair<std::uint32_t, std::uint32_t> small_size(std::uint32_t width, std::uint32_t height, std::uint8_t percent) {
    // 64 bits: width x percent of a large screen passes 32 bits.
    auto part = [percent](std::uint32_t side) {
        return std::max<std::uint32_t>(1, std::uint32_t(std::uint64_t(side) * percent / 100));
    };
    return {part(width), part(height)};
}

std::optional<std::uint8_t> view_scale_of(std::string_view setting) {
    const auto n = text::parse_uint<std::uint64_t>(setting);
    if (!n) return std::nullopt;
    return std::uint8_t(std::clamp<std::uint64_t>(*n, LEAST_VIEW_PERCENT, 100));
}

std::uint8_t view_percent(std::uint8_t option, bool smooths, const ViewScale& scale) {
    if (option < 100) return option;
    return smooths ? std::clamp<std::uint8_t>(scale.software, LEAST_VIEW_PERCENT, 100) : 100;
}

UiMaterial Gamma::material() const {
    UiMaterial m;
    // The quad variant needs fine derivatives, so its own GLSL version heads it.
    if (enlarge == Enlarge::SmoothQuad) m.fragment = "#version 450 core\n#define ENLARGE_SMOOTH 2\n";
    else if (enlarge == Enlarge::Smooth) m.fragment = "#define ENLARGE_SMOOTH 1\n";
    m.fragment += shaders::GAMMA;
    m.textures.emplace_back("u_image", image);
    // Opaque over the whole window and under every node: no blend, so the target is not read.
    m.blend = engine::render::BlendState{};
    return m;
}

namespace {

const Window* first_window(const Windows& windows) {
    for (const Window& w : windows) return &w;
    return nullptr;
}

// The orbit camera goes back to the screen and the small image, its UI camera and gamma node go.
void undo_small(Commands& commands, OrbitCams& orbit, Entity cam, const std::optional<Screen>& scr,
                ScaleAssets& assets, const Small& old) {
    commands.entity(old.ui_camera).despawn();
    commands.entity(old.node).despawn();
    if (old.camera == cam) {
        auto c = std::get<1>(orbit.get(cam));
        c->target = scr ? scr->target : RenderTarget::window();
        c->order = 0;
        c->msaa_samples = old.samples;
        commands.entity(cam).insert(engine::ui::IsDefaultUiCamera{});
    }
    assets.images->remove(old.image);
    assets.materials->remove(old.material);
}

// The camera that draws the UI, with the gamma node over the small image, onto the screen.
Entity spawn_ui_camera(Commands& commands, const Screen& scr) {
    Camera ui_cam;
    ui_cam.target = scr.target;
    ui_cam.msaa_samples = 1;
    return commands
        .spawn(std::move(ui_cam), engine::render::Transform{}, engine::render::GlobalTransform{},
               engine::ui::IsDefaultUiCamera{})
        .id();
}

// The full-window node that shows the small image through the gamma pass, under every other node.
Entity spawn_gamma_node(Commands& commands, Handle<UiMaterial> material) {
    engine::ui::Node n = engine::ui::Node::absolute();
    n.width = engine::ui::Val::percent(100);
    n.height = engine::ui::Val::percent(100);
    return commands
        .spawn(std::move(n), engine::ui::MaterialNode{material},
               engine::ui::GlobalZIndex{std::numeric_limits<std::int32_t>::min()}, engine::ui::Pickable::ignore(),
               WorldPicture{})
        .id();
}

// How the gamma pass enlarges: where the renderer would smooth a camera that asks for
// antialiasing in a pass of its own, the enlarging pass smooths in its place.
Enlarge enlarge_for(const ScaleChoice& choice, std::uint32_t samples) {
    if (samples <= 1 || !choice.smooths()) return Enlarge::Plain;
    return (*choice.renderer)->fine_derivatives ? Enlarge::SmoothQuad : Enlarge::Smooth;
}

// The orbit camera draws first, into a small image of `size`; the UI camera shows it.
Small make_small(Commands& commands, OrbitCams& orbit, Entity cam, const Screen& scr, float logical_width,
                 ScaleAssets& assets, std::pair<std::uint32_t, std::uint32_t> size, const ScaleChoice& choice) {
    Handle<Image> image = assets.images->add(Image::target(size.first, size.second));
    std::uint32_t samples = 1;
    Enlarge enlarge = Enlarge::Plain;
    {
        auto c = std::get<1>(orbit.get(cam));
        c->target = RenderTarget::to_image(image, float(size.first) / std::max(1.0f, logical_width));
        c->order = -1;
        samples = c->msaa_samples;
        enlarge = enlarge_for(choice, samples);
        // One sample into the small image: its edges are smoothed once, as it is enlarged.
        if (enlarge != Enlarge::Plain) c->msaa_samples = 1;
    }
    commands.entity(cam).remove<engine::ui::IsDefaultUiCamera>();
    const Entity ui_camera = spawn_ui_camera(commands, scr);
    Handle<UiMaterial> material = assets.materials->add(Gamma{image, enlarge}.material());
    const Entity node = spawn_gamma_node(commands, material);
    return Small{cam, ui_camera, node, size.first, size.second, image, material, samples, enlarge != Enlarge::Plain};
}

}  // namespace

void scale(Commands commands, OrbitCams orbit, ScaleOutput output, ScaleAssets assets,
           std::optional<Res<engine::app::State<login::Screen>>> screen, ScaleChoice choice,
           Local<std::optional<Small>> small) {
    std::optional<Entity> cam;
    bool narrowed = false;
    for (auto [e, c] : orbit) {
        cam = e;
        narrowed = c.read().viewport.has_value();
        break;
    }
    if (!cam) return;
    const Window* window = first_window(output.windows);
    const std::optional<Screen> scr = screen_of(window, output.offscreen, assets.images.read());
    const std::uint32_t width = scr ? scr->width : 0, height = scr ? scr->height : 0;
    const std::uint8_t percent = view_percent(choice.options->scale, choice.smooths(), *choice.view);
    const bool playing = screen && (*screen)->current == login::Screen::Playing;
    // A camera that draws the interface lays it out in its own viewport: while the world is
    // narrowed (beside the chat's column, in the upright strip) it draws through an image even
    // at full resolution, so the interface keeps the whole window.
    const bool wanted = playing && width != 0 && (percent < 100 || narrowed);
    const auto size = small_size(width, height, percent);

    // The renderer is known only once it has drawn: a small image made before then is made again.
    if (wanted && *small && (*small)->camera == *cam && (*small)->width == size.first && (*small)->height == size.second &&
        (*small)->smooths == (enlarge_for(choice, (*small)->samples) != Enlarge::Plain))
        return;
    if (!wanted && !*small) return;
    if (*small) {
        undo_small(commands, orbit, *cam, scr, assets, **small);
        small->reset();
    }
    if (!wanted) {
        engine::log::info("quality: 3D at the screen's resolution");
        return;
    }
    *small = make_small(commands, orbit, *cam, *scr, window ? window->width() : float(width), assets, size, choice);
    engine::log::info("quality: 3D at {}% ({}x{} of {}x{}){}{}", percent, size.first, size.second, width, height,
                      (*small)->smooths ? ", edges smoothed as it is enlarged" : "",
                      percent < 100 ? "" : ", through an image while the world is narrowed");
}

void follow(Query<Mut<Camera>> cameras, Query<const Window, With<PrimaryWindow>> windows,
            std::optional<Res<dev::Offscreen>> offscreen, ResMut<Assets<Image>> images) {
    const Window* window = nullptr;
    for (const Window& w : windows) {
        window = &w;
        break;
    }
    if (!window) return;
    const float lw = window->width(), lh = window->height();
    if (offscreen) {
        const Handle<Image> h = (*offscreen)->image;
        const std::uint32_t want_w = std::max<std::uint32_t>(1, std::uint32_t(std::max(lw, 0.0f)));
        const std::uint32_t want_h = std::max<std::uint32_t>(1, std::uint32_t(std::max(lh, 0.0f)));
        if (const Image* im = images.read().try_get(h); im && (im->width != want_w || im->height != want_h)) {
            Image& target = images->get_mut(h);
            target.width = want_w;
            target.height = want_h;
            engine::log::info("quality: the offscreen screen is {}x{} now (the window's units)", want_w, want_h);
        }
    }
    for (auto c : cameras) {
        if (!c.read().target.image) continue;
        const Image* im = images.read().try_get(*c.read().target.image);
        if (!im) continue;
        const float next = float(im->width) / std::max(1.0f, lw);
        const float was = c.read().target.scale_factor;
        if (!(std::abs(next - was) > 0.0001f)) continue;
        engine::log::info("quality: a {}x{} image draws at scale {:.4f} (was {:.4f}): the window is {}x{} units", im->width,
                          im->height, next, was, lw, lh);
        c->target.scale_factor = next;
    }
}

}  // namespace quality
