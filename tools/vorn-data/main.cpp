// vorn-data: prints what a game-data file holds, for developers who have the game's data.
// Textures (OZJ, OZT), models (BMD), heights (OZB), tile, attribute and object files, and
// whole world folders. Usage: vorn-data FILE|FOLDER...
#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>

#include "engine/base/text.hpp"
#include "vorn/bmd.hpp"
#include "vorn/files.hpp"
#include "vorn/scramble.hpp"
#include "vorn/terrain.hpp"
#include "vorn/texture.hpp"

namespace fs = std::filesystem;

namespace {

// Sorts each path given on the command line by kind and prints a summary of what the vorn decoders
// make of it. main hands each argument to inspect, which sends a folder to folder() and a file to
// the printer for its lower-case extension. The printers return 0 or 1, and main joins these into
// the exit status, so one bad file does not stop the others. range_line and distinct_line do the
// statistics for both the single files and the world folders.
std::string lower_ext(const fs::path& p) {
    std::string e = p.extension().string();
    // extension() keeps its dot, so ".OZJ" becomes "ozj" here. A path without an extension gives
    // an empty string, from which nothing may be erased.
    if (!e.empty()) e.erase(0, 1);
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for bytes above 127.
    for (auto& c : e) c = char(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

template <class T>
void range_line(const char* what, const std::vector<T>& v) {
    // An empty list must leave here, since the code below dereferences the smallest and largest
    // element and divides by the size.
    if (v.empty()) return fmt::print("  {}: none\n", what);
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    double sum = 0;
    for (auto x : v) sum += double(x);
    fmt::print("  {}: {} values, min {:g}, max {:g}, mean {:.2f}\n", what, v.size(), double(*lo), double(*hi),
               sum / double(v.size()));
}

// Counts how often each byte value occurs and prints up to six, the most frequent first, as value
// x count. The bytes 5, 5, 3, 9 give "5x2, 9x1, 3x1".
void distinct_line(const char* what, const std::vector<std::uint8_t>& v) {
    std::map<int, std::size_t> n;
    for (auto b : v) ++n[b];
    std::string top;
    std::vector<std::pair<std::size_t, int>> by;
    for (auto [k, c] : n) by.push_back({c, k});
    // The pairs hold the count first, so sorting from the back puts the largest count in front.
    // Equal counts are ordered by the larger value, which keeps the output the same from run to
    // run.
    std::sort(by.rbegin(), by.rend());
    for (std::size_t i = 0; i < std::min<std::size_t>(by.size(), 6); ++i)
        top += fmt::format("{}{}x{}", i ? ", " : "", by[i].second, by[i].first);
    fmt::print("  {}: {} cells, {} distinct; most: {}\n", what, v.size(), n.size(), top);
}

int texture(const fs::path& p, std::span<const std::uint8_t> file, const std::string& ext) {
    auto t = vorn::decode_texture(file, ext);
    // The comma prints the message and then yields 1, the failure status. The other printers use
    // the same form.
    if (!t) return fmt::print("{}: not a decodable {} texture ({} bytes)\n", p.string(), ext, file.size()), 1;
    // The header bytes are looked at only after the decoder has accepted the file.
    std::string kind = ext == "ozj" ? fmt::format("OZJ, rows {}", file[17] == 0 ? "flipped" : "as stored")
                                    : fmt::format("OZT, {}", file[6] == 10 ? "run-length" : "raw");
    fmt::print("{}: {} x {}, {}, alpha {}\n", p.string(), t->width, t->height, kind, t->alpha);
    return 0;
}

int model(const fs::path& p, std::span<const std::uint8_t> file) {
    auto b = vorn::Bmd::parse(file);
    if (!b) return fmt::print("{}: not a readable model ({} bytes)\n", p.string(), file.size()), 1;
    fmt::print("{}: BMD version {}, {} meshes, {} bones, {} actions\n", p.string(), file[3], b->meshes.size(),
               b->bones.size(), b->actions.size());
    for (std::size_t i = 0; i < b->meshes.size(); ++i) {
        const auto& m = b->meshes[i];
        const auto cards = m.cards();
        // Corners are stored three to a triangle, so 12 corners are printed as 4 triangles.
        fmt::print("  mesh {}: {} vertices, {} normals, {} uvs, {} triangles, {} cards, texture \"{}\" ({}){}\n", i,
                   m.vertices.size(), m.normals.size(), m.uvs.size(), m.corners.size() / 3,
                   std::count(cards.begin(), cards.end(), true), m.texture, m.texture_id, m.hidden ? ", hidden" : "");
    }
    std::size_t dummies = 0;
    // A bone that tests false is a dummy. It still counts in the total, so "3 (1 dummy)" means two
    // real bones.
    for (const auto& bone : b->bones) dummies += !bone;
    fmt::print("  bones: {} ({} dummy)\n", b->bones.size(), dummies);
    for (std::size_t a = 0; a < b->actions.size(); ++a)
        fmt::print("  action {}: {} keys{}\n", a, b->actions[a].keys, b->actions[a].lock ? ", locked" : "");
    return 0;
}

int heights(const fs::path& p, std::span<const std::uint8_t> file) {
    auto h = vorn::decode_heights(file);
    if (!h) return fmt::print("{}: too short for heights ({} bytes)\n", p.string(), file.size()), 1;
    // The file size alone tells the two height formats apart in this line.
    fmt::print("{}: {} heights\n", p.string(), file.size() == vorn::HEIGHT24_FILE ? "24-bit" : "8-bit");
    range_line("height", *h);
    return 0;
}

int tiles(const fs::path& p, std::span<const std::uint8_t> file) {
    const auto plain = vorn::decrypt(file);
    // The size is checked after decryption and covers the 2 leading bytes and three full layers.
    // The last layer ends exactly at 2 + 3 * CELLS, so the loop below cannot run past the buffer.
    if (plain.size() < 2 + 3 * vorn::CELLS) return fmt::print("{}: short tile file ({} bytes)\n", p.string(), plain.size()), 1;
    fmt::print("{}: tile file\n", p.string());
    const char* names[] = {"layer1", "layer2", "alpha"};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto at = plain.begin() + std::ptrdiff_t(2 + i * vorn::CELLS);
        distinct_line(names[i], std::vector<std::uint8_t>(at, at + std::ptrdiff_t(vorn::CELLS)));
    }
    return 0;
}

// Takes only the path, because read_att opens the file itself.
int attributes(const fs::path& p) {
    auto a = vorn::read_att(p);
    if (!a) return fmt::print("{}: not a readable attribute file\n", p.string()), 1;
    fmt::print("{}: attribute file\n", p.string());
    distinct_line("flags", *a);
    return 0;
}

int objects(const fs::path& p, std::span<const std::uint8_t> file) {
    auto o = vorn::load_objects(p);
    if (!o) return fmt::print("{}: not a readable object file\n", p.string()), 1;
    std::map<int, std::size_t> kinds;
    for (const auto& obj : *o) ++kinds[obj.kind];
    // The version is the first byte after decryption, so one byte is enough to decrypt. The
    // objects themselves come from load_objects, which reads from the path.
    fmt::print("{}: object file version {}, {} objects of {} types\n", p.string(), vorn::decrypt(file.first(1))[0],
               o->size(), kinds.size());
    return 0;
}

int folder(const fs::path& p) {
    int rc = 0, worlds = 0;
    std::error_code ec;
    // If the folder cannot be opened, ec is set and the loop runs zero times. The check after the
    // loop then reports it.
    for (const auto& e : fs::directory_iterator(p, ec)) {
        const auto name = e.path().filename().string();
        if (!name.starts_with("EncTerrain") || lower_ext(e.path()) != "map") continue;
        // Cuts the 10 letters of "EncTerrain" and the 4 of ".map": "EncTerrain12.map" has 16
        // characters, which leaves 2, "12".
        const auto number = name.substr(10, name.size() - 14);
        const auto parsed = text::parse_uint<std::uint32_t>(number);
        if (!parsed || number.front() == '+') continue;
        const std::uint32_t world = *parsed;
        // Counted before loading, so a world that fails to load is reported as such and not as a
        // folder without maps.
        ++worlds;
        auto t = vorn::Terrain::load(p, world);
        if (!t) {
            fmt::print("{}: world {} does not load\n", p.string(), world);
            // The failure is kept in rc while the loop goes on to the other worlds in the folder.
            rc = 1;
            continue;
        }
        fmt::print("{}: world {}\n", p.string(), world);
        range_line("height", t->height);
        std::vector<float> bright;
        // Brightness is the plain mean of the three colour channels.
        for (const auto& c : t->light) bright.push_back((c.r + c.g + c.b) / 3.0f);
        range_line("light", bright);
        distinct_line("layer1", t->layer1);
        distinct_line("layer2", t->layer2);
        distinct_line("flags", t->attr);
        // The path uses the digits as the map file spells them, not the parsed number, so leading
        // zeros are kept. Without a readable object file the line is simply left out.
        if (auto o = vorn::load_objects(p / ("EncTerrain" + number + ".obj")))
            fmt::print("  objects: {}\n", o->size());
    }
    if (ec) return fmt::print("{}: {}\n", p.string(), ec.message()), 1;
    // A folder without worlds gets a message but still counts as success.
    if (worlds == 0) fmt::print("{}: no EncTerrain*.map in this folder\n", p.string());
    return rc;
}

int inspect(const fs::path& p) {
    std::error_code ec;
    // With ec given, a path that cannot be examined counts as no directory. It goes on to
    // vorn::read, whose error is printed.
    if (fs::is_directory(p, ec)) return folder(p);
    const auto file = vorn::read(p);
    if (!file) return fmt::print("{}\n", file.error()), 1;
    const auto ext = lower_ext(p);
    if (ext == "ozj" || ext == "ozt") return texture(p, *file, ext);
    if (ext == "bmd") return model(p, *file);
    if (ext == "ozb") return heights(p, *file);
    if (ext == "map") return tiles(p, *file);
    if (ext == "att") return attributes(p);
    if (ext == "obj") return objects(p, *file);
    fmt::print("{}: {} bytes, unknown kind\n", p.string(), file->size());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fmt::print("usage: vorn-data FILE|FOLDER...\n"
                   "  textures (.ozj .ozt), models (.bmd), heights (.ozb), tiles (.map),\n"
                   "  attributes (.att), objects (.obj), or a world folder\n");
        return 2;
    }
    int rc = 0;
    // Each status is 0 or 1, so the bitwise or ends as 1 when at least one argument failed. Status
    // 2 is kept for a call without arguments.
    for (int i = 1; i < argc; ++i) rc |= inspect(argv[i]);
    return rc;
}
