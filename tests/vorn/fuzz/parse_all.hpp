// Runs one of the data-file decoders on a byte string; shared by the libFuzzer target and
// the corruption table test. Touches every result so nothing is optimised away, and tells
// `promise` whether each result keeps what its decoder promises (the fuzz target traps on a
// broken one).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "vorn/bmd.hpp"
#include "vorn/scramble.hpp"
#include "vorn/terrain.hpp"
#include "vorn/texture.hpp"

namespace formats_fuzz {

enum class Parser : std::uint8_t { Ozj, Ozt, Rle, Bmd, Heights, Att, Objects, Walk, Terrain, Texture, Count };

template <class Promise>
bool whole_picture(const vorn::Texture& t, Promise& promise) {
    promise(t.width > 0 && t.height > 0 && t.rgba.size() == std::size_t{t.width} * t.height * 4);
    return true;
}

template <class Promise>
std::size_t parse(Parser which, std::span<const std::uint8_t> data, Promise promise) {
    std::size_t seen = 0;
    switch (which) {
    case Parser::Ozj:
        if (auto t = vorn::decode_ozj(data); t && whole_picture(*t, promise)) seen = t->rgba.size();
        break;
    case Parser::Ozt:
        if (auto t = vorn::decode_ozt(data); t && whole_picture(*t, promise)) seen = t->rgba.size();
        break;
    case Parser::Rle: {
        // The first two bytes pick the wanted size (up to 256 KiB).
        if (data.size() < 2) break;
        const std::size_t wanted = (std::size_t{data[0]} << 10) | (std::size_t{data[1]} << 2);
        if (auto px = vorn::untga_rle(data.subspan(2), wanted)) {
            promise(px->size() == wanted);
            seen = px->size();
        }
        break;
    }
    case Parser::Bmd:
        if (auto b = vorn::Bmd::parse(data)) {
            for (const auto& m : b->meshes) {
                promise(m.corners.size() % 3 == 0 && m.cards().size() == m.corners.size() / 3);
                seen += m.corners.size();
            }
            for (const auto& bone : b->bones) {
                if (!bone) continue;
                promise(bone->keys.size() == b->actions.size());
                for (std::size_t a = 0; a < bone->keys.size() && a < b->actions.size(); ++a)
                    promise(bone->keys[a].size() == b->actions[a].keys);
            }
            seen += b->bones.size();
        }
        break;
    case Parser::Heights:
        if (auto h = vorn::decode_heights(data)) {
            promise(h->size() == vorn::CELLS);
            seen = h->size();
        }
        break;
    case Parser::Att: {
        // Both scrambling stages undo each other exactly, so the writers' files read back.
        const auto stage_a = vorn::decrypt(data);
        auto plain = vorn::xor3(stage_a);
        auto again = plain;
        vorn::xor3_in_place(again);
        promise(again == stage_a && vorn::encrypt(stage_a) == std::vector<std::uint8_t>(data.begin(), data.end()));
        if (auto a = vorn::decode_att(plain)) seen = a->size();
        break;
    }
    case Parser::Objects:
        if (auto o = vorn::decode_objects(vorn::decrypt(data))) {
            promise(o->size() * 30 <= data.size());
            seen = o->size();
        }
        break;
    case Parser::Walk: {
        vorn::Terrain t;
        seen = t.use_server_walk_bytes(data) ? t.attr.size() : 0;
        promise(seen == 0 || seen == vorn::CELLS);
        break;
    }
    case Parser::Terrain: {
        // Heights and tile map from one string: the map is whatever follows 65,536 bytes.
        const auto cut = std::min<std::size_t>(data.size(), 65'536);
        if (auto t = vorn::Terrain::assemble(data.first(cut), vorn::decode_ozj(data), data.subspan(cut), {})) {
            promise(t->height.size() == vorn::CELLS && t->light.size() == vorn::CELLS &&
                    t->layer1.size() == vorn::CELLS && t->layer2.size() == vorn::CELLS && t->alpha.size() == vorn::CELLS);
            seen = t->layer1.size();
            const float x = data.empty() ? 0.0f : float(data[0]) * 1000.0f - 50000.0f;
            const float h = t->height_at(x, -x);
            promise(std::isfinite(h));
            seen += static_cast<std::size_t>(h != 0.0f);
            t->set_attr(-x > 0 ? 1 : -1000, 0, 1000, 3, 0x0F, true);
        }
        break;
    }
    case Parser::Texture: {
        // A picture file as the loader hands it over: the first byte picks the extension.
        static constexpr std::string_view EXTENSIONS[] = {"ozj", "ozt", "OZJ", "Ozt", "jpg", "png", "tga", ""};
        if (data.empty()) break;
        if (auto t = vorn::decode_texture(data.subspan(1), EXTENSIONS[data[0] % std::size(EXTENSIONS)]);
            t && whole_picture(*t, promise))
            seen = t->rgba.size();
        break;
    }
    case Parser::Count:
        break;
    }
    return seen;
}

inline std::size_t parse(Parser which, std::span<const std::uint8_t> data) {
    return parse(which, data, [](bool) {});
}

}  // namespace formats_fuzz
