// The paste chord in a headless app: key events go in as the window would write them, a
// stand-in text field types the text of every pressed key it sees in Update, and the
// clipboard is SDL's own (offscreen video) or VORN_PASTE.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/app/app.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/render/plugin.hpp"
#include "engine/window/window.hpp"
#include "paste/paste.hpp"
#include "paste/plugin.hpp"
#include "support/sandbox/sandbox.hpp"

namespace paste {
namespace {

using namespace engine;
using input::ButtonState;
using input::Key;
using input::KeyboardInput;
using input::KeyCode;
using input::NamedKey;

// What a text field would have typed.
struct Typed {
    // Grows through the whole test and is not cleared between frames, so each expectation covers
    // all that was typed so far.
    std::string text;
};

// The window is left unset here; frame() fills it in before sending. Without a text, as for
// modifier keys and releases, the event types nothing.
KeyboardInput event(KeyCode code, Key key, ButtonState state, std::optional<std::string> text = std::nullopt) {
    KeyboardInput k;
    k.key_code = code;
    k.logical_key = std::move(key);
    k.state = state;
    k.text = std::move(text);
    return k;
}

// A report of the modifiers held, kept apart from the key events so that a test can let the two
// disagree.
struct Mods {
    bool shift = false, control = false, alt = false, super = false;
};

// Tests send messages through frame() and read the outcome from typed(). Letters and pasted text
// end up in the same string, so a missing paste, a double one and a chord's own letter slipping
// through all show there.
class Paste : public support::Sandbox {
protected:
    Paste() : Sandbox("paste", {"VORN_PASTE"}) {}

    // The result is kept for the whole suite: teardown quits the video subsystem only if it was
    // started, and the tests can tell whether there is a clipboard to use.
    static void SetUpTestSuite() { video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }
    static void TearDownTestSuite() {
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void SetUp() override {
        Sandbox::SetUp();
        app.add_plugins(render::HeadlessPlugins());
        window = app.world().spawn(window::Window{}, window::PrimaryWindow{});
        app.init_resource<Typed>();
        // This system is the only writer of Typed, so a paste counts only if it reaches the field
        // as a pressed key message that carries the text.
        app.add_systems(app::Update, [](ecs::MessageReader<KeyboardInput> keys, ecs::ResMut<Typed> typed) {
            for (const KeyboardInput& k : keys.read())
                if (k.state == ButtonState::Pressed && k.text) typed->text += *k.text;
        });
        app.add_plugins(PastePlugin{});
    }

    void clipboard(const char* text) {
        if (!video) GTEST_SKIP() << "no SDL video here for a clipboard";
        ASSERT_TRUE(app.world().resource<window::Clipboard>().set_text(text));
    }
    // One frame: the window's modifier report (when given), then the key events.
    void frame(std::vector<KeyboardInput> keys, std::optional<Mods> mods = std::nullopt) {
        // Leaving out the report is not the same as Mods{}, which says that no modifier is held.
        if (mods) app.world().write_message(input::ModifiersChanged{mods->shift, mods->control, mods->alt, mods->super, window});
        for (auto& k : keys) {
            k.window = window;
            app.world().write_message(std::move(k));
        }
        app.update();
    }
    // Takes two frames: both keys go down with the modifier reported as held, then both come up
    // with an empty report. Nothing is left held for the next chord.
    void chord(KeyCode modifier, Key mod_key, Mods held, KeyCode code, Key key, std::optional<std::string> text) {
        frame({event(modifier, mod_key, ButtonState::Pressed), event(code, key, ButtonState::Pressed, std::move(text))}, held);
        frame({event(code, key, ButtonState::Released), event(modifier, mod_key, ButtonState::Released)}, Mods{});
    }
    // The press carries the letter as its text, as a plain key would, so a test also sees whether
    // the letter is kept from the field.
    void control(KeyCode code, const char* letter) {
        chord(KeyCode::ControlLeft, Key::of(NamedKey::Control), Mods{.control = true}, code, Key::character(letter), letter);
    }
    const std::string& typed() { return app.world().resource<Typed>().text; }

    static inline bool video = false;
    app::App app;
    ecs::Entity window;
};

TEST_F(Paste, ControlVTypesTheClipboardsFirstLineOnly) {
    // The two leading breaks are skipped, the text ends at the next line feed, and the carriage
    // return before that is dropped.
    clipboard("\n\nfirst line\r\nsecond line");
    control(KeyCode::KeyV, "v");
    EXPECT_EQ(typed(), "first line");
}

TEST_F(Paste, ControlCAndSuperChordsTypeNothing) {
    clipboard("never");
    control(KeyCode::KeyC, "c");
    control(KeyCode::KeyA, "a");
    chord(KeyCode::SuperLeft, Key::of(NamedKey::Super), Mods{.super = true}, KeyCode::KeyA, Key::character("a"), "a");
    EXPECT_EQ(typed(), "");
    // Sent without a modifier report: the letter has to type because the chords before it were let
    // go.
    frame({event(KeyCode::KeyA, Key::character("a"), ButtonState::Pressed, "a")});
    EXPECT_EQ(typed(), "a") << "after the chords, letters type again";
}

TEST_F(Paste, AltGrLettersStillTypeAndDoNotPaste) {
    clipboard("never");
    // AltGr can arrive as Control and Alt together, so Control being down is not enough to make V
    // a paste; here it is an ordinary letter.
    frame({event(KeyCode::ControlLeft, Key::of(NamedKey::Control), ButtonState::Pressed),
           event(KeyCode::AltRight, Key::of(NamedKey::Alt), ButtonState::Pressed),
           event(KeyCode::KeyV, Key::character("v"), ButtonState::Pressed, "v")},
          Mods{.control = true, .alt = true});
    EXPECT_EQ(typed(), "v");
}

// A quick chord at a low frame rate: Control went down a frame before, and V with the release
// of Control come in one frame, whose last modifier report (after the release) has no Control.
TEST_F(Paste, AChordWhoseControlWentDownAFrameEarlierStillPastes) {
    clipboard("line");
    frame({event(KeyCode::ControlLeft, Key::of(NamedKey::Control), ButtonState::Pressed)}, Mods{.control = true});
    frame({event(KeyCode::KeyV, Key::character("v"), ButtonState::Pressed, "v"),
           event(KeyCode::KeyV, Key::character("v"), ButtonState::Released),
           event(KeyCode::ControlLeft, Key::of(NamedKey::Control), ButtonState::Released)},
          Mods{});
    // An empty frame more, in which a second paste or a late "v" would show up in the text.
    frame({});
    EXPECT_EQ(typed(), "line");
    frame({event(KeyCode::KeyB, Key::character("b"), ButtonState::Pressed, "b")});
    EXPECT_EQ(typed(), "lineb") << "Control let go, letters type again";
}

TEST_F(Paste, ShiftInsertAndSuperVPaste) {
    clipboard("line");
    // Insert has no text of its own, while the V of the next chord does; "lineline" means two
    // pastes and no "v" between them.
    chord(KeyCode::ShiftLeft, Key::of(NamedKey::Shift), Mods{.shift = true}, KeyCode::Insert, Key::of(NamedKey::Insert),
          std::nullopt);
    chord(KeyCode::SuperLeft, Key::of(NamedKey::Super), Mods{.super = true}, KeyCode::KeyV, Key::character("v"), "v");
    EXPECT_EQ(typed(), "lineline");
}

TEST_F(Paste, OnlyLineBreaksPasteNothing) {
    clipboard("\r\n\n\r");
    control(KeyCode::KeyV, "v");
    EXPECT_EQ(typed(), "");
}

TEST_F(Paste, TheSwitchStandsInForTheClipboard) {
    set("VORN_PASTE", "hero\nsecret");
    // The clipboard gets a different text, so "hero" can only have come from the variable. Without
    // video there is no clipboard to set, and the variable is tested alone.
    if (video) clipboard("from the clipboard");
    control(KeyCode::KeyV, "v");
    EXPECT_EQ(typed(), "hero");
}

TEST_F(Paste, ANoTextClipboardIsLoggedAndPastesNothing) {
    clipboard("");
    control(KeyCode::KeyV, "v");
    EXPECT_EQ(typed(), "");
}

// No release event for Control ever comes. If the held state followed key events alone, Control
// would stay down and the "b" would be lost.
TEST_F(Paste, FocusLostWhileControlIsHeldLetsLettersTypeAgain) {
    clipboard("never");
    frame({event(KeyCode::ControlLeft, Key::of(NamedKey::Control), ButtonState::Pressed)}, Mods{.control = true});
    frame({}, Mods{});  // the release happened in another window; only the modifier report says so
    frame({event(KeyCode::KeyB, Key::character("b"), ButtonState::Pressed, "b")});
    EXPECT_EQ(typed(), "b");
}

TEST(FirstLine, DropsLeadingBreaksAndEndingCarriageReturns) {
    struct Row {
        const char* text;
        std::optional<std::string> line;
    };
    // A text of nothing but breaks, or an empty one, gives no line at all rather than an empty
    // line. Carriage returns go only at the ends, so "a\rb" keeps its inner one, and the byte FF,
    // which is not valid UTF-8, becomes the replacement character EF BF BD.
    const Row rows[] = {
        {"\n\nfirst line\r\nsecond line", "first line"},
        {"one", "one"},
        {"\r\r\none\r\r", "one"},
        {"\n\r\n", std::nullopt},
        {"", std::nullopt},
        {"a\rb\nc", "a\rb"},
        {"bad \xff byte", "bad \xef\xbf\xbd byte"},
    };
    for (const Row& r : rows) EXPECT_EQ(first_line(r.text), r.line) << r.text;
}

}  // namespace
}  // namespace paste
