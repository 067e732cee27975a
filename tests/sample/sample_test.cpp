// The sample data folder and the one-command run: the folder's files are all ones the client
// understands (a whole run from the login to map 0 logs no warning), the writer reports a
// folder it cannot write and writes other maps' small worlds on demand, the client's web
// requests go to the test front over HTTPS only when its CA is trusted, a hero entering
// another map is moved home by a scripted answer, and scripts/run.sh on the sample world logs
// in, creates a character, enters, walks and draws ground, objects and the hero with the web
// front answering; nothing is left running.
// The runs start the built programs; screenshots stay in the build folder as sample-*.png.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "assets/monster_shine.hpp"
#include "items/item.hpp"
#include "items/kinds.hpp"
#include "monsters/gear.hpp"
#include "monsters/look.hpp"
#include "monsters/worn_gear.hpp"
#include "support/sample/client_run.hpp"
#include "tooltip/texts.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/output.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/http/test_http.hpp"
#include "support/server/front.hpp"
#include "support/server/script_file.hpp"
#include "support/server/test_server.hpp"
#include "support/server/sample_options.hpp"
#include "support/server/world.hpp"
#include "vorn/files.hpp"
#include "vorn/terrain.hpp"
#include "vorn/bmd.hpp"
#include "vorn/texture.hpp"
#include "support/sandbox/slack.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/world/logged.hpp"
#include "support/paths/paths.hpp"


namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path BUILD = support::binary_dir();
const fs::path SOURCE = support::source_dir();

// [SECTION] Running a program

using support::Ran;

// Runs `argv` with the test's environment less the display and with `env` on top (an empty
// value removes a name), output to a file, till it ends by itself (after its last picture) or
// `reached` holds for its log, within the one limit of a run.
Ran run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env, const fs::path& log,
        const sample::Reached& reached = {}) {
    return support::run_until(argv, env, log, sample::RUN_LIMIT,
                              [&](const std::string& so_far) { return reached && reached(so_far); });
}

std::vector<std::string> lines_with(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, pattern)) out.push_back(line);
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// [SECTION] Pictures

std::optional<vorn::Bmd> bmd(const fs::path& path) {
    auto bytes = vorn::read(path);
    if (!bytes) return std::nullopt;
    return vorn::Bmd::parse(*bytes);
}

// The volume of a mesh's box, as stored.
float volume(const vorn::BmdMesh& mesh) {
    if (mesh.vertices.empty()) return 0;
    glm::vec3 lo = mesh.vertices[0].position, hi = lo;
    for (const vorn::BmdVertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    const glm::vec3 d = hi - lo;
    return d.x * d.y * d.z;
}

std::optional<vorn::Texture> picture(const fs::path& path) {
    auto bytes = vorn::read(path);
    if (!bytes) return std::nullopt;
    return vorn::decode_picture(*bytes);
}

// Pixels of the picture for which `is` holds.
template <class F>
std::size_t count(const vorn::Texture& t, F is) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 3 < t.rgba.size(); i += 4)
        if (is(int(t.rgba[i]), int(t.rgba[i + 1]), int(t.rgba[i + 2]))) ++n;
    return n;
}

bool grass(int r, int g, int b) { return g > r + 25 && g > b + 25; }
bool dirt(int r, int g, int b) { return r > g + 10 && g > b + 10 && r > 110 && r < 230; }
bool hero_blue(int r, int g, int b) { return b > r + 60 && b > g + 20; }
// The monsters' warm orange hide as the light shows it (not the roofs' red, the straw, the wood nor the dirt).
bool monster(int r, int g, int b) { return r > 200 && g > 0.6f * float(r) && g < 0.82f * float(r) && b < 0.42f * float(r); }
// Roofs, pale walls and stones.
bool object(int r, int g, int b) {
    const bool roof = r > g + 50 && r > b + 50 && g < 120;
    const bool stone = std::abs(r - g) < 12 && std::abs(g - b) < 12 && r > 100 && r < 235;
    return roof || stone;
}

// [SECTION] Runs on the sample folder

using sample::client_env;
using sample::small_server;

// A run's warning and error lines, those of the network (which has no file to read) aside.
std::vector<std::string> file_warnings(const std::string& output) {
    return lines_with(output, std::regex(R"(^\S+ (warning|error) (?!(net|online|web|server|quality|awake):))"));
}

// [SECTION] The folder

TEST(SampleFolder, HoldsTheFilesTheClientStartsWith) {
    support::TempDir dir("vorn-sample");
    const auto written = sample::write(dir.path());
    ASSERT_TRUE(written) << written.error();
    EXPECT_GT(written->files, 100u);
    for (const char* f : {"Data/Player/player.bmd", "Data/World1/EncTerrain1.map", "Data/World1/EncTerrain1.obj",
                          "Data/World4/EncTerrain4.map", "maps/Terrain1.att", "Data/Interface/login_back.OZT",
                          "Data/Logo/New_Character01.OZT", "Data/Local/Eng/text_eng.bmd", "hd/Logo/kessa-letters.png",
                          "Data/Sound/iButtonClick.wav", "Data/Music/login_theme.mp3"})
        EXPECT_TRUE(fs::is_regular_file(dir / f)) << f;
}

// The model of an item kind is in the folder, with something to draw in textures it holds.
void expect_model(const fs::path& dir, std::uint8_t group, std::uint16_t index) {
    items::Item item;
    item.group = group;
    item.number = index;
    const auto path = items::model(item);
    ASSERT_TRUE(path) << int(group) << "-" << index << " has no model in the kind table";
    const auto model = bmd(dir / "Data" / std::string(*path));
    ASSERT_TRUE(model) << *path << " (" << int(group) << "-" << index << ")";
    EXPECT_FALSE(model->meshes.empty()) << *path;
    for (const vorn::BmdMesh& mesh : model->meshes) {
        // Looked up in the model's own folder (the Imp's own colours in Player), then by name in
        // the others, where the sample keeps its shared materials in Item.
        const fs::path file = fs::path(mesh.texture).replace_extension(".OZJ");
        const fs::path own = (dir / "Data" / std::string(*path)).parent_path() / file;
        EXPECT_TRUE(fs::is_regular_file(own) || fs::is_regular_file(dir / "Data/Item" / file))
            << *path << " draws with " << file;
    }
}

// Every item the sample shows, holds or wears has a model with something to draw.
TEST(SampleFolder, HoldsModelsForItsItems) {
    support::TempDir dir("vorn-sample");
    ASSERT_TRUE(sample::write(dir.path()));
    std::vector<std::pair<std::uint8_t, std::uint16_t>> kinds;
    for (const sample::ItemKind& k : sample::ITEMS) kinds.push_back({k.group, k.index});
    for (std::uint16_t m : sample::MONSTERS) {
        const monsters::Held held = monsters::weapons(m);
        for (const auto& h : {held.main, held.off})
            if (h) kinds.push_back({h->group, h->index});
    }
    for (std::uint16_t n : sample::NPCS)
        if (const auto gear = monsters::npc_gear(n))
            for (const auto& w : gear->worn)
                if (w) kinds.push_back({std::uint8_t(w->group), w->index});
    for (const auto& [group, index] : kinds) expect_model(dir.path(), group, index);
}

// What the sample world's hero carries shows in the bag and on the body: the events' tickets
// and the tower's pendant too, which a player right-clicks in the bag, and the Imp he brings
// along, which floats by his shoulder.
TEST(SampleFolder, HoldsModelsForWhatTheHeroCarries) {
    support::TempDir dir("vorn-sample");
    ASSERT_TRUE(sample::write(dir.path()));
    const testserver::WorldOptions options = testserver::sample_options(false, false);
    std::vector<testserver::Carried> carried = options.items;
    if (options.pet) carried.push_back(testserver::WORLD_PET);
    for (const testserver::Carried& c : carried) expect_model(dir.path(), c.group, c.number);
}

// The numbered texts the store's selling asks and refuses with have the sample's wording, so
// a valuable sale asks a question with words in it; so have those the inventory column shows
// (a missing one is drawn empty: the column's set header read "[]").
// The numbered texts of a freshly written sample folder; empty when it cannot be written or read.
tooltip::TextTable written_texts() {
    support::TempDir dir("vorn-sample");
    if (!sample::write(dir.path())) return {};
    const auto file = vorn::read(dir / "Data" / std::string(tooltip::TEXT_TABLE_FILE));
    return file ? tooltip::read_text_table(*file) : tooltip::TextTable{};
}

TEST(SampleFolder, TheStoresAndInventorysTextsHaveWording) {
    const tooltip::TextTable table = written_texts();
    ASSERT_FALSE(table.empty());
    for (std::uint32_t id : {536u, 537u, 538u, 668u, 2211u, 3148u, 230u, 239u, 266u, 989u, 1623u}) {
        const auto text = table.find(id);
        EXPECT_TRUE(text != table.end() && !text->second.empty()) << "global text " << id;
    }
}

// The store windows' lines read as sentences in every store: the rules 1109, 1111 and 1112
// stand in the own store and in a visited one, each followed by its own line (1113, 1114), so
// they end a sentence and those begin one; the closing line 1134 leads into the second, which
// is text 1135 for zen and the client's own "is done in" line for a jewel, so it does not end
// a sentence and 1135 goes on in lower case.
TEST(SampleFolder, TheStoreWindowsLinesReadAsSentences) {
    const tooltip::TextTable table = written_texts();
    auto text = [&](std::uint32_t id) {
        const auto t = table.find(id);
        return t == table.end() ? std::string() : t->second;
    };
    for (std::uint32_t id : {1109u, 1111u, 1112u, 1113u, 1114u, 1134u, 1135u}) ASSERT_FALSE(text(id).empty()) << id;
    const auto ends_sentence = [](const std::string& t) { return std::string_view(".;!?").find(t.back()) != std::string_view::npos; };
    const auto upper = [](const std::string& t) { return std::isupper(static_cast<unsigned char>(t.front())) != 0; };
    EXPECT_TRUE(ends_sentence(text(1112))) << text(1112);
    EXPECT_TRUE(upper(text(1113)) && upper(text(1114))) << text(1113) << " / " << text(1114);
    EXPECT_FALSE(ends_sentence(text(1134))) << text(1134);
    EXPECT_FALSE(upper(text(1135))) << text(1135);
}

// The mesh a monster rule hides is not the trunk: the largest mesh of every monster model
// (and of its parts) is one the client draws.
TEST(SampleFolder, MonsterTrunksAreAmongTheDrawnMeshes) {
    support::TempDir dir("vorn-sample");
    ASSERT_TRUE(sample::write(dir.path()));
    int checked = 0;
    for (std::uint16_t k : sample::MONSTERS) {
        const auto* shine = assets::monster_shine_settings(k);
        const auto look = monsters::look(k);
        if (!shine || !shine->hidden_mesh || !look) continue;
        std::vector<std::string> files{std::string(look->model)};
        for (std::string_view part : look->parts) files.emplace_back(part);
        for (const std::string& file : files) {
            const auto model = bmd(dir / "Data" / file);
            ASSERT_TRUE(model) << file;
            ASSERT_GT(model->meshes.size(), std::size_t(*shine->hidden_mesh)) << file;
            std::size_t largest = 0;
            float most = -1;
            for (std::size_t i = 0; i < model->meshes.size(); ++i)
                if (const float v = volume(model->meshes[i]); v > most) most = v, largest = i;
            EXPECT_NE(largest, std::size_t(*shine->hidden_mesh)) << file << " of monster " << k << " hides its trunk";
            ++checked;
        }
    }
    EXPECT_GE(checked, 2) << "the Bull Fighter and the Hound hide a mesh";
}

// The pointer pictures the client picks by name, each with its tip on the hot spot (2, 2);
// the animated ones are sheets of four frames.
TEST(SampleFolder, HoldsTheCursorPictures) {
    support::TempDir dir("vorn-sample");
    ASSERT_TRUE(sample::write(dir.path()));
    struct Case {
        const char* name;
        std::uint32_t side;
        bool tip;  // an arrow whose tip is at the hot spot
    };
    const Case cases[] = {{"Cursor.ozt", 32, true},         {"CursorPush.ozt", 32, true},
                          {"CursorAttack.ozt", 32, true},   {"CursorGet.ozt", 32, true},
                          {"CursorTalk.ozt", 64, true},     {"CursorEye.ozt", 64, true},
                          {"Cursorid.OZT", 32, false},      {"CursorLeanAgainst.ozt", 32, true},
                          {"CursorSitDown.ozt", 32, true},  {"CursorRepair.OZT", 32, true}};
    for (const Case& c : cases) {
        const auto bytes = vorn::read(dir / "Data/Interface" / c.name);
        ASSERT_TRUE(bytes) << c.name;
        const auto pic = vorn::decode_ozt(*bytes);
        ASSERT_TRUE(pic) << c.name;
        EXPECT_EQ(pic->width, c.side) << c.name;
        EXPECT_EQ(pic->height, c.side) << c.name;
        const auto alpha = [&](std::uint32_t x, std::uint32_t y) { return pic->rgba[(std::size_t(y) * pic->width + x) * 4 + 3]; };
        if (c.tip) {
            EXPECT_EQ(alpha(2, 2), 255) << c.name << ": the tip";
            EXPECT_EQ(alpha(1, 1), 0) << c.name << ": see-through beside it";
        }
        EXPECT_EQ(alpha(31, 0), 0) << c.name << ": see-through round the pointer";
    }
}

// A message box is stacked from a top, middles and a bottom; its buttons stand across the joins,
// so a rim drawn along a join would cut through them.
TEST(SampleFolder, MessageBoxPiecesJoinWithoutASeam) {
    support::TempDir dir("vorn-sample");
    ASSERT_TRUE(sample::write(dir.path()));
    struct Case {
        const char* name;
        bool top_open, bottom_open;
    };
    const Case cases[] = {{"newui_msgbox_top.OZT", false, true},
                          {"newui_msgbox_middle.OZT", true, true},
                          {"newui_msgbox_bottom.OZT", true, false}};
    for (const Case& c : cases) {
        const auto bytes = vorn::read(dir / "Data/Interface" / c.name);
        ASSERT_TRUE(bytes) << c.name;
        const auto pic = vorn::decode_ozt(*bytes);
        ASSERT_TRUE(pic) << c.name;
        const auto alpha = [&](std::uint32_t x, std::uint32_t y) { return pic->rgba[(std::size_t(y) * pic->width + x) * 4 + 3]; };
        const std::uint32_t mid = pic->width / 2, last = pic->height - 1;
        EXPECT_EQ(alpha(mid, 0) == 0, c.top_open) << c.name << ": its top edge";
        EXPECT_EQ(alpha(mid, last) == 0, c.bottom_open) << c.name << ": its bottom edge";
        EXPECT_EQ(alpha(0, 0), 255) << c.name << ": its side rims run to the corners";
        EXPECT_EQ(alpha(pic->width - 1, last), 255) << c.name << ": its side rims run to the corners";
    }
}

// The windows lay their divider over the frame's side rims: a solid bar would hide the rims and
// stick out of the window's edge.
TEST(SampleFolder, TheDividerStaysInsideTheFrame) {
    support::TempDir dir("vorn-sample");
    ASSERT_TRUE(sample::write(dir.path()));
    const auto bytes = vorn::read(dir / "Data/Interface/newui_myquest_Line.OZT");
    ASSERT_TRUE(bytes);
    const auto pic = vorn::decode_ozt(*bytes);
    ASSERT_TRUE(pic);
    const auto alpha = [&](std::uint32_t x, std::uint32_t y) { return pic->rgba[(std::size_t(y) * pic->width + x) * 4 + 3]; };
    const std::uint32_t mid = pic->height / 2;
    EXPECT_EQ(alpha(pic->width / 2, mid), 255) << "the line";
    EXPECT_EQ(alpha(pic->width / 2, 0), 0) << "above the line";
    for (const std::uint32_t x : {0u, 5u, pic->width - 6, pic->width - 1}) EXPECT_EQ(alpha(x, mid), 0) << "over the rim at " << x;
}

// A window picture written by two sections keeps only the later one: the trade's plain zen
// button had replaced the labelled one the vault shows.
TEST(SampleFolder, EveryWindowPictureIsWrittenOnce) {
    support::TempDir dir("vorn-sample");
    const auto written = sample::write(dir.path());
    ASSERT_TRUE(written) << written.error();
    std::vector<std::string> pictures;
    for (const std::string& f : written->twice)
        if (f.starts_with("Data/Interface/")) pictures.push_back(f);
    EXPECT_EQ(pictures, std::vector<std::string>{});
}

TEST(SampleFolder, ReportsAFolderItCannotWrite) {
    support::TempDir dir("vorn-sample");
    std::ofstream(dir / "blocked") << "a file where the folder should go";
    const auto written = sample::write(dir / "blocked");
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().find("blocked"), std::string::npos) << written.error();
}

// A map's small world folder on demand: safe tiles round the start and no farther, the edge
// walled off, objects, and a refusal for a map the client has no record of.
TEST(SampleFolder, WritesTheSmallWorldOfAnotherMapOnDemand) {
    support::TempDir dir("vorn-sample");
    const auto written = sample::write_map(dir.path(), 1, 108, 242);
    ASSERT_TRUE(written) << written.error();
    for (const char* f : {"Data/World2/EncTerrain2.map", "Data/World2/EncTerrain2.obj", "Data/World2/TerrainHeight.OZB",
                          "maps/Terrain2.att"})
        EXPECT_TRUE(fs::is_regular_file(dir / f)) << f;
    const auto attr = vorn::read_att(dir / "Data/World2/EncTerrain2.att");
    ASSERT_TRUE(attr);
    ASSERT_GE(attr->size(), 65536u);
    const auto at = [&](int x, int y) { return (*attr)[std::size_t(x + 256 * y)]; };
    struct Case {
        int x, y;
        std::uint8_t want;
    };
    for (const Case c : {Case{108, 242, 1}, Case{111, 245, 1}, Case{105, 239, 1}, Case{112, 242, 0}, Case{108, 246, 0},
                         Case{0, 0, 4}, Case{255, 100, 4}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(at(c.x, c.y), c.want);
    }
    const auto refused = sample::write_map(dir.path(), 5000);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "map 5000 has no world record: the client cannot draw it");
}

TEST(SampleTool, RefusesBadArgumentsAndUnwritableFolders) {
    support::TempDir dir("vorn-sample");
    std::ofstream(dir / "blocked") << "x";
    const std::string tool = (BUILD / "tools/vorn-sample/vorn-sample").string();
    struct Case {
        std::vector<std::string> argv;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {{tool}, 2, "usage: vorn-sample DIR"},
        {{tool, "--help"}, 2, "usage: vorn-sample DIR"},
        {{tool, "a", "b"}, 2, "usage: vorn-sample DIR"},
        {{tool, (dir / "blocked" / "inner").string()}, 1, "vorn-sample: cannot make the folder"},
        {{tool, (dir / "ok").string()}, 0, "start the client with VORN_BUNDLE_DATA="},
        {{tool, (dir / "ok").string(), "--map", "1", "--at", "108,242"}, 0, "vorn-sample: map 1 round (108, 242)"},
        {{tool, (dir / "ok").string(), "--map", "5000"}, 1, "vorn-sample: map 5000 has no world record"},
        {{tool, (dir / "ok").string(), "--at", "1,2"}, 2, "usage: vorn-sample DIR"},
        {{tool, (dir / "ok").string(), "--map", "1", "--at", "1"}, 2, "usage: vorn-sample DIR"},
        {{tool, (dir / "ok").string(), "--map"}, 2, "usage: vorn-sample DIR"},
    };
    for (const Case& c : cases) {
        const Ran r = run(c.argv, {}, dir / "tool.log");
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

// Every file the client reads from the login screen into map 0 is one it understands: the
// whole run logs no warning and no error (lines of the network, which has no file to read,
// aside). The hero logs in by itself and walks a few tiles among the small world's monsters
// and NPC; the run ends with a screenshot.
TEST(SampleFolder, LoadsWithoutAWarning) {
    support::TempDir dir("vorn-sample");
    const auto written = sample::write(dir / "sample");
    ASSERT_TRUE(written) << written.error();
    auto server = small_server(std::make_shared<testserver::Accounts>("Ayla"));
    ASSERT_TRUE(server);

    const fs::path shot = BUILD / "sample-loads.png";
    fs::remove(shot);
    const Ran r = run({(BUILD / "vorn-client").string()},
                      client_env(dir.path(), *server,
                                 {{"VORN_BOT", "goto"},
                                  {"VORN_GOTO", "133,128"},
                                  {"VORN_LOG", "debug"},  // the flock's lines are debug
                                  {"VORN_SHOT", shot.string()},
                                  {"VORN_SHOT_AT", "7"}}),
                      dir / "client.log");
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_FALSE(lines_with(r.output, std::regex("server: playing as Ayla")).empty()) << r.output;
    // Map 0's flock came with the hero: five birds from the sample's bird model.
    EXPECT_EQ(lines_with(r.output, std::regex("ambience: boid Object1/Bird01.bmd scale 0.8")).size(), 5u) << r.output;
    const auto warnings = file_warnings(r.output);
    EXPECT_TRUE(warnings.empty()) << joined(warnings);
}

// The loading screen, held up once the hero enters: the title in its picture is whole and
// centred, though it crosses the seam between the picture's tiles in the middle.
TEST(SampleFolder, LoadingScreenShowsItsWholeTitle) {
    support::TempDir dir("vorn-sample");
    ASSERT_TRUE(sample::write(dir / "sample"));
    auto server = small_server(std::make_shared<testserver::Accounts>("Ayla"));
    ASSERT_TRUE(server);

    const fs::path shot = BUILD / "sample-loading.png";
    fs::remove(shot);
    const Ran r =
        run({(BUILD / "vorn-client").string()},
            client_env(dir.path(), *server, {{"VORN_LOADING_HOLD", "1"}, {"VORN_SHOT", shot.string()}, {"VORN_SHOT_AT", "8"}}),
            dir / "client.log");
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(support::logged_in(r.output, logged::world::LOADING_SCREEN_UP)) << r.output;
    ASSERT_FALSE(support::logged_in(r.output, logged::world::LOADING_SCREEN_LIFTED, support::any_text)) << r.output;

    const auto pic = picture(shot);
    ASSERT_TRUE(pic) << shot;
    // The 800 x 600 picture fitted into the window, and the title's place in it.
    const float w = float(pic->width), h = float(pic->height);
    const float fit = std::min(w / 800, h / 600), top = (h - 600 * fit) / 2;
    const auto gold = [&](std::uint32_t x, std::uint32_t y) {
        const std::uint8_t* p = &pic->rgba[(std::size_t(y) * pic->width + x) * 4];
        return p[0] > 215 && p[1] > 180 && p[0] > p[2] + 50;
    };
    int first = -1, last = -1;
    for (std::uint32_t y = std::uint32_t(top + 360 * fit); y < std::uint32_t(top + 430 * fit); ++y)
        for (std::uint32_t x = 0; x < pic->width; ++x)
            if (gold(x, y)) {
                if (first < 0 || int(x) < first) first = int(x);
                last = std::max(last, int(x));
            }
    ASSERT_GE(first, 0) << "no title on the loading screen";
    // "LOADING": seven letters of five columns and a gap of one, four pixels a column.
    const float width = (7 * 6 - 1) * 4 * fit;
    EXPECT_NEAR(float(last - first + 1), width, 4.0f) << "the title is cut";
    EXPECT_NEAR((float(first) + float(last + 1)) / 2, w / 2, 3.0f) << "the title is not centred";
}

// [SECTION] Fighting

// An elf of the sample account clicks the Bull Fighter, standing still a few tiles away, and
// shoots it until the server reports its death: every arrow flies and ends on it where the
// server hit it, the hand's four arrows are counted down and the bag's stack is reloaded, and
// nothing the fight reads from the folder is missing. The first screenshot, taken while the
// elf draws with an arrow on its way, is kept as sample-fight-1.png; by the second
// (sample-fight-2.png) the Bull Fighter has died and left the view.
TEST(SampleFight, AnElfShootsAMonsterUntilTheServerReportsItsDeath) {
    support::TempDir dir("vorn-sample");
    ASSERT_TRUE(sample::write(dir / "sample"));
    auto accounts = std::make_shared<testserver::Accounts>("Ayla");
    ASSERT_TRUE(accounts->create("hero", "Elwyn", testserver::WORLD_ELF));
    testserver::WorldOptions world;
    world.walk_every = 0s;  // the dwellers stand where they come into view
    world.back_after = 600s;
    // The death plays once the killing arrow lands; a slow sanitized client may loose it after
    // the server has already taken the corpse out of view.
    world.corpse_for = support::slack(3s);
    auto server = small_server(accounts, world);
    ASSERT_TRUE(server);

    const fs::path drawing = BUILD / "sample-fight-1.png", after = BUILD / "sample-fight-2.png";
    fs::remove(drawing);
    fs::remove(after);
    const Ran r = run({(BUILD / "vorn-client").string()},
                      client_env(dir.path(), *server,
                                 {{"VORN_CHAR", "Elwyn"},
                                  {"VORN_LOG", "debug"},  // each arrow's lines
                                  {"VORN_INPUT", "6 over Bull Fighter; 6.1 click"},
                                  {"VORN_SHOT", (BUILD / "sample-fight.png").string()},
                                  {"VORN_SHOT_AT", "7.6"},
                                  {"VORN_SHOTS", "2"},
                                  {"VORN_SHOT_GAP", "9"}}),
                      dir / "client.log");
    ASSERT_EQ(r.code, 0) << r.output;
    const std::string bull = fmt::format("{}", testserver::WORLD_DWELLERS[0].id);
    const std::vector<std::string> steps = {"server: playing as Elwyn",
                                            "input: over Bull Fighter",
                                            "combat: shot at " + bull,
                                            "combat: arrow loosed at frame",
                                            "ends on its target " + bull + " \\(the server's hit\\)",
                                            "skills: no arrows, reloading bag slot 12 into 0",
                                            "actors: " + bull + " dies"};
    for (const std::string& step : steps)
        EXPECT_FALSE(lines_with(r.output, std::regex(step)).empty()) << step << "\n" << r.output;
    std::size_t shots = 0;
    for (const testserver::Bytes& f : server->received())
        shots += f.size() >= 7 && f[0] == 0xC1 && f[2] == 0x11;
    EXPECT_GT(shots, std::size_t(testserver::WORLD_ARROWS)) << "on past the first stack";
    const auto warnings = file_warnings(r.output);
    EXPECT_TRUE(warnings.empty()) << joined(warnings);
    const auto first = picture(drawing), second = picture(after);
    ASSERT_TRUE(first && second) << drawing << ", " << after;
    EXPECT_GT(count(*first, monster), count(*second, monster) + count(*first, monster) / 4)
        << "the Bull Fighter, large in the first picture, is gone from the second";
}

// [SECTION] The web front and other maps

// The client's web requests against the test server's front over HTTPS, as a player makes them:
// entering shares the character with the wiki, Tab's world map asks for map 0's NPC list, and
// the look-up (N, then a click on Veyla) opens her player card from the front. Trusting the
// front's test CA they all succeed; without it each fails and the log says the certificate is
// not trusted, and nothing reaches the front.
TEST(SampleFront, WebRequestsGoOverHttpsOnlyWithTheTestCaTrusted) {
    support::TempDir dir("vorn-sample");
    ASSERT_TRUE(sample::write(dir / "sample"));
    auto front = testhttp::Server::start(testserver::front_routes({}));
    ASSERT_TRUE(front) << front.error();
    for (const bool trusted : {true, false}) {
        SCOPED_TRACE(trusted ? "the test CA trusted" : "no CA named");
        testserver::WorldOptions world;
        world.duellist = true;
        world.walk_every = 0s;
        auto server = small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
        ASSERT_TRUE(server);
        const std::size_t before = (*front)->requests().size();
        const fs::path shot = BUILD / (trusted ? "sample-front.png" : "sample-front-untrusted.png");
        const std::vector<std::string> steps =
            trusted ? std::vector<std::string>{"web: VORN_FRONT_CA: HTTPS trusts only the certificate authorities in",
                                               "wikisync: Ayla shared with the wiki",
                                               R"(mapview: 3 NPC marks from the server, 1 warp marks \(map 0\))",
                                               R"(player_info: "Veyla" public: profile true, equipment true \(5 worn\), stall Some\(3\))"}
                    : std::vector<std::string>{R"(web: no front service for /wiki-sync \(https://127\.0\.0\.1:[0-9]+/wiki-sync: )"
                                               R"(the server's certificate is not trusted \(SSL certificate problem)",
                                               "mapview: map 0 marks from vanilla's list: no front service",
                                               R"(player_info: "Veyla" public: nothing)"};
        const Ran r = run({(BUILD / "vorn-client").string()},
                          client_env(dir.path(), *server,
                                     {{"VORN_FRONT", ""},
                                      {"VORN_FRONT_HTTPS", (*front)->https_base()},
                                      {"VORN_FRONT_CA", trusted ? (*front)->ca_file().string() : ""},
                                      {"VORN_INPUT", "6 key Tab; 7 key Tab; 7.5 key n; 8 over Veyla; 8.2 click"},
                                      {"VORN_SHOT", shot.string()},
                                      {"VORN_SHOT_AT", "11"}}),
                          dir / "client.log", sample::until_logged(steps));
        ASSERT_EQ(r.code, 0) << r.output;
        for (const std::string& step : steps)
            EXPECT_FALSE(lines_with(r.output, std::regex(step)).empty()) << step << "\n" << r.output;
        EXPECT_EQ(lines_with(r.output, std::regex("VORN_FRONT_CA")).size(), trusted ? 1u : 0u) << "read and said once";
        const auto reqs = (*front)->requests();
        EXPECT_EQ(reqs.size() > before, trusted) << "an untrusted front hears nothing";
        for (std::size_t i = before; i < reqs.size(); ++i) EXPECT_TRUE(reqs[i].secure) << reqs[i].path;
    }
}

// The hero enters on map 1, whose small world folder the sample writes on demand, walks onto
// its gate, and a rule of the script answers the gate request (which the small world does not
// know) with a move to map 0.
TEST(SampleMaps, TheHeroEntersAnotherMapAndARuleAnswersItsGate) {
    support::TempDir dir("vorn-sample");
    ASSERT_TRUE(sample::write(dir / "sample"));
    const auto map = sample::write_map(dir / "sample", 1, 108, 242);
    ASSERT_TRUE(map) << map.error();
    const auto script = testserver::parse_script("on C3 08 1C 00 03 00 -> C3 09 1C 0F 01 00 00 82 7D  # gate 3: home\n");
    ASSERT_TRUE(script) << script.error();
    testserver::WorldOptions world;
    world.enter = {1, 108, 242};
    world.rules = script->rules;
    auto server = small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    const fs::path shot = BUILD / "sample-map-home.png";
    fs::remove(shot);
    const Ran r =
        run({(BUILD / "vorn-client").string()},
            client_env(dir.path(), *server,
                       {{"VORN_BOT", "goto"}, {"VORN_GOTO", "1:108,248"}, {"VORN_SHOT", shot.string()}, {"VORN_SHOT_AT", "12"}}),
            dir / "client.log");
    ASSERT_EQ(r.code, 0) << r.output;
    for (const char* step : {"server: playing as Ayla", "world: loading Dungeon", "world: loading Dodiduze",
                             R"(effects: moved, flag 1 map 0 at \(130, 125\))"})
        EXPECT_FALSE(lines_with(r.output, std::regex(step)).empty()) << step << "\n" << r.output;
    EXPECT_LT(support::logged_line(r.output, logged::world::LOADING, "Dungeon"),
              support::logged_line(r.output, logged::world::LOADING, "Dodiduze"))
        << "map 1 first, then home";
    std::size_t gates = 0;
    for (const testserver::Bytes& f : server->received()) gates += f.size() >= 5 && f[0] == 0xC3 && f[2] == 0x1C && f[4] == 3;
    EXPECT_EQ(gates, 1u) << "one gate request, answered by the rule";
    const auto warnings = file_warnings(r.output);
    EXPECT_TRUE(warnings.empty()) << joined(warnings);
    const auto pic = picture(shot);
    ASSERT_TRUE(pic) << shot;
    EXPECT_GT(count(*pic, grass) + count(*pic, dirt), std::size_t(pic->width) * pic->height / 4) << "map 0's ground";
}

// [SECTION] The one command

// scripts/run.sh with no data and no server settings, offscreen: the player picks the
// first server, types an account and a password, creates "Rovan" on the select screen,
// picks and enters with it; the bot walks three tiles (to where a monster walks in view) and the last screenshot shows the
// ground, the hamlet's objects, the hero and a monster of the test server's small world.
// Afterwards no test server is left running.
TEST(RunScript, LogsInCreatesEntersAndWalksOnTheSampleWorld) {
    support::TempDir dir("vorn-run");
    const fs::path shot = dir / "e2e.png";
    // From (131, 122) the camera has the Bull Fighter's square in view, right of the hero.
    // Run from the temporary folder: the relative VORN_SHOT must land there, not in the repository.
    const Ran r =
        run({"/bin/bash", "-c", R"(cd "$0" && exec /bin/bash "$1")", dir.path().string(), (SOURCE / "scripts/run.sh").string()},
            {{"VORN_NO_BUILD", "1"},
             {"VORN_BUILD", BUILD.string()},
             {"VORN_DATA", ""},
             {"VORN_BUNDLE_DATA", ""},
             {"VORN_SERVER", ""},
             {"VORN_FRONT", ""},
             {"VORN_FRONT_HTTPS", ""},
             {"VORN_FRONT_CA", ""},
             {"VORN_USER", ""},
             {"VORN_PASS", ""},
             {"VORN_TIME_STEP", "40"},
             {"VORN_INPUT",
              "0.8 click 237,251; 1.4 click 370,239; 5.6 click 320,148; "
              "7.6 click 351,306; 8.6 click 244,290; 9.4 click 507,151"},
             {"VORN_TYPE", "~~~~hero\tsecret|~~~~~~~~~~~~Rovan"},
             {"VORN_BOT", "goto"},
             {"VORN_GOTO", "131,122"},
             {"VORN_SHOT", "e2e.png"},
             {"VORN_SHOT_AT", "15"},
             {"VORN_ZOOM", "1800"},
             {"XDG_DATA_HOME", (dir / "user").string()},
             {"HOME", (dir / "home").string()}},
            dir / "run.log");
    std::error_code ec;
    fs::copy_file(shot, BUILD / "sample-run.png", fs::copy_options::overwrite_existing, ec);
    ASSERT_EQ(r.code, 0) << r.output;
    for (const char* step : {"login: login box up", "server: logged in", "login: create window down",
                             R"(login: characters: \[.*"Rovan".*\])", "server: playing as Rovan",
                             R"(bot at \[131, 122\])", "run.sh: test server stopped",
                             // The sample world's web front, over HTTPS with its test CA trusted.
                             "web: VORN_FRONT_CA: HTTPS trusts only", "wikisync: Rovan shared with the wiki"})
        EXPECT_FALSE(lines_with(r.output, std::regex(step)).empty()) << step << "\n" << r.output;

    // The servers the script started are gone.
    std::smatch m;
    const std::string out = r.output;
    ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(run.sh: test server ([0-9 ]+) on)"))) << r.output;
    std::istringstream pids(m[1].str());
    for (pid_t pid; pids >> pid;) EXPECT_TRUE(kill(pid, 0) == -1 && errno == ESRCH) << "server " << pid << " still runs";

    const auto pic = picture(shot);
    ASSERT_TRUE(pic) << shot;
    const std::size_t all = std::size_t(pic->width) * pic->height;
    EXPECT_GT(count(*pic, grass) + count(*pic, dirt), all / 4) << "ground";
    EXPECT_GT(count(*pic, object), all / 200) << "objects";
    EXPECT_GT(count(*pic, hero_blue), all / 400) << "hero";
    EXPECT_GT(count(*pic, monster), all / 800) << "monster";
}

// scripts/run.sh as a newcomer first runs it without a display: the hero steps out of the
// crowd round the start, and its three pictures show him in the middle of the world (his
// white wings there), taken before the first request asks in a message box. Real time, as a newcomer's run: the sanitized build is too slow for it.
TEST(RunScript, WithoutADisplayItsPicturesShowTheHeroBeforeAnyMessageBox) {
    if (support::SLACK > 1) GTEST_SKIP() << "timed in real time";
    support::TempDir dir("vorn-run");
    const fs::path shots = BUILD / "sample-shots";
    for (int i = 1; i <= 3; ++i) fs::remove(shots / fmt::format("world-{}.png", i));
    const Ran r = run({"/bin/bash", (SOURCE / "scripts/run.sh").string()},
                      {{"VORN_NO_BUILD", "1"},
                       {"VORN_BUILD", BUILD.string()},
                       {"VORN_DATA", ""},
                       {"VORN_BUNDLE_DATA", ""},
                       {"VORN_SERVER", ""},
                       {"XDG_DATA_HOME", (dir / "user").string()},
                       {"HOME", (dir / "home").string()}},
                      dir / "run.log");
    ASSERT_EQ(r.code, 0) << r.output;
    const std::string out = r.output;
    const std::size_t last = out.find("screenshot written to " + (shots / "world-3.png").string());
    ASSERT_NE(last, std::string::npos) << r.output;
    EXPECT_LT(out.find("bot at [131, 119]"), out.find("screenshot written to " + (shots / "world-1.png").string()))
        << "the hero has stepped out of the crowd before the first picture\n" << r.output;
    // The server's requests come by the wall clock and the pictures by the client's, which falls
    // behind on a loaded machine: the first picture has seven seconds in hand, and the hero's wings
    // in the middle of every picture taken before the first request show that no box covers him.
    const std::size_t first = out.find("screenshot written to " + (shots / "world-1.png").string());
    std::size_t first_box = std::string::npos;
    for (const char* box : {"party: request from", "friends: request from", "trade: request from"})
        first_box = std::min(first_box, out.find(box));
    // So far behind that not even the first picture came before a request: nothing to judge.
    if (first_box < first) GTEST_SKIP() << "the machine ran the client too slowly for its pictures\n" << r.output;
    for (int i = 1; i <= 3; ++i) {
        const std::string written = "screenshot written to " + (shots / fmt::format("world-{}.png", i)).string();
        if (out.find(written) > first_box) continue;  // a slow machine took it after a request came
        const auto pic = picture(shots / fmt::format("world-{}.png", i));
        ASSERT_TRUE(pic) << i;
        std::size_t wings = 0;
        // The wings spread behind his shoulders, a little above the picture's middle.
        const int cx = int(pic->width) / 2, cy = int(pic->height) * 38 / 100;
        for (int y = cy - 60; y < cy + 60; ++y)
            for (int x = cx - 40; x < cx + 40; ++x) {
                const std::size_t at = (std::size_t(y) * pic->width + std::size_t(x)) * 4;
                // The wings' pale feathers, warmed by the light.
                wings += pic->rgba[at] > 200 && pic->rgba[at + 1] > 150 && pic->rgba[at + 2] > 150;
            }
        // About 3,300 in a quiet run; a bird or a spell's glow in front takes some away under
        // load, while a message box over the middle leaves several hundred at most.
        EXPECT_GT(wings, 1600u) << "picture " << i << ": the hero's wings in the middle";
    }
}

}  // namespace
