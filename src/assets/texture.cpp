// Texture names, pixel variants and interface-path test of the loader.
#include "assets/texture.hpp"

#include <algorithm>

namespace assets {

namespace {

// Only `a` is lowered, so `b` must be given in lower case.
bool iequals3(std::string_view a, std::string_view b) {
    if (a.size() != 3 || b.size() != 3) return false;
    for (std::size_t i = 0; i < 3; ++i) {
        const char c = (a[i] >= 'A' && a[i] <= 'Z') ? char(a[i] - 'A' + 'a') : a[i];
        if (c != b[i]) return false;
    }
    return true;
}

// Calls f with a pointer to each pixel's four bytes, which it may change; a partial pixel at the
// end is skipped.
template <class F>
void each_pixel(vorn::Texture& t, F f) {
    for (std::size_t i = 0; i + 3 < t.rgba.size(); i += 4) f(&t.rgba[i]);
}

}  // namespace

std::filesystem::path texture_path(const std::filesystem::path& folder, std::string_view name) {
    // Both separators are cut, so "Item\Sword.TGA" gives "Sword.OZT" in the folder. Only the last
    // dot splits off an extension, and a name without one gets ".OZJ".
    const auto slash = name.find_last_of("\\/");
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    std::string_view stem = name, ext;
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos) {
        stem = name.substr(0, dot);
        ext = name.substr(dot + 1);
    }
    std::string file(stem);
    file += iequals3(ext, "tga") ? ".OZT" : ".OZJ";
    return folder / file;
}

bool is_interface_path(const std::filesystem::path& path) {
    return std::any_of(path.begin(), path.end(),
                       [](const auto& part) { return part == "Interface" || part == "Logo"; });
}

void to_additive(vorn::Texture& t) {
    each_pixel(t, [](std::uint8_t* p) {
        // The colours must be scaled before alpha is overwritten. Division truncates: 200 at alpha
        // 128 gives 100.
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(p[c] * p[3] / 255);
        p[3] = 255;
    });
}

void to_mask(vorn::Texture& t) {
    each_pixel(t, [](std::uint8_t* p) {
        // The weights add up to 100, so opaque white gives 100 * 255 * 255 / 25500 = 255 and the
        // result fits a byte.
        const std::uint32_t l = (30u * p[0] + 59u * p[1] + 11u * p[2]) * p[3] / 25500u;
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(l);
        p[3] = 255;
    });
}

void cut_alpha(vorn::Texture& t) {
    each_pixel(t, [](std::uint8_t* p) {
        if (p[3] < 64) p[3] = 0;
    });
}

void invert(vorn::Texture& t) {
    each_pixel(t, [](std::uint8_t* p) {
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(255 - p[c]);
    });
}

void screen(vorn::Texture& t) {
    each_pixel(t, [](std::uint8_t* p) {
        // Both 0 and 255 become 0, and the middle peaks at 63; alpha is kept.
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(p[c] * (255 - p[c]) / 255);
    });
}

}  // namespace assets
