// Writers of synthetic game-data files (see formats.hpp). PNG and JPEG payloads come from
// stb_image_write, compiled here with static linkage.
#include "formats.hpp"

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <cstring>
#include <fstream>
#include <random>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "engine/base/bytes.hpp"
#include "vorn/scramble.hpp"

namespace test_formats {

namespace {

// Write callback for stb_image_write, which may deliver one picture in several chunks. It appends,
// so the chunks join up in order; ctx must be the Bytes that png or jpeg is filling.
void to_vec(void* ctx, void* data, int size) {
    auto* out = static_cast<Bytes*>(ctx);
    const auto* p = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

// Rows are read from p and written to the copy, so no row is overwritten before it is read. With h
// = 3, row 0 takes row 2, row 1 stays and row 2 takes row 0.
Pic flipped(const Pic& p) {
    Pic f = p;
    const std::size_t row = std::size_t{p.w} * 4;
    // With a zero width or a buffer shorter than w * h * 4, the memcpy below would index past the
    // end of the vector.
    if (row == 0 || f.rgba.size() < row * p.h) return f;  // empty or short pictures stay as they are
    for (std::uint32_t y = 0; y < p.h; ++y)
        std::memcpy(&f.rgba[y * row], &p.rgba[(p.h - 1 - y) * row], row);
    return f;
}

// Bottom-up BGRA, as the OZT stores it.
Bytes bgra_bottom_up(const Pic& p) {
    Pic f = flipped(p);
    // Swaps red and blue in place; green and alpha already sit where BGRA wants them. The i + 3
    // bound leaves an incomplete last pixel alone.
    for (std::size_t i = 0; i + 3 < f.rgba.size(); i += 4) std::swap(f.rgba[i], f.rgba[i + 2]);
    return f.rgba;
}

// Writes 22 bytes: the 4-byte prefix and the 18-byte TGA header. The final 8 is the descriptor:
// eight alpha bits, with the origin bit clear, which in TGA means the bottom row comes first.
Bytes ozt_head(std::uint8_t type, std::uint16_t w, std::uint16_t h, std::uint8_t bits) {
    bytes::Writer out;
    out.text("OZT!");                 // prefix, ignored
    out.u8(0).u8(0).u8(type);         // TGA id length, colour map type, image type
    out.zeros(5).u16le(0).u16le(0);   // colour map description, x and y origin
    out.u16le(w).u16le(h).u8(bits).u8(8);
    return out.take();
}

// Fixed 32-byte field, padded with zeros. A name of 32 bytes or more fills it without a
// terminating zero, and the rest is cut.
void name32(bytes::Writer& out, const std::string& s) {
    Bytes b(32, 0);
    std::memcpy(b.data(), s.data(), std::min<std::size_t>(s.size(), 32));
    out.bytes(b);
}

void vec3(bytes::Writer& out, glm::vec3 v) { out.f32le(v.x).f32le(v.y).f32le(v.z); }

}  // namespace

// [SECTION] Pictures

Pic Pic::solid(std::uint32_t w, std::uint32_t h, std::uint8_t r, std::uint8_t g,
               std::uint8_t b, std::uint8_t a) {
    // Widening w first makes the whole product a size_t, so large pictures do not overflow 32-bit
    // arithmetic.
    Pic p{w, h, Bytes(std::size_t{w} * h * 4)};
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = r;
        p.rgba[i + 1] = g;
        p.rgba[i + 2] = b;
        p.rgba[i + 3] = a;
    }
    return p;
}

Pic Pic::pattern(std::uint32_t w, std::uint32_t h) {
    Pic p{w, h, Bytes(std::size_t{w} * h * 4)};
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            auto* px = p.at(x, y);
            // The casts keep the low eight bits, which gives the wrap at 256. The pixel at x = 3,
            // y = 2 becomes (23, 29, 1, 252).
            px[0] = static_cast<std::uint8_t>(x * 7 + y);
            px[1] = static_cast<std::uint8_t>(y * 13 + x);
            px[2] = static_cast<std::uint8_t>(x ^ y);
            px[3] = static_cast<std::uint8_t>(255 - x);
        }
    }
    return p;
}

Bytes png(const Pic& p) {
    Bytes out;
    // The last argument is the row stride in bytes: rows are packed with no padding between them.
    stbi_write_png_to_func(to_vec, &out, int(p.w), int(p.h), 4, p.rgba.data(), int(p.w * 4));
    return out;
}

// JPEG has no alpha channel, so alpha is lost, and colours come back only approximately even at
// high quality. Tests that compare exact pixels need the PNG payload.
Bytes jpeg(const Pic& p, int quality) {
    Bytes out;
    stbi_write_jpg_to_func(to_vec, &out, int(p.w), int(p.h), 4, p.rgba.data(), quality);
    return out;
}

Bytes ozj(const Pic& p, Payload payload, std::uint8_t flip_byte) {
    const Pic stored = flip_byte == 0 ? flipped(p) : p;
    Bytes out(24, 0);
    // Byte 17 is the only prefix byte that can differ from zero, and it has to agree with the row
    // order picked for `stored` above.
    out[17] = flip_byte;
    const Bytes pic = payload == Payload::Png ? png(stored) : jpeg(stored);
    out.insert(out.end(), pic.begin(), pic.end());
    return out;
}

// Image type 2 is uncompressed true colour. `bits` changes only the depth field in the header; the
// pixels written are four bytes each whatever it says.
Bytes ozt(const Pic& p, std::uint8_t bits) {
    Bytes out = ozt_head(2, std::uint16_t(p.w), std::uint16_t(p.h), bits);
    const Bytes px = bgra_bottom_up(p);
    out.insert(out.end(), px.begin(), px.end());
    return out;
}

// Greedy encoder. Each packet starts with a byte holding the pixel count minus one in its low
// seven bits, hence the limit of 128; the high bit marks a run. Pixels A A A B C become 0x82 A,
// then 0x01 B C. Row ends are not known here, so a packet may span two rows.
Bytes tga_rle(std::span<const std::uint8_t> bgra) {
    Bytes out;
    const std::size_t n = bgra.size() / 4;
    auto same = [&](std::size_t a, std::size_t b) {
        return std::memcmp(&bgra[a * 4], &bgra[b * 4], 4) == 0;
    };
    std::size_t i = 0;
    while (i < n) {
        std::size_t run = 1;
        while (i + run < n && run < 128 && same(i, i + run)) ++run;
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            out.insert(out.end(), &bgra[i * 4], &bgra[i * 4] + 4);
            i += run;
            continue;
        }
        // A raw packet stops just before a pixel that equals its successor, leaving that pair to
        // the next run packet. A B B gives 0x00 A, then 0x81 B.
        std::size_t raw = 1;
        while (i + raw < n && raw < 128 && !(i + raw + 1 < n && same(i + raw, i + raw + 1))) ++raw;
        out.push_back(static_cast<std::uint8_t>(raw - 1));
        out.insert(out.end(), &bgra[i * 4], &bgra[i * 4] + raw * 4);
        i += raw;
    }
    return out;
}

// Image type 10 is run-length true colour. The packets are not checked against w * h, so a test
// can pass too few or too many pixels.
Bytes ozt_rle_raw(std::uint16_t w, std::uint16_t h, std::span<const std::uint8_t> packets) {
    Bytes out = ozt_head(10, w, h, 32);
    out.insert(out.end(), packets.begin(), packets.end());
    return out;
}

Bytes ozt_rle(const Pic& p) {
    const Bytes px = bgra_bottom_up(p);
    return ozt_rle_raw(std::uint16_t(p.w), std::uint16_t(p.h), tga_rle(px));
}

// [SECTION] Models

Mesh pieces_mesh(std::size_t big, std::size_t quads) {
    Mesh m;
    // Adds a vertex and returns its index. Positions follow the index, number 4 lying at (4, 2,
    // 1), so no two vertices coincide and pieces connect only through shared indices.
    auto vertex = [&] {
        const auto i = static_cast<float>(m.vertices.size());
        m.vertices.push_back({0, glm::vec3{i, i * 0.5f, 1.0f}});
        return static_cast<std::int16_t>(m.vertices.size() - 1);
    };
    // A fan: one hub and big + 1 rim vertices, all connected.
    if (big > 0) {
        // The hub has to be made first to get index 0. With big = 2 the rim is 1, 2, 3 and the
        // triangles are (0, 1, 2) and (0, 2, 3), each sharing an edge with the one before.
        const auto hub = vertex();
        auto prev = vertex();
        for (std::size_t t = 0; t < big; ++t) {
            const auto next = vertex();
            Tri tri;
            tri.v[0] = hub;
            tri.v[1] = prev;
            tri.v[2] = next;
            m.tris.push_back(tri);
            prev = next;
        }
    }
    for (std::size_t q = 0; q < quads; ++q) {
        Tri tri;
        tri.kind = 4;
        // Four fresh vertices per quad, so it shares none with the fan or with another quad.
        for (auto& v : tri.v) v = vertex();
        m.tris.push_back(tri);
    }
    // One normal and one uv serve the whole mesh. A new Tri refers to entries 0, 1 and 2, so the
    // loop below must reset those indices to 0 or they would point past these lists.
    m.normals.push_back({0, glm::vec3{0, 0, 1}});
    m.uvs.push_back({0, 0});
    for (auto& t : m.tris) {
        for (auto& n : t.n) n = 0;
        for (auto& u : t.uv) u = 0;
    }
    return m;
}

Model tiny_model(std::int16_t keys) {
    Model m;
    Mesh mesh;
    mesh.vertices = {{0, {0, 0, 0}}, {0, {1, 0, 0}}, {0, {0, 1, 0}}};
    mesh.normals = {{0, {0, 0, 1}}, {0, {0, 0, 1}}, {0, {0, 0, 1}}};
    mesh.uvs = {{0, 0}, {1, 0}, {0, 1}};
    // A default Tri is kind 3 with indices 0, 1, 2, which fits the three vertices, normals and uvs
    // above.
    mesh.tris = {Tri{}};
    m.meshes.push_back(mesh);
    m.actions.push_back({keys, false});
    Bone b;
    b.keys.resize(1);
    // Key k sits at x = k, so an interpolated position shows directly which keys it came from.
    // Zero keys leave an empty track, matching the action's count.
    for (std::int16_t k = 0; k < keys; ++k) b.keys[0].push_back({{float(k), 0, 0}, {0, 0, 0}});
    m.bones.push_back(b);
    return m;
}

Bytes bmd_body(const Model& m) {
    bytes::Writer out;
    name32(out, m.name);
    // The three counts come before the data because the lists that follow have no end marker; they
    // must stay in the order meshes, actions, bones.
    out.i16le(std::int16_t(m.meshes.size()))
        .i16le(std::int16_t(m.bones.size()))
        .i16le(std::int16_t(m.actions.size()));
    for (const auto& mesh : m.meshes) {
        out.i16le(std::int16_t(mesh.vertices.size()))
            .i16le(std::int16_t(mesh.normals.size()))
            .i16le(std::int16_t(mesh.uvs.size()))
            .i16le(std::int16_t(mesh.tris.size()))
            .u16le(mesh.texture_id);
        for (const auto& [bone, p] : mesh.vertices) {
            // The constant fills the two bytes after the bone index. A vertex record is 16 bytes;
            // a normal record is 20, with four more filler bytes at its end.
            out.i16le(bone).u16le(0xBEEF);
            vec3(out, p);
        }
        for (const auto& [bone, n] : mesh.normals) {
            out.i16le(bone).u16le(0xBEEF);
            vec3(out, n);
            out.u32le(0xDEADBEEF);
        }
        for (const auto& uv : mesh.uvs) out.f32le(uv.x).f32le(uv.y);
        for (const auto& t : mesh.tris) {
            // Triangle records are a fixed 64 bytes. Vertex indices start at 2, normals at 10 and
            // uvs at 18, four 16-bit values each; bytes 26 to 63 keep the filler.
            Bytes rec(64, 0xCD);
            rec[0] = t.kind;
            rec[1] = 0;
            for (int k = 0; k < 4; ++k) {
                auto put = [&](std::size_t at, std::int16_t v) {
                    rec[at] = static_cast<std::uint8_t>(v & 0xFF);
                    rec[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
                };
                put(2 + 2 * k, t.v[k]);
                put(10 + 2 * k, t.n[k]);
                put(18 + 2 * k, t.uv[k]);
            }
            out.bytes(rec);
        }
        name32(out, mesh.texture);
    }
    for (const auto& a : m.actions) {
        out.i16le(a.keys).u8(a.lock ? 1 : 0);
        // A locked action is followed directly by one vector per key, which a reader has to step
        // over or consume to reach the next action.
        if (a.lock)
            for (std::int16_t k = 0; k < a.keys; ++k) vec3(out, {9.0f, 9.0f, 9.0f});
    }
    for (const auto& b : m.bones) {
        out.u8(b.dummy ? 1 : 0);
        // A dummy bone is just its flag byte, with no name, parent or keys after it.
        if (b.dummy) continue;
        name32(out, "bone");
        out.i16le(b.parent);
        // For each action all positions come first, then all angles. The number of keys is not
        // written here, so a track whose length differs from its action's count shifts everything
        // after it.
        for (const auto& keys : b.keys) {
            for (const auto& k : keys) vec3(out, k.position);
            for (const auto& k : keys) vec3(out, k.angles);
        }
    }
    return out.take();
}

Bytes bmd10(const Model& m) {
    Bytes out{'B', 'M', 'D', 10};
    const Bytes body = bmd_body(m);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes bmd12(const Model& m, std::optional<std::uint32_t> length) {
    const Bytes body = bmd_body(m);
    bytes::Writer out;
    // The length is that of the body before scrambling, unless the caller gives one to make the
    // field disagree with the data.
    out.text("BMD").u8(12).u32le(length.value_or(static_cast<std::uint32_t>(body.size())));
    out.bytes(scramble_a(body));
    return out.take();
}

// [SECTION] Scrambling

Bytes scramble_a(std::span<const std::uint8_t> plain) { return vorn::encrypt(plain); }
// XOR with the same bytes undoes itself, so the function that reads this stage also writes it.
Bytes scramble_b(std::span<const std::uint8_t> plain) { return vorn::xor3(plain); }

// [SECTION] World map marks

Bytes marks_file(std::span<const MapMark> marks) {
    Bytes out;
    for (const MapMark& m : marks) {
        // A fresh zeroed record per mark keeps bytes 1 to 3 zero and pads short names.
        Bytes rec(116, 0);
        rec[0] = m.kind;
        const auto put32 = [&](std::size_t at, std::int32_t v) {
            // The value goes through unsigned so that negative numbers shift as plain bits, lowest
            // byte first: 300 is stored as 2C 01 00 00.
            for (int i = 0; i < 4; ++i) rec[at + std::size_t(i)] = std::uint8_t(std::uint32_t(v) >> (8 * i));
        };
        put32(4, m.x);
        put32(8, m.y);
        put32(12, m.angle);
        // The name runs from byte 16 to the end of the record, so one of exactly 100 bytes has no
        // terminating zero.
        std::copy_n(m.name.begin(), std::min<std::size_t>(m.name.size(), 100), rec.begin() + 16);
        const Bytes scrambled = scramble_b(rec);
        out.insert(out.end(), scrambled.begin(), scrambled.end());
    }
    return out;
}

// [SECTION] Terrain

Bytes height8(std::span<const std::uint8_t> cells, std::size_t lead) {
    Bytes out(lead, 0x77);
    out.insert(out.end(), cells.begin(), cells.end());
    return out;
}

Bytes height24(std::span<const std::int32_t> heights) {
    Bytes out(58, 0x42);
    for (std::int32_t h : heights) {
        // The offset of 500 keeps heights down to -500 from going negative. The bytes go out
        // highest first: -200 becomes 300, stored as 00 01 2C.
        const auto v = static_cast<std::uint32_t>(h + 500);
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

Bytes light(const Pic& p) { return ozj(p, Payload::Png, 0); }

Bytes map_plain(std::span<const std::uint8_t> layer1, std::span<const std::uint8_t> layer2,
                std::span<const std::uint8_t> alpha, std::size_t cut) {
    Bytes out{0x01, 0x00};
    out.insert(out.end(), layer1.begin(), layer1.end());
    out.insert(out.end(), layer2.begin(), layer2.end());
    out.insert(out.end(), alpha.begin(), alpha.end());
    // The min stops the unsigned subtraction from wrapping; a cut longer than the file leaves it
    // empty.
    out.resize(out.size() - std::min(cut, out.size()));
    return out;
}

Bytes map_file(std::span<const std::uint8_t> layer1, std::span<const std::uint8_t> layer2,
               std::span<const std::uint8_t> alpha, std::size_t cut) {
    // The cut is made before scrambling, so it shortens the plain data and the scrambled file
    // still matches what remains.
    return scramble_a(map_plain(layer1, layer2, alpha, cut));
}

Bytes att_wide_plain(std::span<const std::uint8_t> cells, std::uint8_t high) {
    Bytes out{0, 0, 0, 0};
    for (auto c : cells) {
        // The cell is the low byte of each pair and `high` the upper one, so a reader that uses
        // both bytes gets a different value: cell 4 is stored as 04 EE by default.
        out.push_back(c);
        out.push_back(high);
    }
    return out;
}

Bytes att_narrow_plain(std::span<const std::uint8_t> cells) {
    Bytes out{0, 0, 0, 0};
    out.insert(out.end(), cells.begin(), cells.end());
    return out;
}

// The order matters: a reader undoes scramble_a first and scramble_b second.
Bytes att_file(std::span<const std::uint8_t> plain) { return scramble_a(scramble_b(plain)); }

Bytes walk_map(std::span<const std::uint8_t> cells, std::size_t tail) {
    Bytes out{0xAA, 0xBB, 0xCC};
    out.insert(out.end(), cells.begin(), cells.end());
    out.insert(out.end(), tail, 0x5A);
    return out;
}

Bytes objects_plain(std::uint8_t version, std::span<const Obj> records,
                    std::optional<std::int16_t> count) {
    // Padding bytes after each record, indexed by version. The shared fields take 30 bytes, so a
    // version 3 record is 45 bytes long and a version 5 record 54.
    static constexpr std::size_t extra[] = {0, 2, 3, 15, 16, 24};
    bytes::Writer out;
    out.u8(version).u8(0).i16le(count.value_or(static_cast<std::int16_t>(records.size())));
    for (const auto& o : records) {
        out.i16le(o.kind);
        vec3(out, o.position);
        vec3(out, o.angles);
        out.f32le(o.scale);
        // The test keeps the index inside the table; version 6 and above get no padding.
        out.zeros(version < 6 ? extra[version] : 0);
    }
    return out.take();
}

Bytes objects_file(std::uint8_t version, std::span<const Obj> records,
                   std::optional<std::int16_t> count) {
    return scramble_a(objects_plain(version, records, count));
}

void write_terrain(const std::filesystem::path& folder, std::uint32_t world, bool wide_height) {
    std::filesystem::create_directories(folder);
    constexpr std::size_t cells = 65536;
    if (wide_height) {
        std::vector<std::int32_t> h(cells);
        // Heights run from -200 to 799, so negative values are covered as well.
        for (std::size_t i = 0; i < cells; ++i) h[i] = static_cast<std::int32_t>(i % 1000) - 200;
        write(folder / "TerrainHeight.OZB", height24(h));
    } else {
        Bytes h(cells);
        for (std::size_t i = 0; i < cells; ++i) h[i] = static_cast<std::uint8_t>(i * 31);
        write(folder / "TerrainHeight.OZB", height8(h, 1080));
    }
    write(folder / "TerrainLight.OZJ", light(Pic::pattern(256, 256)));
    Bytes l1(cells), l2(cells), a(cells), att(cells);
    // None of 7, 11, 251 and 13 divides the row length of 256, so the patterns shift from one row
    // to the next instead of repeating in columns.
    for (std::size_t i = 0; i < cells; ++i) {
        l1[i] = static_cast<std::uint8_t>(i % 7);
        l2[i] = static_cast<std::uint8_t>(i % 11);
        a[i] = static_cast<std::uint8_t>(i % 251);
        att[i] = static_cast<std::uint8_t>((i % 13) == 0 ? 4 : 0);
    }
    const auto name = [&](const char* ext) { return "EncTerrain" + std::to_string(world) + ext; };
    write(folder / name(".map"), map_file(l1, l2, a));
    write(folder / name(".att"), att_file(att_wide_plain(att)));
    std::vector<Obj> objs;
    // Kinds 0 to 39 come five times each. Object 41 has kind 1, stands at (4100, 2050, 0) and has
    // 41 as its third angle.
    for (int i = 0; i < 200; ++i)
        objs.push_back({std::int16_t(i % 40), {i * 100.0f, i * 50.0f, 0}, {0, 0, float(i)}, 1.0f});
    write(folder / name(".obj"), objects_file(3, objs));
}

// [SECTION] Files

void use_folders(const std::filesystem::path& root) {
    // The environment belongs to the whole process, so these settings outlast the call, and code
    // that has already read the variables does not see the change. The final 1 replaces values set
    // earlier.
    setenv("VORN_DATA", (root / "Data").c_str(), 1);
    setenv("VORN_OVERLAY", (root / "Overlay").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "user").c_str(), 1);
    unsetenv("VORN_BUNDLE_DATA");
}

void write(const std::filesystem::path& path, std::span<const std::uint8_t> data) {
    std::filesystem::create_directories(path.parent_path());
    // An existing file is emptied first, so a shorter second write leaves no old bytes behind.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

}  // namespace test_formats
