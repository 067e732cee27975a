// touch_hud::load: the touch HUD's pictures and its font, built into the program, decoded into
// touch_hud::Icons; and the round skill sheets behind touch_hud::RoundIcons.
#include <algorithm>
#include <cmath>
#include <future>
#include <iterator>
#include <thread>
#include <utility>

#include "engine/log/log.hpp"
#include "touch_pictures/font.hpp"
#include "touch_pictures/pictures.hpp"
#include "engine/ui/fonts.hpp"
#include "skills/bar.hpp"
#include "touch_hud/touch_hud.hpp"
#include "vorn/files.hpp"
#include "vorn/texture.hpp"

namespace touch_hud {

namespace log = engine::log;
using engine::render::Image;

// Takes the pixels over by move. If no image can be made from them, the result is an empty handle
// and nothing is added to images.
ImageHandle add_picture(Images& images, std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> rgba) {
    std::optional<Image> img = Image::from_rgba(width, height, std::move(rgba), engine::render::Sampler::linear_clamp());
    if (!img) return {};
    return images.add(std::move(*img));
}

std::vector<Embedded> built_pictures() {
    std::vector<Embedded> out;
    for (const auto& f : touch_pictures::FILES) out.push_back({f.name, f.bytes});
    return out;
}

std::span<const std::uint8_t> built_font() { return touch_font::FILES[0].bytes; }

namespace {

// The pictures of PICTURES decoded, in its order: on a few threads, since they are needed
// before the first frame and each costs its decode alone.
std::vector<std::optional<vorn::Texture>> decode_all(std::span<const Embedded> pictures) {
    // One slot per picture is made before any thread starts. The vector never grows while they
    // write, and each index belongs to one thread, so no lock is needed.
    std::vector<std::optional<vorn::Texture>> out(std::size(PICTURES));
    const auto part = [&](std::size_t from, std::size_t step) {
        // Each part takes every step-th picture: with four threads, part 1 decodes 1, 5, 9 and so
        // on. A name not found among the embedded files leaves its slot empty, which load_icons
        // reports.
        for (std::size_t i = from; i < std::size(PICTURES); i += step) {
            const auto built = std::ranges::find(pictures, PICTURES[i].name, &Embedded::name);
            if (built != pictures.end()) out[i] = vorn::decode_picture(built->bytes);
        }
    };
    // hardware_concurrency may return 0 when the count is unknown. The clamp makes that 1, and the
    // calling thread then decodes everything itself.
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::future<void>> others;
    for (std::size_t t = 1; t < threads; ++t) others.push_back(std::async(std::launch::async, part, t, threads));
    part(0, threads);
    // Waits for the other parts before out is returned, since they write into it by reference.
    // get() also passes on an exception thrown in a part.
    for (auto& f : others) f.get();
    return out;
}

}  // namespace

// Only the decoding is spread over threads; images and fonts are touched by the calling thread
// alone. A picture that fails is logged and left out of the map, and the rest still load.
Icons load_icons(Images& images, Fonts* fonts, std::span<const Embedded> pictures) {
    Icons out;
    std::vector<std::optional<vorn::Texture>> decoded = decode_all(pictures);
    for (std::size_t i = 0; i < std::size(PICTURES); ++i) {
        const Picture& p = PICTURES[i];
        std::optional<vorn::Texture>& pic = decoded[i];
        if (!pic) {
            log::warn("touch_hud: picture {} doesn't decode", p.name);
            continue;
        }
        out.pictures.emplace(std::string(p.name), add_picture(images, pic->width, pic->height, std::move(pic->rgba)));
    }
    if (fonts) {
        const std::span<const std::uint8_t> font = built_font();
        // The font's bytes are copied because Font holds its own vector, while built_font only
        // gives a span.
        out.font = fonts->add(engine::asset::Font{std::string(FONT_NAME), std::vector<std::uint8_t>(font.begin(), font.end())});
    }
    log::info("touch_hud: {} pictures", out.pictures.size());
    return out;
}

Icons load_icons(Images& images, Fonts* fonts) { return load_icons(images, fonts, built_pictures()); }

void load(engine::ecs::Commands commands, std::optional<engine::ecs::ResMut<Images>> images,
          std::optional<engine::ecs::ResMut<Fonts>> fonts) {
    // Without the image store no Icons resource is inserted, and draw_tab does nothing as long as
    // it is absent. A missing font store only leaves the font unset.
    if (!images) return;
    commands.insert_resource(load_icons(**images, fonts ? &**fonts : nullptr));
}

// Turns the icon's corner into a column and row, then into the 160 px cell at the same place on
// the round sheet. Column 2, row 1 gives (320, 160) to (480, 320). Rounding absorbs float error in
// the division.
engine::ui::Rect round_rect(const engine::ui::Rect& icon) {
    const glm::vec2 cell{std::round(icon.min.x / skills::SHEET_W), std::round(icon.min.y / skills::SHEET_H)};
    return {cell * 160.0f, (cell + 1.0f) * 160.0f};
}

// Cuts at the first dot, so icons.jpg becomes round_icons.png. A name without a dot is kept whole,
// as find then returns npos.
std::string round_file(std::string_view sheet) {
    return "round_" + std::string(sheet.substr(0, sheet.find('.'))) + ".png";
}

// Loads a sheet the first time one of its skills is asked for and finds it in sheets afterwards,
// so all skills on a sheet share one image.
std::optional<std::pair<ImageHandle, engine::ui::Rect>> RoundIcons::get(Images& images, std::uint16_t skill,
                                                                          bool greyed) {
    const skills::Icon icon = skills::skill_icon(skill, greyed);
    auto it = sheets.find(icon.file);
    if (it == sheets.end()) {
        const std::filesystem::path path = vorn::hd_dir() / "Interface" / round_file(icon.file);
        std::optional<ImageHandle> handle;
        std::optional<vorn::Texture> pic;
        if (auto bytes = vorn::read(path)) pic = vorn::decode_picture(*bytes);
        if (pic) {
            log::info("touch_hud: round skill pictures {}", path.string());
            handle = add_picture(images, pic->width, pic->height, std::move(pic->rgba));
        }
        // A failed load is stored too, as an empty optional. The file is then tried once, not on
        // every call, and a sheet added to the disk later isn't picked up by this object.
        it = sheets.emplace(std::string(icon.file), handle).first;
    }
    if (!it->second) return std::nullopt;
    return std::pair{*it->second, round_rect(icon.cell)};
}

}  // namespace touch_hud
