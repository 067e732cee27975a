// Text fields in an app: a click gives a field the keyboard and places the caret, typed text and
// editing keys change ui::Fields, the Paste key's line is inserted up to the limit, Enter and
// Escape, the game seeing no key while a field has the keyboard, masked fields that never show,
// log or copy their text, and the caret bar.
#include "toolkit.hpp"

#include "engine/window/native.hpp"
#include "support/sandbox/log_capture.hpp"

namespace toolkit_test {
namespace {

using input::KeyCode;
using input::NamedKey;

struct Submits {
    std::vector<ui::Submit> got;
};
void read_submits(engine::ecs::MessageReader<ui::Submit> r, engine::ecs::ResMut<Submits> s) {
    for (const ui::Submit& m : r.read()) s->got.push_back(m);
}

class Typing : public Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        app.init_resource<Submits>();
        app.add_systems(engine::app::Update, read_submits);
        frame();
    }
    // The guild window: a one-line name field (limit 8), a masked code field (limit 6).
    void draw() {
        paint([&](ui::Canvas& c) {
            ui::Paint p = c.paint("guild");
            name = p.field("name", {100, 100, 120, 14}, 8, false, 2);
            code = p.field("code", {100, 130, 120, 14}, 6, true, 2);
        });
    }
    ui::Fields& fields() { return w().resource<ui::Fields>(); }
    std::string text(std::string_view field) { return std::string(fields().get("guild", field)); }
    std::string shown(Entity field) { return get<eui::Text>(get<engine::ecs::Children>(field)[0]).text; }
    const eui::Node& bar(Entity field) { return get<eui::Node>(get<engine::ecs::Children>(field)[1]); }
    void hold(KeyCode code, input::NamedKey named) { key(input::Key::of(named), code); }
    void let_go(KeyCode code, input::NamedKey named) { key(input::Key::of(named), code, input::ButtonState::Released); }
    // A press that types nothing (a Control chord's letter).
    void chord(const char* letter) {
        key(input::Key::character(letter), KeyCode::Unidentified);
        key(input::Key::character(letter), KeyCode::Unidentified, input::ButtonState::Released);
    }

    Entity name, code;
};

TEST_F(Typing, ClickFocusesTheFieldAndTypedTextArrives) {
    draw();
    click({105, 105});
    EXPECT_TRUE(fields().focused("guild", "name"));
    EXPECT_TRUE(w().resource<hud::Typing>().field);
    EXPECT_EQ(fields().carets.at({"guild", "name"}).at, 0u) << "the click puts the caret before the first character";
    type("Ash");
    frame();
    EXPECT_EQ(text("name"), "Ash");
    EXPECT_EQ(shown(name), "Ash");
    EXPECT_FALSE(w().resource<input::ButtonInput<input::Key>>().just_pressed(input::Key::character("A")))
        << "the game sees no key while a field has the keyboard";
    click({50, 50});  // elsewhere
    EXPECT_FALSE(fields().focus);
    EXPECT_FALSE(w().resource<hud::Typing>().field);
}

TEST_F(Typing, InputMethodTextArrivesAsOneInsertion) {
    draw();
    click({105, 105});
    // A composed text with no key of its own: one press whose logical key is the text.
    key(input::Key::character("日本語"), KeyCode::Unidentified, input::ButtonState::Pressed, std::string("日本語"));
    frame();
    EXPECT_EQ(text("name"), "日本語");
    EXPECT_EQ(fields().carets.at({"guild", "name"}).at, 3u);
}

TEST_F(Typing, BackspaceRemovesAWholeMultiByteCharacter) {
    draw();
    click({105, 105});
    type("Zoë");
    frame();
    named(NamedKey::Backspace, KeyCode::Backspace);
    frame();
    EXPECT_EQ(text("name"), "Zo");
    type("é");
    frame();
    EXPECT_EQ(text("name"), "Zoé");
}

TEST_F(Typing, CaretMovesByCharacterWordAndLine) {
    draw();
    click({105, 105});
    type("red fox");
    frame();
    named(NamedKey::ArrowLeft, KeyCode::ArrowLeft);
    named(NamedKey::ArrowLeft, KeyCode::ArrowLeft);
    type("!");
    frame();
    EXPECT_EQ(text("name"), "red f!ox");
    auto at = [&] { return fields().carets.at({"guild", "name"}).at; };
    EXPECT_EQ(at(), 6u);
    hold(KeyCode::ControlLeft, NamedKey::Control);
    frame();  // Control held a frame before the arrow still counts
    named(NamedKey::ArrowLeft, KeyCode::ArrowLeft);
    frame();
    EXPECT_EQ(at(), 4u) << "the start of the word";
    let_go(KeyCode::ControlLeft, NamedKey::Control);
    named(NamedKey::End, KeyCode::End);
    frame();
    EXPECT_EQ(at(), 8u);
    named(NamedKey::Home, KeyCode::Home);
    named(NamedKey::ArrowRight, KeyCode::ArrowRight);
    named(NamedKey::Delete, KeyCode::Delete);
    frame();
    EXPECT_EQ(text("name"), "rd f!ox");
    EXPECT_EQ(at(), 1u);
}

// Editing chords as a key tool types them: the modifier down, the key down and up, the modifier
// up, all within one frame, each event with the modifiers the window gives it. By the frame's
// key state no modifier is held any more.
TEST_F(Typing, ChordsTypedWithinOneFrameEditAsChords) {
    using M = input::Modifiers;
    const auto with = [&](M m, input::Key logical, KeyCode code, input::ButtonState s) {
        input::KeyboardInput k{code, std::move(logical), s, std::nullopt, false, window};
        k.modifiers = m;
        w().write_message(std::move(k));
    };
    struct Row {
        const char* what;
        KeyCode modifier;
        NamedKey named_modifier;
        M held;
        input::Key key;
        KeyCode code;
        const char* then;  // typed after the chord in the same frame
        const char* want;
    };
    const M ctrl{.control = true}, shift{.shift = true};
    const Row rows[] = {
        {"Ctrl+A selects the whole text", KeyCode::ControlLeft, NamedKey::Control, ctrl, input::Key::character("a"),
         KeyCode::KeyA, "q", "q"},
        {"Ctrl+Left goes by word", KeyCode::ControlLeft, NamedKey::Control, ctrl, input::Key::of(NamedKey::ArrowLeft),
         KeyCode::ArrowLeft, "!", "red !fox"},
        {"Shift+Home selects to the start", KeyCode::ShiftLeft, NamedKey::Shift, shift, input::Key::of(NamedKey::Home),
         KeyCode::Home, "?", "?"},
    };
    draw();
    click({105, 105});
    for (const Row& r : rows) {
        fields().set("guild", "name", "red fox");
        frame();
        named(NamedKey::End, KeyCode::End);
        frame();
        with(r.held, input::Key::of(r.named_modifier), r.modifier, input::ButtonState::Pressed);
        with(r.held, r.key, r.code, input::ButtonState::Pressed);
        with(r.held, r.key, r.code, input::ButtonState::Released);
        with(M{}, input::Key::of(r.named_modifier), r.modifier, input::ButtonState::Released);
        type(r.then);
        frame();
        EXPECT_EQ(text("name"), r.want) << r.what;
    }
}

TEST_F(Typing, PasteLongerThanTheLimitIsCut) {
    draw();
    click({105, 105});
    type("ab");
    frame();
    // The app shell's paste: one press of the Paste key carrying the clipboard's first line.
    key(input::Key::of(NamedKey::Paste), KeyCode::Paste, input::ButtonState::Pressed, std::string("cdéfghijkl\tm"));
    frame();
    EXPECT_EQ(text("name"), "abcdéfgh");
    EXPECT_EQ(fields().carets.at({"guild", "name"}).at, 8u);
}

TEST_F(Typing, EnterSubmitsButNotInTheFrameThatFocused) {
    draw();
    pointer_at({105, 105});
    mouse(input::ButtonState::Pressed);
    named(NamedKey::Enter, KeyCode::Enter);
    frame();
    mouse(input::ButtonState::Released);
    frame();
    EXPECT_TRUE(w().resource<Submits>().got.empty());
    named(NamedKey::Enter, KeyCode::Enter);
    frame();
    ASSERT_EQ(w().resource<Submits>().got.size(), 1u);
    EXPECT_EQ(w().resource<Submits>().got[0].field, "name");
    EXPECT_TRUE(fields().focused("guild", "name")) << "the focus stays";
}

TEST_F(Typing, EscapeClosesARegisteredWindowOrHandsTheKeyOn) {
    draw();
    w().resource_mut<ui::Panes>()->open("guild", {90, 90}, {200, 100});
    click({105, 105});
    named(NamedKey::Escape, KeyCode::Escape);
    frame();
    EXPECT_FALSE(fields().focus);
    EXPECT_FALSE(w().resource<ui::Panes>().is_open("guild"));
    EXPECT_FALSE(w().resource<input::ButtonInput<KeyCode>>().just_pressed(KeyCode::Escape));

    click({105, 105});  // the window is not registered now: the game gets the Escape
    named(NamedKey::Escape, KeyCode::Escape);
    frame();
    EXPECT_FALSE(fields().focus);
    EXPECT_TRUE(w().resource<input::ButtonInput<KeyCode>>().just_pressed(KeyCode::Escape));
}

TEST_F(Typing, EscapeInTheChatFindFieldEmptiesItAndTheWindowStays) {
    paint([&](ui::Canvas& c) { c.paint("chat_win").field("find", {10, 10, 100, 14}, 30, false, 1); });
    w().resource_mut<ui::Panes>()->open("chat_win", {0, 0}, {300, 200});
    fields().set("chat_win", "find", "ash");
    click({15, 15});
    named(NamedKey::Escape, KeyCode::Escape);
    frame();
    EXPECT_EQ(fields().get("chat_win", "find"), "");
    EXPECT_FALSE(fields().focus);
    EXPECT_TRUE(w().resource<ui::Panes>().is_open("chat_win"));
}

TEST_F(Typing, MaskedFieldShowsStarsAndNeverLogsItsText) {
    draw();
    support::LogCapture log;
    click({105, 135});
    type("s3cr3tXX");
    frame(2);
    EXPECT_EQ(text("code"), "s3cr3t");
    EXPECT_EQ(shown(code), "******");
    EXPECT_EQ(get<caret::Full>(code).shown, "******");
    chord("a");
    frame();
    for (const std::string& l : log.lines()) EXPECT_EQ(l.find("s3cr3t"), std::string::npos) << l;
}

TEST_F(Typing, CopyTakesTheSelectionButNeverAMaskedText) {
    auto native = engine::window::Native::open({"clipboard", 64, 64, std::nullopt, false, false});
    if (!native) GTEST_SKIP() << "no window system here: " << native.error();
    app.init_resource<engine::window::Clipboard>();
    const engine::window::Clipboard& clipboard = w().resource<engine::window::Clipboard>();
    auto clip = [&] {
        auto got = clipboard.fetch_text().poll();
        return got && *got ? **got : std::string("(none)");
    };
    ASSERT_TRUE(clipboard.set_text("before"));
    draw();
    click({105, 135});
    type("s3cr3t");
    frame();
    hold(KeyCode::ControlLeft, NamedKey::Control);
    chord("a");
    chord("c");
    chord("x");
    key(input::Key::of(NamedKey::Copy), KeyCode::Copy);
    frame();
    EXPECT_EQ(clip(), "before") << "a masked text never reaches the clipboard";
    EXPECT_EQ(text("code"), "s3cr3t");
    let_go(KeyCode::ControlLeft, NamedKey::Control);

    click({105, 105});
    type("Ashen");
    frame();
    hold(KeyCode::ControlLeft, NamedKey::Control);
    chord("a");
    chord("x");
    type("q");  // Control chords type nothing
    frame();
    EXPECT_EQ(clip(), "Ashen");
    EXPECT_EQ(text("name"), "");
    let_go(KeyCode::ControlLeft, NamedKey::Control);
    key(input::Key::of(NamedKey::Paste), KeyCode::Paste);  // no text of its own: the clipboard's
    frame();
    EXPECT_EQ(text("name"), "Ashen");
}

TEST_F(Typing, CaretBarShowsOnlyInTheFocusedFieldAndFollowsTheText) {
    draw();
    frame();
    EXPECT_EQ(bar(name).display, eui::Display::None);
    click({105, 105});
    type("Hi");
    frame();
    EXPECT_EQ(bar(name).display, eui::Display::Flex);
    // "Hi" is 9.44 virtual pixels: the bar stands there, as a share of the 120-wide field.
    EXPECT_NEAR(bar(name).left.value, 9.44f * 100 / 120, 1e-3);
    EXPECT_NEAR(bar(name).width.value, 200.0f / 120, 1e-3);
    EXPECT_EQ(bar(code).display, eui::Display::None);
}

TEST_F(Typing, FieldTextOutlivesARedrawAndIsSetByCode) {
    draw();
    fields().set("guild", "name", "Ashen");
    frame();
    EXPECT_EQ(shown(name), "Ashen");
    draw();
    frame();
    EXPECT_EQ(shown(name), "Ashen");
    EXPECT_EQ(fields().take("guild", "name"), "Ashen");
    EXPECT_EQ(fields().get("guild", "name"), "");
}

}  // namespace
}  // namespace toolkit_test
