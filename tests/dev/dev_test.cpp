// Developer switches: the scripts' grammar, key names, fake packet words and frame checks,
// scripted keys and clicks, typed text, fake server events, and screenshot runs that end
// with 0 once the picture is written and with 1 when it cannot be.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <typeinfo>

#include "dev/dev.hpp"
#include "dev/plugin.hpp"
#include "dev_app.hpp"
#include "dev/script.hpp"
#include "dev/systems.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/base/env.hpp"
#include "engine/time/time.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/screen/capture.hpp"
#include "tests/dev/logged.hpp"
#include "touch/menu.hpp"
#include "vocab/windows/sets.hpp"

namespace dev_order {
// An empty system that exists only for its place in the schedule. The offscreen order test finds
// it by searching for this function's name in the list of systems, so a rename has to reach the
// strings there too.
void windows_pointer_stand_in() {}
}  // namespace dev_order

namespace dev {
namespace {

using engine::input::ButtonState;
using engine::input::KeyCode;
using Bytes = std::vector<std::uint8_t>;

// [SECTION] Grammar

TEST(Script, StepsWordsAndNumbers) {
    // Steps are cut at semicolons, trimmed at both ends and dropped when nothing is left, so "; ;"
    // adds no empty step.
    EXPECT_EQ(steps(" 1 key a ; ;2 click  ;"), (std::vector<std::string>{"1 key a", "2 click"}));
    // Runs of blanks count as one separator. The results are string_views, so the text they were
    // cut from has to outlive them.
    EXPECT_EQ(words("  3  over  Big Orc "), (std::vector<std::string_view>{"3", "over", "Big", "Orc"}));
    struct Case {
        std::string_view text;
        std::optional<double> value;
    };
    // The range is that of a float although the result is a double: 1e39 would fit a double but is
    // refused, while -3e38 passes. The whole text must be the number, so the trailing letter in
    // "2s" refuses it.
    const Case decimals[] = {{"2", 2.0}, {"+3.5", 3.5}, {"-1", -1.0}, {".5", 0.5}, {"x", std::nullopt},
                             {"1e999", std::nullopt}, {"1e39", std::nullopt}, {"-3e38", -3e38}, {"nan", std::nullopt}, {"", std::nullopt}, {"2s", std::nullopt}};
    for (const Case& c : decimals) EXPECT_EQ(decimal(c.text), c.value) << c.text;
    // The second argument is the largest value accepted. 70000 lies above 65535 and gives nothing,
    // where a plain cast to 16 bits would have turned it into 4464.
    EXPECT_EQ(whole("+3", 0xFFFF), 3u);
    EXPECT_EQ(whole("70000", 0xFFFF), std::nullopt);
    EXPECT_EQ(whole("-1", 0xFFFF), std::nullopt);
    // One byte is the limit: hex 100 is 256 and is refused, not cut to 00. A leading plus is
    // allowed, as in the decimal numbers.
    EXPECT_EQ(hex_byte("C1"), 0xC1);
    EXPECT_EQ(hex_byte("+0e"), 0x0E);
    EXPECT_EQ(hex_byte("100"), std::nullopt);
    EXPECT_EQ(hex_byte("zz"), std::nullopt);
}

TEST(Script, KeyNamesAndMessages) {
    struct Case {
        std::string_view name;
        std::optional<KeyCode> code;
    };
    // Single letters work in either case, but longer names must match exactly, so "enter" finds
    // nothing. The number after F may carry a plus sign and ends at 13.
    const Case cases[] = {{"a", KeyCode::KeyA},       {"Z", KeyCode::KeyZ},         {"7", KeyCode::Digit7},
                          {"F5", KeyCode::F5},        {"F+12", KeyCode::F12},       {"F13", KeyCode::F13},
                          {"F14", std::nullopt},      {"Up", KeyCode::ArrowUp},     {"Ctrl", KeyCode::ControlLeft},
                          {"PageDown", KeyCode::PageDown}, {"enter", std::nullopt}, {"ab", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(key_code(c.name), c.code) << c.name;

    // The message carries both the logical key and the text it types. Only a press of a printing
    // key has text, which is why the release and F13 are checked for none.
    const auto a = key_message(KeyCode::KeyA, true);
    EXPECT_TRUE(a.logical_key.is_char("a"));
    EXPECT_EQ(a.text, "a");
    EXPECT_EQ(key_message(KeyCode::KeyA, false).text, std::nullopt) << "releases type nothing";
    EXPECT_EQ(key_message(KeyCode::Space, true).text, " ");
    EXPECT_TRUE(key_message(KeyCode::ControlLeft, true).logical_key.is(engine::input::NamedKey::Control));
    EXPECT_TRUE(key_message(KeyCode::F3, true).logical_key.is(engine::input::NamedKey::F3));
    EXPECT_EQ(key_message(KeyCode::F13, true).text, std::nullopt) << "F13 types nothing";
    EXPECT_TRUE(key_message(KeyCode::Digit7, true).logical_key.is_char("7"));
}

TEST(Packets, FakeWordsAndSentFrames) {
    FakeContext c;
    c.hero = std::pair(254, 10);
    // Two monsters share the number 7 so that the lookup has a choice to make: the first in the
    // list wins, and id:7 becomes 0x1234, written high byte first as 12 34.
    c.monsters = {{7, 0x1234}, {7, 0x0042}};
    auto words_of = [](std::string_view s) { return words(s); };
    // Traced word by word: C1 stays, px+1 is 254 + 1 = FF, py-1 is 10 - 1 = 09, id:7 gives 12 34,
    // and the unreadable "junk" is left out without spoiling the rest.
    EXPECT_EQ(fake_bytes(words_of("C1 px+1 py-1 id:7 junk"), c), (Bytes{0xC1, 0xFF, 0x09, 0x12, 0x34}));
    c.hero = std::pair(255, 0);
    EXPECT_EQ(fake_bytes(words_of("px+1 py-1"), c), (Bytes{0x00, 0xFF})) << "kept to 8 bits";
    // Unlike an unreadable word, an id with no monster behind it drops the whole packet, so no
    // frame goes out with its id bytes missing.
    EXPECT_EQ(fake_bytes(words_of("C1 id:9"), c), std::nullopt) << "no such monster";

    // The length written in the script is overwritten with the real size. A C1 frame keeps it in
    // the one byte after the kind, a C2 frame in the two bytes after it, high byte first.
    EXPECT_EQ(framed({0xC1, 0x00, 0x04, 0x0E, 0x00}), (Bytes{0xC1, 0x05, 0x04, 0x0E, 0x00})) << "length from size";
    EXPECT_EQ(framed({0xC2, 0x00, 0x00, 0xF3, 0x01}), (Bytes{0xC2, 0x00, 0x05, 0xF3, 0x01}));
    EXPECT_EQ(framed({0x12, 0x03, 0x04}), std::nullopt) << "not a frame kind";
    // 300 bytes cannot be told in a single length byte, whose largest value is 255.
    EXPECT_EQ(framed(Bytes(300, 0xC1)), std::nullopt) << "too long for its length byte";
}

TEST(Bot, DestinationsAndPotions) {
    struct Case {
        std::string_view text;
        std::uint16_t map;
        std::optional<player::Tile> tile;
    };
    // An entry without a map prefix holds on the map the hero is on, and one with a prefix only on
    // that map. Coordinates span the full 32-bit int range, one step beyond it is refused, and a
    // number takes at most one sign.
    const Case cases[] = {{"120,130", 0, player::Tile{120, 130}}, {"3:120,-4", 3, player::Tile{120, -4}},
                          {"3:120,130", 0, std::nullopt},         {"120", 0, std::nullopt},
                          {" 120,130", 0, std::nullopt},          {"70000:1,1", 0, std::nullopt},
                          {"2147483647,-2147483648", 0, player::Tile{2147483647, -2147483647 - 1}},
                          {"2147483648,0", 0, std::nullopt},      {"-+7,1", 0, std::nullopt},
                          {"1,--2", 0, std::nullopt},             {"+7,-0", 0, player::Tile{7, 0}}};
    for (const Case& c : cases) EXPECT_EQ(goto_in(c.text, c.map), c.tile) << c.text;

    // Each entry is a start time in seconds and a destination. The latest entry already due on the
    // current map wins: at 45 s the one from 40 s names map 5, so on map 0 the one from 30 s still
    // holds. The entry with "x" for a time is passed over.
    env::Scoped timed("VORN_GOTO_AT", "0 10,10; 30 20,20; 40 5:1,1; x 7,7");
    env::Scoped plain("VORN_GOTO", "99,99");
    EXPECT_EQ(destination(5, 0), (player::Tile{10, 10}));
    EXPECT_EQ(destination(45, 0), (player::Tile{20, 20})) << "another map's entry is ignored";
    {
        // Nullopt unsets the variable for this block, which leaves VORN_GOTO as the fallback.
        env::Scoped none("VORN_GOTO_AT", std::nullopt);
        EXPECT_EQ(destination(45, 0), (player::Tile{99, 99}));
    }
    // The last argument counts tenths of the maximum, so 4 means 40 %, and the comparison is
    // strict.
    EXPECT_FALSE(drink_due(40, 100, 4)) << "exactly 40 % drinks nothing";
    EXPECT_TRUE(drink_due(39, 100, 4));
    EXPECT_FALSE(drink_due(0, 0, 4)) << "no maximum, no drink";
}

TEST(Shots, FileNames) {
    // A single picture keeps the given name. With several, the picture's number goes in before the
    // extension.
    EXPECT_EQ(shot_file("/tmp/out/run.png", 1, 1), "/tmp/out/run.png");
    EXPECT_EQ(shot_file("/tmp/out/run.png", 2, 3), "/tmp/out/run-2.png");
}

// [SECTION] In an app

struct DevApp : ::testing::Test {
    engine::App app;
    engine::ecs::Entity window;
    // Held by the fixture so that the variables stay set for the whole test and not just for the
    // call that set them.
    std::vector<std::unique_ptr<env::Scoped>> vars;
    // For each message type, the lowest id that newest() has not handed out yet.
    std::map<const std::type_info*, std::uint64_t> seen_ids;

    // The tests call this before the plug-in is added, which is why start() is a separate call and
    // not part of the fixture's set-up.
    void set(const char* name, const char* value) { vars.push_back(std::make_unique<env::Scoped>(name, value)); }
    void start() {
        dev_test::headless_inputs(app);
        app.add_plugins(DevPlugin{});
        engine::window::Window win;
        // The same size as the scripts' virtual screen, so scripted coordinates map one to one
        // onto the window.
        win.resolution = engine::window::WindowResolution::logical(640, 480);
        window = app.world().spawn(std::move(win), engine::window::PrimaryWindow{});
    }
    // Messages of type M not seen before (both buffers, by their increasing ids).
    template <class M>
    std::vector<M> newest() {
        // A type asked for the first time starts at 0, so everything still in its buffers counts
        // as new.
        std::uint64_t& seen = seen_ids[&typeid(M)];
        std::vector<M> out;
        // Reading here must not mark the messages as changed, or the test itself could disturb
        // what it watches.
        auto& m = app.world().resource_mut<engine::ecs::Messages<M>>().bypass_change_detection();
        // The older buffer has to come first. Ids rise from it to the newer one, and since each
        // message taken moves the mark past its id, the reverse order would skip the older
        // messages.
        for (auto buffer : {m.older(), m.newer()})
            for (const auto& e : buffer)
                if (e.id >= seen) {
                    out.push_back(e.value);
                    seen = e.id + 1;
                }
        return out;
    }
    // Steps frames until the clock reaches `secs`; the messages of every frame, gathered.
    template <class M>
    std::vector<M> run_to(float secs) {
        std::vector<M> all;
        // Time moves in 100 ms steps, so a target of 0.45 stops at 0.5. The small margin keeps a
        // float sum that falls just short of a target such as 1.0 from costing one more frame.
        while (app.world().resource<engine::time::Time<>>().elapsed_secs() < secs - 1e-4f) {
            app.update();
            // Collected after each frame, because the two buffers do not keep messages for the
            // length of a run.
            for (M& m : newest<M>()) all.push_back(std::move(m));
        }
        return all;
    }
};

TEST_F(DevApp, ScriptedKeysAndClicks) {
    set("VORN_INPUT", "0.3 key Ctrl+a; 0.5 click 320,240; 0.5 pclick; x nonsense; 0.7 wheel 2");
    start();
    const auto keys = run_to<engine::input::KeyboardInput>(0.45f);
    // Two presses and then two releases. The later steps are not keys and add nothing here.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].key_code, KeyCode::ControlLeft);
    EXPECT_EQ(keys[1].key_code, KeyCode::KeyA);
    EXPECT_EQ(keys[2].state, ButtonState::Released);
    EXPECT_EQ(keys[2].key_code, KeyCode::ControlLeft) << "released in order, Ctrl first";
    // The run before stops at 0.5, when the clicks are already due. Mouse messages were not read
    // until now, so presses from that frame are still found in the buffers.
    const auto clicks = run_to<engine::input::MouseButtonInput>(0.65f);
    ASSERT_EQ(clicks.size(), 4u) << "two clicks pressed in one frame, released in the next";
    EXPECT_EQ(clicks[0].state, ButtonState::Pressed);
    EXPECT_EQ(clicks[3].state, ButtonState::Released);
    const auto& cursor = app.world().resource<FakeCursor>();
    EXPECT_TRUE(cursor.placed);
    EXPECT_EQ(cursor.at, glm::vec2(320, 240)) << "the virtual screen fills a 640 x 480 window";
    // The wheel step comes after "x nonsense", so its arrival also shows that a step without a
    // time does not stop the script.
    const auto wheels = run_to<engine::input::MouseWheel>(0.8f);
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(wheels[0].y, 2.0f);
}

TEST_F(DevApp, AnUnknownKeyNameIsSaidEscapedAndTheOthersOfItsStepStillPress) {
    support::LogCapture log;
    set("VORN_INPUT", "0.3 key AltLeft+a; 0.3 down \x1b[2J");
    start();
    const auto keys = run_to<engine::input::KeyboardInput>(0.45f);
    ASSERT_EQ(keys.size(), 2u) << "a pressed and released";
    EXPECT_EQ(keys[0].key_code, KeyCode::KeyA);
    EXPECT_EQ(log.count(logged::dev::UNKNOWN_KEY, "\"AltLeft\""), 1);
    EXPECT_EQ(log.count(logged::dev::UNKNOWN_KEY, "\"\\u{1b}[2J\""), 1) << "a control character never reaches the terminal";
}

TEST_F(DevApp, TapmenuTapsTheRowOfItsCommandAndWarnsWithoutOne) {
    support::LogCapture log;
    set("VORN_INPUT", "0.2 tapmenu 2; 0.6 tapmenu +10; 0.9 tapmenu 5; 0.9 tapmenu x; 0.9 tapmenu");
    start();
    // Each row pairs a command with its place on the screen. The resource is inserted only after
    // the first step has run, so that step meets no menu at all.
    touch::MenuRows menu;
    menu.rows = {{0, {711, 109}}, {2, {711, 143}}, {10, {711, 313}}};
    EXPECT_TRUE(run_to<engine::input::TouchInput>(0.35f).empty());
    EXPECT_TRUE(log.has(logged::dev::NO_MENU_ROW, "\"2\"")) << "no menu resource yet";
    app.world().insert_resource(std::move(menu));
    // "+10" is read as the number 10 and matched against the commands, not the row positions: the
    // list has only three rows.
    const auto touches = run_to<engine::input::TouchInput>(0.75f);
    ASSERT_EQ(touches.size(), 2u) << "a tap: down, and up the next frame";
    EXPECT_EQ(touches[0].phase, engine::input::TouchPhase::Started);
    EXPECT_EQ(touches[0].position, glm::vec2(711, 313)) << "the row of command 10";
    EXPECT_EQ(touches[1].phase, engine::input::TouchPhase::Ended);
    EXPECT_EQ(touches[1].position, glm::vec2(711, 313));
    EXPECT_EQ(app.world().resource<FakeCursor>().at, glm::vec2(711, 313));
    EXPECT_TRUE(run_to<engine::input::TouchInput>(1.0f).empty());
    // Three ways to miss: a command without a row, an argument that is no number, and no argument,
    // which is logged as an empty quoted string.
    for (const char* arg : {"\"5\"", "\"x\"", "\"\""}) EXPECT_TRUE(log.has(logged::dev::NO_MENU_ROW, arg)) << arg;
}

TEST_F(DevApp, AStepWithAnUnknownVerbIsSkippedWithAWarning) {
    support::LogCapture log;
    set("VORN_INPUT", "0.3 wiggle 100,100; 0.3 clik 50,50");
    start();
    EXPECT_TRUE(run_to<engine::input::MouseButtonInput>(0.5f).empty());
    EXPECT_FALSE(app.world().resource<FakeCursor>().placed) << "its coordinates do not move the pointer either";
    EXPECT_TRUE(log.has(logged::dev::UNKNOWN_VERB, "0.3 wiggle 100,100", "wiggle"));
    EXPECT_TRUE(log.has(logged::dev::UNKNOWN_VERB, "0.3 clik 50,50", "clik"));
}

TEST_F(DevApp, TypedTextAndEnter) {
    set("VORN_TYPE", "ab|");
    start();
    const auto keys = run_to<engine::input::KeyboardInput>(2.6f);
    // A letter is a press alone, with no release after it. The bar stands for Enter, which is both
    // pressed and released, giving 1 + 1 + 2 messages.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].text, "a");
    EXPECT_EQ(keys[1].text, "b");
    EXPECT_EQ(keys[2].key_code, KeyCode::Enter);
    EXPECT_EQ(keys[2].state, ButtonState::Pressed);
    EXPECT_EQ(keys[3].state, ButtonState::Released);
}

TEST_F(DevApp, FakePacketsWaitForTheWorld) {
    support::LogCapture log;
    set("VORN_USER", "tarn");
    set("VORN_FAKE", "0.5 C1 05 0D 41; 0.5 C1 02");
    start();
    // A default Stats has no name yet, and that is what keeps the packets back; filling in the
    // name below is the only change between the two runs.
    app.init_resource<hud::Stats>();
    EXPECT_TRUE(run_to<online::NetEvent>(1.0f).empty()) << "not in the world yet";
    app.world().resource_mut<hud::Stats>()->name = "Tarn";
    const auto events = run_to<online::NetEvent>(3.5f);
    ASSERT_FALSE(events.empty());
    EXPECT_TRUE(std::holds_alternative<net::Event::Raw>(events[0].event));
    EXPECT_EQ(std::get<net::Event::Raw>(events[0].event).frame, (Bytes{0xC1, 0x05, 0x0D, 0x41}));
    // Two steps are staged, but the notice is given once for the variable, not once for each
    // frame.
    EXPECT_EQ(log.count(logged::dev::PACKETS_STAGED, "VORN_FAKE", "plays its frames as the server's"), 1);
}

// A stray VORN_FAKE or VORN_SEND in a player's own run stages nothing, and says so once.
TEST_F(DevApp, FakeAndSentPacketsAreIgnoredOutsideDeveloperRuns) {
    support::LogCapture log;
    // Both variables are unset explicitly, so values from the machine's own environment cannot
    // turn this into a developer run.
    vars.push_back(std::make_unique<env::Scoped>("VORN_USER", std::nullopt));
    vars.push_back(std::make_unique<env::Scoped>("VORN_OFFSCREEN", std::nullopt));
    set("VORN_FAKE", "0.5 C1 05 0D 41");
    set("VORN_SEND", "0.5 C1 04 0E 00");
    start();
    app.init_resource<hud::Stats>();
    // The hero is in the world here, so the silence that follows comes from the missing developer
    // switches and not from packets still waiting.
    app.world().resource_mut<hud::Stats>()->name = "Tarn";
    EXPECT_TRUE(run_to<online::NetEvent>(3.0f).empty());
    for (const char* name : {"VORN_FAKE", "VORN_SEND"}) EXPECT_EQ(log.count(logged::dev::PACKETS_IGNORED, name), 1) << name;
    EXPECT_FALSE(log.has(logged::dev::SENT, "0.5 C1 04 0E 00"));
}

// In an offscreen run the fake cursor's hover is written before the windows read it, so a
// scripted click on a window is never also a click on the world behind it.

TEST_F(DevApp, OffscreenHoverIsSetBeforeTheWindowsReadThePointer) {
    set("VORN_OFFSCREEN", "1");
    dev_test::headless_inputs(app);
    app.add_systems(engine::app::PreUpdate, engine::ecs::systems(dev_order::windows_pointer_stand_in)
                                                .in_set(windows::sets::Pointer)
                                                .after(engine::app::sets::UiFocus));
    app.add_plugins(DevPlugin{});
    // The schedule is only put in order and never run, so this test needs no window and no frames.
    const auto order = app.schedule(engine::app::PreUpdate).order(app.world());
    const auto at = [&](std::string_view part) {
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i].find(part) != std::string_view::npos) return i;
        return order.size();
    };
    ASSERT_LT(at("offscreen_focus"), order.size());
    ASSERT_LT(at("windows_pointer_stand_in"), order.size());
    EXPECT_LT(at("offscreen_focus"), at("windows_pointer_stand_in"));
}

struct ShotRun : ::testing::Test {
    engine::App app;
    support::TempDir dir{"dev-shots"};
    std::vector<std::unique_ptr<env::Scoped>> vars;

    // Gives the app's exit code, nullopt when no window can be opened, so that the test can skip,
    // or -1 when the app never asked to exit.
    std::optional<int> run(const std::string& path) {
        vars.push_back(std::make_unique<env::Scoped>("VORN_SHOT", path));
        vars.push_back(std::make_unique<env::Scoped>("VORN_SHOT_AT", "0.3"));
        if (!support::open_window(app, "dev shots")) return std::nullopt;
        // With the manual clock the picture is due after a few frames, whatever the speed of the
        // machine.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
        app.add_plugins(DevPlugin{});
        engine::render::Camera cam;
        cam.clear_color = engine::render::ClearColorConfig::custom(engine::render::Color::linear(0, 1, 0));
        app.world().spawn(std::move(cam), engine::render::Transform{}, engine::render::GlobalTransform{});
        // 200 frames are 20 seconds of app time, far past the 0.3 set for the picture. The bound
        // turns a run that never ends into a failed check, since -1 matches neither expected code.
        for (int i = 0; i < 200; ++i) {
            app.update();
            if (auto code = app.should_exit()) return code;
        }
        return -1;
    }
};

TEST_F(ShotRun, EndsWithZeroOnceThePictureIsWritten) {
    const auto file = dir.path() / "shot.png";
    const auto code = run(file.string());
    if (!code) GTEST_SKIP() << "no GL context can be created here";
    EXPECT_EQ(*code, 0);
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(ShotRun, EndsWithOneWhenThePictureCannotBeWritten) {
    // The parent folder is never created, so the write has to fail even though the temporary
    // folder itself exists.
    const auto code = run((dir.path() / "no such folder" / "shot.png").string());
    if (!code) GTEST_SKIP() << "no GL context can be created here";
    EXPECT_EQ(*code, 1);
}

}  // namespace
}  // namespace dev

namespace dev {
namespace {

TEST(Actions, MovesAndGlidePoints) {
    EXPECT_EQ(move_list("12,0;13,20;x,1; 14,2;300,1"),
              (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{12, 0}, {13, 20}}))
        << "no spaces, slots 0 to 255";
    // Blanks around an entry are fine here, unlike in the move list. "+2" is a pause after the
    // tile, the entry for map 3 is left out on map 0, and "bad" is skipped.
    const auto points = glide_points("10,10; 10,20+2; 3:5,5; bad", 0);
    ASSERT_EQ(points.size(), 2u);
    // Points lie in the middle of their tile: 10,20 becomes 10.5, 20.5.
    EXPECT_EQ(points[1].tile, glm::vec2(10.5f, 20.5f));
    EXPECT_EQ(points[1].pause, 2.0f);
}

TEST_F(DevApp, SaysItsLineOnceInTheWorld) {
    set("VORN_SAY", "hello there");
    start();
    app.init_resource<hud::Stats>();
    EXPECT_TRUE(run_to<chat::Said>(6.0f).empty()) << "not in the world";
    app.world().resource_mut<hud::Stats>()->name = "Tarn";
    const auto said = run_to<chat::Said>(8.0f);
    // Frames go on after the line is due, so a size of one also shows that it is not repeated
    // within them.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, "hello there");
}

}  // namespace
}  // namespace dev
