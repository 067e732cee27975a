// Runs one of the data-file decoders on a byte string; shared by the libFuzzer target and
// the corruption table test. Touches every result so nothing is optimised away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "vorn/bmd.hpp"
#include "vorn/scramble.hpp"
#include "vorn/terrain.hpp"
#include "vorn/texture.hpp"

namespace formats_fuzz {

enum class Parser : std::uint8_t { Ozj, Ozt, Rle, Bmd, Heights, Att, Objects, Walk, Terrain, Count };

inline std::size_t parse(Parser which, std::span<const std::uint8_t> data) {
    std::size_t seen = 0;
    switch (which) {
    case Parser::Ozj:
        if (auto t = vorn::decode_ozj(data)) seen = t->rgba.size();
        break;
    case Parser::Ozt:
        if (auto t = vorn::decode_ozt(data)) seen = t->rgba.size();
        break;
    case Parser::Rle: {
        // The first two bytes pick the wanted size (up to 256 KiB).
        if (data.size() < 2) break;
        const std::size_t wanted = (std::size_t{data[0]} << 10) | (std::size_t{data[1]} << 2);
        if (auto px = vorn::untga_rle(data.subspan(2), wanted)) seen = px->size();
        break;
    }
    case Parser::Bmd:
        if (auto b = vorn::Bmd::parse(data)) {
            for (const auto& m : b->meshes) seen += m.cards().size() + m.corners.size();
            seen += b->bones.size();
        }
        break;
    case Parser::Heights:
        if (auto h = vorn::decode_heights(data)) seen = h->size();
        break;
    case Parser::Att:
        if (auto a = vorn::decode_att(vorn::xor3(vorn::decrypt(data)))) seen = a->size();
        break;
    case Parser::Objects:
        if (auto o = vorn::decode_objects(vorn::decrypt(data))) seen = o->size();
        break;
    case Parser::Walk: {
        vorn::Terrain t;
        seen = t.use_server_walk_bytes(data) ? t.attr.size() : 0;
        break;
    }
    case Parser::Terrain: {
        // Heights and tile map from one string: the map is whatever follows 65,536 bytes.
        const auto cut = std::min<std::size_t>(data.size(), 65'536);
        if (auto t = vorn::Terrain::assemble(data.first(cut), vorn::decode_ozj(data), data.subspan(cut), {})) {
            seen = t->layer1.size();
            const float x = data.empty() ? 0.0f : float(data[0]) * 1000.0f - 50000.0f;
            seen += static_cast<std::size_t>(t->height_at(x, -x) != 0.0f);
            t->set_attr(-x > 0 ? 1 : -1000, 0, 1000, 3, 0x0F, true);
        }
        break;
    }
    case Parser::Count:
        break;
    }
    return seen;
}

}  // namespace formats_fuzz
