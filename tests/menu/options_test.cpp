// The options record from the options file and the environment: the volumes of versioned and
// older files, the switches, display values and layout with their overrides, the file's line
// (and that it reads back the same), and the start-up reader's handling of a file that
// cannot be read or holds what no options file holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/base/env.hpp"
#include "menu/menu.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/menu/logged.hpp"
#include "vorn/files.hpp"

namespace menu {

using namespace logged::menu;
namespace {

// Checks both directions between an options line and a Menu record. The pure tests hand text and
// an OptionSwitches, which stands for the environment, to the reader and compare the record; the
// line tests turn a record into its Saved part and that into text. The round trip joins the two,
// so a change to the order of the numbers has to be made in reader and writer alike. The Load
// tests go through load() with a real file in vorn::user_dir(), so they set up the file and the
// environment before the call.
TEST(AudioFields, WholeNumbersUpTo255InFileOrder) {
    // A sign is allowed, so "+70" gives 70; "-3" and 256 do not fit a byte and are dropped whole,
    // neither clamped nor wrapped. Words with a letter yield nothing, not even the digits in "v4"
    // or "x9". The line break separates like a space.
    EXPECT_EQ(audio_fields("v4 1 +70 -3 256 x9 nomana 255\n0"), (std::vector<std::uint8_t>{1, 70, 255, 0}));
    EXPECT_TRUE(audio_fields("").empty());
    // Bytes of UTF-8 characters (\xC3\xA0 is "à", \xC2\x85 a control) split no word.
    EXPECT_EQ(audio_fields("v3\xA0" "1 2\xC2\x85" "3 \xC3\xA0" "4 5"), (std::vector<std::uint8_t>{5}));
    // The byte \xA0 glues the version to the digit after it, so the first word is not "v3".
    // Without a version the ninth number is not taken as the master volume, which keeps its start
    // value of 100.
    EXPECT_EQ(read_options("v3\xA0" "1 2 3 4 5 6 7 8 9 10", {}).master, 100) << "not a v3 file, so no master volume";
}

// A versioned line holds effects, music, master and area at places 2, 3, 9 and 10, counted after
// the version word. An older line has one sound volume and the music in tenths: "3 7 4" gives
// effects 70, music 40 and, from the same 7, area 70. Values too high end at 100, so 12 tenths
// become 100. Where a line stops early, effects, music and area are 0 and master is 100.
TEST(Volumes, FromTheFileAndTheSwitches) {
    struct Case {
        const char* text;
        // The sound switch puts effects, music and area at 50 whatever the file says, and it wins
        // over a scripted run, which alone puts them at 0. Master still comes from the file: 80 in
        // both scripted cases.
        bool sound, scripted;
        std::uint8_t master, effects, music, area;
    } cases[] = {
        {"v4 1 70 40 0 1 1 1 0 80 30 1 0 50", false, false, 80, 70, 40, 30},
        {"v3 1 70 40 0 1 1 1 0 80 30 1 0 50", false, false, 80, 70, 40, 30},
        {"v4 1 170 40 0 1 1 1 0 180 30", false, false, 100, 100, 40, 30},
        {"v4 1 70", false, false, 100, 70, 0, 0},
        {"v4 1 70", true, false, 100, 50, 50, 50},
        {"3 7 4", false, false, 100, 70, 40, 70},
        {"3 12 4", false, false, 100, 100, 40, 100},
        {"", false, false, 100, 0, 0, 0},
        {"", true, false, 100, 50, 50, 50},
        {"v4 1 70 40 0 1 1 1 0 80 30", false, true, 80, 0, 0, 0},
        {"v4 1 70 40 0 1 1 1 0 80 30", true, true, 80, 50, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.text << "\" sound " << c.sound << " scripted " << c.scripted);
        // A fresh record per case: read_volumes writes into it, so a reused one could hide a
        // volume that was never set.
        Menu m;
        m.read_volumes(c.text, c.sound, c.scripted);
        EXPECT_EQ(m.master, c.master);
        EXPECT_EQ(m.effects, c.effects);
        EXPECT_EQ(m.music, c.music);
        EXPECT_EQ(m.area, c.area);
    }
}

TEST(EnhancedEffects, OnUnlessTheVanillaSwitchIsSet) {
    // The folders do not exist, so that no options file of the machine running the test has a say:
    // a stored 0 at place 5 turns the effects off as well.
    env::Scoped folder("XDG_DATA_HOME", "/nonexistent/vorn-options-test");
    env::Scoped data("VORN_DATA", "/nonexistent/vorn-options-test");
    env::Scoped overlay("VORN_OVERLAY", "/nonexistent/vorn-options-test");
    {
        // std::nullopt means absent, which is not the same as the empty value below. The block
        // ends this setting before the other one begins.
        env::Scoped vanilla("VORN_VANILLA", std::nullopt);
        EXPECT_TRUE(menu::load().enhanced_effects);
    }
    env::Scoped vanilla("VORN_VANILLA", "");
    EXPECT_FALSE(menu::load().enhanced_effects) << "present, even empty, is enough";
}

// [SECTION] The whole record

OptionSwitches desk() { return {}; }
// Touch alone changes the start values, drops the stored tab and so needs its own expectations;
// everything else is as on a desktop.
OptionSwitches phone() {
    OptionSwitches s;
    s.touch = true;
    return s;
}

TEST(ReadOptions, NoFileGivesTheStartValues) {
    EXPECT_EQ(read_options("", desk()), Menu{}) << "the record's defaults are the desktop start values";
    Menu touch;
    // A phone starts at 30 frames and 75% resolution, where the desktop record has 60 and 100.
    touch.fps = 30, touch.scale = 75;
    EXPECT_EQ(read_options("", phone()), touch);
    // A scripted run must neither keep the screen awake nor write over the player's file, even if
    // there is none yet.
    OptionSwitches scripted;
    scripted.scripted = true;
    const Menu m = read_options("", scripted);
    EXPECT_FALSE(m.awake);
    EXPECT_TRUE(m.no_save);
}

// Whole records are compared, so a number that lands in a wrong field fails twice: in the field it
// missed and in the one it hit.
TEST(ReadOptions, FileAndSwitches) {
    struct Case {
        // Places after the version word: 1 auto attack, 4 whisper sound, 5 enhanced effects, 6
        // wheel zoom, 7 tap inspects, 8 player names, 11 awake, 12 frame rate, 13 resolution, 14
        // chat layout. A v3 line has the same places, but its number 7 is not taken: that is the
        // one difference between the first two cases.
        const char* text;
        // A switch wins over the file in either direction: the stored wheel zoom 0 and "nostats"
        // both give way to a switch that says on.
        std::function<void(OptionSwitches&)> env;
        std::function<void(Menu&)> want;  // the changes from the start values
    };
    auto none = [](OptionSwitches&) {};
    // Words are read apart from the numbers, so "v4 tab7" works with no number before it. A tab
    // above 2 becomes 2; "tabx" is passed over, and of "tab1 tab2" the first counts. At place 14 a
    // 1 means split chat, 3 upright and 0 neither. A resolution of 10 is raised to 25, from the
    // file and from the switch alike.
    const Case cases[] = {
        {"v4 1 70 40 0 1 1 1 0 80 30 1 0 50", none,
         [](Menu& m) { m.effects = 70, m.music = 40, m.master = 80, m.area = 30, m.tap_inspects = true,
                       m.show_player_names = false, m.scale = 50; }},  // the stored fps 0 is not taken
        {"v3 1 70 40 0 1 1 1 0 80 30 1 0 50", none,
         [](Menu& m) { m.effects = 70, m.music = 40, m.master = 80, m.area = 30, m.show_player_names = false, m.scale = 50; }},
        {"3 7 4", none, [](Menu& m) { m.effects = 70, m.area = 70, m.music = 40; }},
        {"v4 0 0 0 1 0 0 0 1 100 0 0 120 75", none,
         [](Menu& m) { m.auto_attack = false, m.whisper_sound = true, m.enhanced_effects = false, m.wheel_zoom = false,
                       m.awake = false, m.fps = 120, m.scale = 75; }},
        {"v4 1 0 0 0 1 0", [](OptionSwitches& s) { s.wheel_zoom = true; }, [](Menu&) {}},
        {"v4 1 0 0 0 1 1 0", [](OptionSwitches& s) { s.tap_inspects = true; }, [](Menu& m) { m.tap_inspects = true; }},
        {"", [](OptionSwitches& s) { s.vanilla = true; }, [](Menu& m) { m.enhanced_effects = false; }},
        {"v4 1 0 0 0 1 1 0 1 100 0 1 60 100 1", none, [](Menu& m) { m.split_chat = true, m.upright_chat = false; }},
        {"v4 1 0 0 0 1 1 0 1 100 0 1 60 100 3", none, [](Menu& m) { m.split_chat = false, m.upright_chat = true; }},
        {"v4 1 0 0 0 1 1 0 1 100 0 1 60 100 0", none, [](Menu& m) { m.split_chat = false, m.upright_chat = false; }},
        {"v4 1 0 0 0 1 1 0 1 100 0 1 60 100 7", none, [](Menu& m) { m.upright_chat = false; }},
        {"v4 1 0 0 0 1 1 0 1 100 0 1 60 100 2 1", none, [](Menu& m) { m.big_windows = false; }},
        {"v4 1 0 0 0 1 1 0 1 100 0 1 60 100 1",
         [](OptionSwitches& s) { s.chat_layout = 3; }, [](Menu& m) { m.split_chat = false, m.upright_chat = true; }},
        {"v4 1 nostats", [](OptionSwitches& s) { s.stats = true; }, [](Menu&) {}},
        {"v4 1", [](OptionSwitches& s) { s.stats = false; }, [](Menu& m) { m.stats = false; }},
        {"v4 1 nostats nomana", none, [](Menu& m) { m.stats = false, m.drink_mana = false; }},
        {"", [](OptionSwitches& s) { s.no_drink_mana = true; }, [](Menu& m) { m.drink_mana = false; }},
        {"v4 tab7", none, [](Menu& m) { m.tab = 2; }},
        {"v4 tabx tab1 tab2", none, [](Menu& m) { m.tab = 1; }},
        {"", [](OptionSwitches& s) { s.scale = 10; }, [](Menu& m) { m.scale = 25; }},
        {"v4 1 0 0 0 1 1 0 1 100 0 1 60 10", none, [](Menu& m) { m.scale = 25; }},
        {"", [](OptionSwitches& s) { s.fps = 0; }, [](Menu& m) { m.fps = 0; }},
        {"v4 paddesktop", none, [](Menu& m) { m.pad = pad_layout::Pad::Desktop; }},
    };
    for (const Case& c : cases) {
        OptionSwitches s;
        c.env(s);
        // Starts from Menu{} and not from a parsed empty text, so a fault in the reader cannot
        // slip into the expected record too.
        Menu want;
        c.want(want);
        EXPECT_EQ(read_options(c.text, s), want) << '"' << c.text << '"';
    }
}

TEST(ReadOptions, PhoneModeKeepsNoTabAndDecidesTheWindowLayout) {
    const Menu m = read_options("v4 1 0 0 0 1 1 0 1 100 0 1 60 100 2 1 tab7", phone());
    // The same "tab7" would give tab 2 on a desktop; with touch it is dropped and the first tab
    // stands.
    EXPECT_EQ(m.tab, 0);
    EXPECT_EQ(m.big_windows, true);
    EXPECT_EQ(m.split_chat, std::nullopt);
    EXPECT_EQ(m.upright_chat, std::nullopt);
}

// [SECTION] The file's line

TEST(OptionsLine, StartValuesAndEveryPart) {
    // The 13 numbers are always there; the chat layout and the words follow when they differ from
    // the start values, so an untouched record stays this short.
    EXPECT_EQ(options_line(saved_of(Menu{}, false)), "v4 1 0 0 0 1 1 0 1 100 0 1 60 100\n");
    struct Case {
        std::function<void(Menu&)> set;
        // Passed to saved_of, which leaves the tab out under touch: tab 2 is set in that case and
        // the line has no "tab2".
        bool touch;
        // The writer limits the tab as the reader does, so 9 is written as "tab2". The line break
        // at the end belongs to the line.
        const char* line;
    } cases[] = {
        {[](Menu& m) { m.split_chat = true; }, false, "v4 1 0 0 0 1 1 0 1 100 0 1 60 100 1\n"},
        {[](Menu& m) { m.upright_chat = true; }, false, "v4 1 0 0 0 1 1 0 1 100 0 1 60 100 3\n"},
        {[](Menu& m) { m.upright_chat = false; }, false, "v4 1 0 0 0 1 1 0 1 100 0 1 60 100 0\n"},
        {[](Menu& m) { m.big_windows = true; }, false, "v4 1 0 0 0 1 1 0 1 100 0 1 60 100 2 1\n"},
        {[](Menu& m) { m.drink_mana = false, m.stats = false, m.tab = 9, m.pad = pad_layout::Pad::Phone; }, false,
         "v4 1 0 0 0 1 1 0 1 100 0 1 60 100 nomana tab2 nostats padphone\n"},
        {[](Menu& m) { m.tab = 2; }, true, "v4 1 0 0 0 1 1 0 1 100 0 1 60 100\n"},
        {[](Menu& m) { m.master = 80, m.effects = 70, m.fps = 0, m.awake = false; }, false,
         "v4 1 70 0 0 1 1 0 1 80 0 0 0 100\n"},
    };
    for (const Case& c : cases) {
        Menu m;
        c.set(m);
        EXPECT_EQ(options_line(saved_of(m, c.touch)), c.line);
    }
}

// Compares the Saved parts and not the Menu records, since a Menu also holds runtime state that
// the line does not carry. Records that decide the chat set both of its fields, because the reader
// decides the two together from one number.
TEST(OptionsLine, ReadsBackTheSame) {
    const std::function<void(Menu&)> records[] = {
        [](Menu&) {},
        [](Menu& m) { m.auto_attack = false, m.effects = 5, m.music = 95, m.whisper_sound = true, m.enhanced_effects = false,
                      m.wheel_zoom = false, m.tap_inspects = true, m.show_player_names = false, m.master = 1,
                      m.area = 100, m.awake = false, m.fps = 120, m.scale = 50; },
        [](Menu& m) { m.split_chat = true, m.upright_chat = false, m.big_windows = false, m.tab = 1; },
        [](Menu& m) { m.split_chat = false, m.upright_chat = true, m.drink_mana = false, m.stats = false,
                      m.pad = pad_layout::Pad::Desktop; },
    };
    for (const auto& set : records) {
        Menu m;
        set(m);
        const Saved saved = saved_of(m, false);
        const std::string line = options_line(saved);
        EXPECT_EQ(saved_of(read_options(line, desk()), false), saved) << line;
    }
}

TEST(OptionsOddity, NamesTheFirstOddThing) {
    const struct {
        // A view with its length, because one case holds a zero byte: as a plain C string "v4 1\0"
        // would end before it and look faultless.
        std::string_view text;
        std::optional<std::string> odd;
    } cases[] = {
        {"v4 1 0 0 0 1 1 0 1 100 0 1 60 100 1 0 nomana tab2 nostats padphone\n", std::nullopt},
        {"3 7 4", std::nullopt},
        {"", std::nullopt},
        {"v4 1 0 0 loud", "the word \"loud\" is no option"},
        {"v4 1 120", "volume 120 at place 2 is above 100"},
        {"3 12", "volume 12 at place 2 is above 10"},
        {"v4 1 0 0 0 1 1 0 1 100 0 1 60 200", "3D resolution 200 is outside 25..100"},
        {"v4 1 2 3 4 5 6 7 8 9 10 11 12 50 14 15 16", "more numbers than an options file holds"},
        {"v4 1\x01", "bytes that are not plain text"},
        {std::string_view("v4 1\0", 5), "bytes that are not plain text"},
        {"v4 \xc3\xa9", "bytes that are not plain text"},
    };
    // The limits follow the kind of file: a volume may reach 100 after a version word but 10 in an
    // older line. Places count from 1 without the version word. The line with too many numbers has
    // 16, one more than the full line at the top; its place 13 holds 50, since a 13 there would be
    // a resolution below 25 and be reported instead.
    for (const auto& c : cases) EXPECT_EQ(options_oddity(c.text), c.odd) << c.text;
}

// [SECTION] Start-up reading

class Load : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    // Cleared before as well as after, so files left by a run that broke off do not reach the next
    // test.
    void TearDown() override { clear(); }
    static void clear() {
        std::error_code ec;
        // The error code makes a missing folder an empty loop instead of an exception. The name
        // prefix also catches the ".broken" copies, and an entry may be a folder, which needs
        // remove_all.
        for (const auto& e : std::filesystem::directory_iterator(vorn::user_dir(), ec))
            if (e.path().filename().string().starts_with("options.txt")) std::filesystem::remove_all(e.path(), ec);
    }
    static void write(std::string_view text) {
        std::filesystem::create_directories(vorn::user_dir());
        // Binary keeps the line break as one byte on every platform. The stream is a temporary, so
        // the text is flushed and the file closed before load() reads it.
        std::ofstream(file(), std::ios::binary) << text;
    }
    static std::string read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // These variables would change what load() returns: VORN_USER, for one, makes the run a
    // scripted one. As members they are set before SetUp and restored after TearDown.
    env::Scoped user{"VORN_USER", std::nullopt};
    env::Scoped offscreen{"VORN_OFFSCREEN", std::nullopt};
    env::Scoped scale{"VORN_SCALE", std::nullopt};
    env::Scoped sound{"VORN_SOUND", std::nullopt};
};

TEST_F(Load, WithoutAFileNothingIsReportedOrKept) {
    // Has to exist before load() runs, or the lines logged there would be missed.
    support::LogCapture log;
    const Menu m = load();
    EXPECT_FALSE(m.had_file);
    EXPECT_FALSE(m.no_save);
    EXPECT_FALSE(log.has(OPTIONS_FILE));
    EXPECT_FALSE(std::filesystem::exists(vorn::user_dir() / "options.txt.broken"));
}

TEST_F(Load, AnOddFileIsCopiedAsideOnceAndReadAsFarAsItGoes) {
    write("v4 1 70 loud 40\n");
    support::LogCapture log;
    const Menu m = load();
    EXPECT_TRUE(m.had_file);
    EXPECT_FALSE(m.no_save) << "the copy keeps what the next save overwrites";
    EXPECT_EQ(m.effects, 70);
    // The odd word takes no place: 40 moves up to the third number and becomes the music volume.
    EXPECT_EQ(m.music, 40);
    EXPECT_EQ(log.count(KEPT_ASIDE, "options.txt", "holds the word \"loud\" is no option", "options.txt.broken"), 1);
    EXPECT_EQ(read(vorn::user_dir() / "options.txt.broken"), "v4 1 70 loud 40\n");
    (void)load();
    // The first load copied the file and left it where it was, so the second meets the same odd
    // text again and must find the copy it already has.
    EXPECT_FALSE(std::filesystem::exists(vorn::user_dir() / "options.txt.broken-1")) << "the same file is kept once";
}

TEST_F(Load, AnUnreadableFileIsMovedAsideAndTheStartValuesStand) {
    std::filesystem::create_directories(file());  // a folder where the file should be
    support::LogCapture log;
    const Menu m = load();
    EXPECT_FALSE(m.had_file);
    EXPECT_EQ(m, read_options("", desk()));
    EXPECT_TRUE(log.has(CANNOT_READ, "options.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(vorn::user_dir() / "options.txt.broken"));
    // Moved, not copied: with the folder gone the path is free for the next save.
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(Load, EnvironmentNumbersOutsideAByteAreIgnored) {
    write("v4 1 0 0 0 1 1 0 1 100 0 1 60 50\n");
    // Two kinds of wrong number: 300 does not fit a byte, so it is ignored and the stored 50
    // stands; 10 fits, counts as given and is raised to the lowest resolution, 25.
    env::Scoped big("VORN_SCALE", "300");
    EXPECT_EQ(load().scale, 50);
    env::Scoped small("VORN_SCALE", "10");
    EXPECT_EQ(load().scale, 25);
}

TEST_F(Load, AScriptedRunNeverSaves) {
    write("v4 1 70 40\n");
    env::Scoped scripted("VORN_USER", "hero");
    const Menu m = load();
    EXPECT_TRUE(m.no_save);
    // The stored 70 and 40 give way to silence, since the fixture has unset VORN_SOUND.
    EXPECT_EQ(m.effects, 0);
    EXPECT_EQ(m.music, 0);
}

}  // namespace
}  // namespace menu
