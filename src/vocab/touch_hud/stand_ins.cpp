// touch_hud::stand_in: dark round faces with a gold rim, white line glyphs and the bar tab's
// plate with its chevron, drawn pixel by pixel.
#include "vocab/touch_hud/stand_ins.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

namespace touch_hud {

namespace {

using Px = std::optional<std::array<std::uint8_t, 4>>;
using Ink = std::function<Px(float x, float y)>;  // x, y in 0..1 of the picture

std::optional<engine::render::Image> draw(std::uint32_t w, std::uint32_t h, const Ink& ink) {
    std::vector<std::uint8_t> px(std::size_t(w) * h * 4, 0);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            if (Px c = ink((float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h)))
                std::copy(c->begin(), c->end(), px.begin() + (std::size_t(y) * w + x) * 4);
    return engine::render::Image::from_rgba(w, h, px);
}

constexpr std::array<std::uint8_t, 4> WHITE{255, 255, 255, 255};
float dist(float x, float y, float cx, float cy) { return std::hypot(x - cx, y - cy); }
bool in(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }

// A face for a disc of `disc` logical pixels inside its 16-pixel margin; `glow` brightens the rim.
Ink face(float disc, bool glow) {
    const float whole = disc + 32, r = disc / 2 / whole;
    return [r, glow](float x, float y) -> Px {
        const float d = dist(x, y, 0.5f, 0.5f);
        if (d < r * 0.9f) return std::array<std::uint8_t, 4>{22, 18, 14, 235};
        if (d < r) return glow ? std::array<std::uint8_t, 4>{255, 226, 150, 255} : std::array<std::uint8_t, 4>{190, 150, 80, 255};
        if (glow && d < r * 1.25f) return std::array<std::uint8_t, 4>{255, 210, 120, std::uint8_t(120 * (1.25f - d / r) / 0.25f)};
        return std::nullopt;
    };
}

Ink glyph(std::string_view name) {
    const std::string n(name);
    return [n](float x, float y) -> Px {
        bool on = false;
        if (n == "menu") on = in(x, y, 0.2f, 0.25f, 0.8f, 0.33f) || in(x, y, 0.2f, 0.46f, 0.8f, 0.54f) || in(x, y, 0.2f, 0.67f, 0.8f, 0.75f);
        else if (n == "chat") on = (in(x, y, 0.15f, 0.2f, 0.85f, 0.65f) && !in(x, y, 0.21f, 0.26f, 0.79f, 0.59f)) ||
                                   (x > 0.3f && x < 0.42f && y >= 0.65f && y < 0.65f + (0.42f - x));
        else if (n == "more" || n == "look" || n == "party" || n == "trade")
            on = dist(x, y, 0.25f, 0.5f) < 0.08f || dist(x, y, 0.5f, 0.5f) < 0.08f || dist(x, y, 0.75f, 0.5f) < 0.08f;
        return on ? Px(WHITE) : std::nullopt;
    };
}

// The bar tab: a dark plate with a gold border and a chevron up or down.
Ink tab(bool up) {
    return [up](float x, float y) -> Px {
        if (!in(x, y, 0.02f, 0.05f, 0.98f, 0.95f)) return std::nullopt;
        if (!in(x, y, 0.04f, 0.14f, 0.96f, 0.86f)) return std::array<std::uint8_t, 4>{190, 150, 80, 255};
        // The apex where the chevron points: up at the top, down at the bottom.
        const float v = up ? 0.3f + std::abs(x - 0.5f) * 3.2f : 0.7f - std::abs(x - 0.5f) * 3.2f;
        if (std::abs(x - 0.5f) < 0.08f && std::abs(y - v) < 0.11f) return WHITE;
        return std::array<std::uint8_t, 4>{20, 16, 12, 225};
    };
}

}  // namespace

std::optional<engine::render::Image> stand_in(std::string_view name) {
    if (name == "face_44") return draw(76, 76, face(44, false));
    if (name == "face_50_held") return draw(82, 82, face(50, true));
    if (name == "tab_up" || name == "tab_down") return draw(128, 28, tab(name == "tab_up"));
    if (name == "menu" || name == "chat" || name == "more" || name == "look" || name == "party" || name == "trade")
        return draw(48, 48, glyph(name));
    return std::nullopt;
}

engine::asset::Handle<engine::render::Image> picture(const Icons& icons, std::string_view name,
                                                     engine::asset::Assets<engine::render::Image>* images,
                                                     StandIns& made) {
    if (const auto h = icons.get(name); !h.is_default()) return h;
    for (const auto& [n, h] : made.made)
        if (n == name) return h;
    if (!images) return {};
    std::optional<engine::render::Image> img = stand_in(name);
    if (!img) return {};
    const auto h = images->add(std::move(*img));
    made.made.emplace_back(std::string(name), h);
    return h;
}

}  // namespace touch_hud
