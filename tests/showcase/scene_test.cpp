// The showcase's settings file, its start decision, the resource it starts from, the tips and
// when it is due to end.
#include <gtest/gtest.h>

#include <fstream>

#include "showcase/systems.hpp"
#include "showcase/tips.hpp"
#include "support/digest/digest.hpp"
#include "support/sandbox/sandbox.hpp"
#include "vocab/showcase/showcase.hpp"
#include "vorn/files.hpp"

namespace showcase {
namespace {

using Spots = std::vector<glm::ivec2>;
const Spots DEFAULT_SPOTS{{205, 128}, {215, 160}, {181, 128}, {176, 112}};

// One settings text and the whole Scene it should give, so a line that disturbs an unrelated field
// fails too.
struct ParseCase {
    const char* name;
    const char* text;
    Scene want;
};

// Starts from the defaults and applies the change, so each row names only the fields its text
// should alter.
Scene with(auto&& change) {
    Scene s;
    change(s);
    return s;
}

TEST(ShowcaseScene, LinesOfLoaderTxtAreClampedSkippedOrTaken) {
    // Traced examples: zoom is held to 300 to 3000, so 50 becomes 300 and 9000 becomes 3000. A
    // line that yields no usable value leaves the earlier one standing, as "zoom 800" followed by
    // a bare "zoom" shows. fade needs three numbers or is skipped whole. Spots are split at
    // blanks, so "3, 4" makes two broken tokens, and 256,0 falls outside 0 to 255; the good tokens
    // around them still count.
    const ParseCase cases[] = {
        {"empty", "", Scene{}},
        {"zoom below its range", "zoom 50", with([](Scene& s) { s.zoom = 300; })},
        {"zoom above its range", "zoom 9000", with([](Scene& s) { s.zoom = 3000; })},
        {"negative rise", "rise -5", with([](Scene& s) { s.rise = 0; })},
        {"lift unclamped", "lift -4000", with([](Scene& s) { s.lift = -4000; })},
        {"zoom without a value", "zoom 800\nzoom", with([](Scene& s) { s.zoom = 800; })},
        {"first number counts", "zoom abc 700 900", with([](Scene& s) { s.zoom = 700; })},
        {"fade with two numbers", "fade 50 30", Scene{}},
        {"fade's third clamped", "fade 50 30 120", with([](Scene& s) { s.fade = {50, 30, 99}; })},
        {"spots all bad", "spots 300,4 -1,2 a,b", Scene{}},
        {"spots with a comment", "spots 10,20 # the pier", with([](Scene& s) { s.spots = {{10, 20}}; })},
        {"a spot after the comment mark", "spots 10,20 # 30,40", with([](Scene& s) { s.spots = {{10, 20}}; })},
        {"a number after the comment mark", "zoom # 500", Scene{}},
        {"a third number after the comment mark", "fade 50 30 # 20", Scene{}},
        {"a comment mark inside the value", "rise 300#400", with([](Scene& s) { s.rise = 300; })},
        {"spots keep the good tokens", "spots 1,2 x 255,255 256,0 3, 4", with([](Scene& s) { s.spots = {{1, 2}, {255, 255}}; })},
        {"spots parts trimmed", "spots 7,+8", with([](Scene& s) { s.spots = {{7, 8}}; })},
        {"later line wins", "zoom 500\r\nzoom 600\r\n", with([](Scene& s) { s.zoom = 600; })},
        {"keys are case-sensitive", "Zoom 500\nZOOM 600", Scene{}},
        {"unknown key, comment line", "# zoom 500\ncolour 1\n   \n", Scene{}},
        {"tabs around", "\t rise\t 300 \t", with([](Scene& s) { s.rise = 300; })},
        {"not a finite number", "zoom inf nan 400", with([](Scene& s) { s.zoom = 400; })},
        {"invalid bytes", "zoom \xff\xfe\nrise 20", with([](Scene& s) { s.rise = 20; })},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(Scene::parse(c.text), c.want) << c.name << ": " << to_string(Scene::parse(c.text));
}

TEST(ShowcaseScene, TheDebugFormNamesZoomRiseSpotsLiftFadeInThatOrder) {
    Scene s;
    // Only the spots are set; the other numbers in the expected text are the defaults, so changing
    // a default means changing this string. Floats print with a decimal, spot coordinates without.
    s.spots = {{10, 20}};
    EXPECT_EQ(to_string(s), "Scene { zoom: 1300.0, rise: 160.0, spots: [(10, 20)], lift: 160.0, fade: (44.0, 29.0, 40.0) }");
}

// Points VORN_DATA at a folder under the sandbox root, so Scene::read looks there and not in a
// real data folder.
class ShowcaseFiles : public support::Sandbox {
protected:
    ShowcaseFiles() : Sandbox("showcase", {"VORN_DATA", "VORN_BUNDLE_DATA"}) {}
    void SetUp() override {
        Sandbox::SetUp();
        set("VORN_DATA", (root / "data").string());
        // Only the folder is made: loader.txt is left out, which the "missing" check relies on.
        std::filesystem::create_directories(root / "data");
    }
};

TEST_F(ShowcaseFiles, AMissingOrOddFileGivesTheDefaults) {
    EXPECT_EQ(Scene::read(), Scene{}) << "missing";
    // The path now exists but can't be read as a file. This has to follow the check above, which
    // needs nothing there at all.
    std::filesystem::create_directories(vorn::data_dir() / "loader.txt");
    EXPECT_EQ(Scene::read(), Scene{}) << "a folder in its place";
}

TEST_F(ShowcaseFiles, TheFileInTheDataFolderIsRead) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // Scene::read opens the file.
    std::ofstream(vorn::data_dir() / "loader.txt") << "zoom 900\nspots 1,1\n";
    EXPECT_EQ(Scene::read(), with([](Scene& s) {
                  s.zoom = 900;
                  s.spots = {{1, 1}};
              }));
}

class ShowcaseStart : public support::Sandbox {
protected:
    ShowcaseStart() : Sandbox("showcase-start", {"VORN_USER", "VORN_OFFSCREEN", "VORN_BOOT", "VORN_SHOWCASE"}) {}
};

TEST_F(ShowcaseStart, OrdinaryStartsShowItDeveloperAndOffscreenRunsOnlyWhenAsked) {
    struct Case {
        std::optional<std::string> user, offscreen, boot;
        bool shows;
    };
    // A developer account outweighs the rest: "hero" shows nothing even with VORN_BOOT at 1.
    // Without an account, an offscreen run needs VORN_BOOT to show it.
    const Case cases[] = {
        {{}, {}, {}, true},        {"hero", {}, {}, false},  {{}, "1", {}, false},     {{}, "1", "1", true},
        {"hero", "1", "1", false}, {{}, "", {}, false},      {{}, "0", "", true},
    };
    for (const Case& c : cases) {
        set("VORN_USER", c.user);
        set("VORN_OFFSCREEN", c.offscreen);
        set("VORN_BOOT", c.boot);
        EXPECT_EQ(start(), c.shows) << c.user.value_or("-") << " " << c.offscreen.value_or("-") << " " << c.boot.value_or("-");
    }
}

// Walks one Showcase through its states, each step changing a flag and leaving the others as they
// were, so the order of the lines matters.
TEST_F(ShowcaseStart, AForcedShowcaseNeverEndsAndAnIdleBootOneEndsAtItsTime) {
    Showcase s;
    s.running = true;
    s.boot = true;
    EXPECT_FALSE(due(s, 100)) << "a boot showcase before its first figure";
    s.end_at = 5;
    EXPECT_FALSE(due(s, 4.9f));
    // The end time itself counts as due.
    EXPECT_TRUE(due(s, 5));
    s.busy = true;
    EXPECT_FALSE(due(s, 50)) << "an update download holds it";
    s.busy = false;
    set("VORN_SHOWCASE", "");
    // The struct is the same one that was due a moment ago; due looks at the environment on each
    // call, so the variable alone holds it back.
    EXPECT_FALSE(due(s, 50)) << "forced";
    set("VORN_SHOWCASE", std::nullopt);
    s.boot = false;
    s.end_at.reset();
    // Outside a boot start a missing end time means due at once, the opposite of the boot case at
    // the top, where it means not yet.
    EXPECT_TRUE(due(s, 0)) << "one that began because the updater was busy ends once it is idle";
    s.running = false;
    // The same state was due one line earlier; only the cleared running flag changes the answer,
    // so a finished showcase can't end twice.
    EXPECT_FALSE(due(s, 50)) << "finished";
}

TEST(ShowcaseMade, TheSeedPicksTheTipTheStartSpotAndTheGenerator) {
    Scene two;
    two.spots = {{1, 1}, {2, 2}};
    const Showcase s = made(8 * 13, true, two, false, false, false);
    // The tip number is the seed over 8, here 104 / 8 = 13. The 13 common tips take 0 to 12, so 13
    // is the first of the platform's own list, which the fourth argument switches from desktop to
    // phone.
    EXPECT_EQ(s.tip, DESKTOP_TIPS[0]);
    // The lowest bit is forced on: 104 | 1 = 105.
    EXPECT_EQ(s.rng, 8u * 13 | 1);
    EXPECT_EQ(s.spot_no, 1u);
    EXPECT_TRUE(s.running);
    EXPECT_EQ(made(8 * 13, true, two, true, false, false).tip, PHONE_TIPS[0]);
    EXPECT_EQ(made(8 * 20, true, two, true, false, false).tip, PHONE_TIPS[7]);
    // 175 / 8 is 21 with the rest dropped, and 13 common plus 8 desktop tips make 21, so the
    // number wraps round to the first.
    EXPECT_EQ(made(8 * 21 + 7, true, two, false, false, false).tip, COMMON_TIPS[0]) << "the low three bits do not count";
    // Seed 0 becomes 1 through the forced bit; a xorshift generator at 0 would stay there.
    EXPECT_EQ(made(0, true, Scene{}, false, false, false).rng, 1u) << "the generator never stands at 0";
}

TEST(ShowcaseMade, ItRunsAtBootWhenForcedOrWhileTheUpdaterIsBusy) {
    // With the second argument and the last two all off it does not run; the lines below show that
    // each of the three is enough alone.
    EXPECT_FALSE(made(1, false, {}, false, false, false).running);
    EXPECT_TRUE(made(1, false, {}, false, true, false).running);
    EXPECT_TRUE(made(1, false, {}, false, false, true).running);
    EXPECT_TRUE(made(1, true, {}, false, false, false).running);
}

TEST(ShowcaseTips, EveryTipAsWritten) {
    support::TableDigest d;
    for (std::size_t i = 0; i < COMMON_TIPS.size(); ++i) d.row("common", i + 1, COMMON_TIPS[i]);
    // Desktop and phone tips are both numbered from 14, since either list follows the 13 common
    // ones; a device sees one of them, not both.
    for (std::size_t i = 0; i < DESKTOP_TIPS.size(); ++i) d.row("desktop", i + 14, DESKTOP_TIPS[i]);
    for (std::size_t i = 0; i < PHONE_TIPS.size(); ++i) d.row("phone", i + 14, PHONE_TIPS[i]);
    EXPECT_EQ(d.rows(), 29u);
    // The digest covers each row's list name, number and text, so a reworded or moved tip needs a
    // new value here.
    EXPECT_TRUE(d.check("d8537d2a1627bf91"));
}

}  // namespace
}  // namespace showcase
