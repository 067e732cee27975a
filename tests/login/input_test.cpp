// Input of the login and select screens: what each field takes, Tab and Enter, a click on each
// button and what it changes in login::Front, picture-button frames, slides, the page arrow,
// picking a figure, and the select-screen rules behind them.
#include "screens.hpp"

#include <cmath>

#include "engine/render/material.hpp"

#include "engine/time/time.hpp"
#include "i18n/i18n.hpp"
#include "login/build.hpp"
#include "login/login.hpp"
#include "net/net.hpp"
#include "net/addr.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/login/logged.hpp"

namespace {

using namespace logged::login;

using namespace screens_test;
using login::Act;
using login::Field;
using login::Front;
using K = login::Act::Kind;
using Step = login::DeleteStep::Kind;

// [SECTION] Pure rules

TEST(LoginFields, WhatEachFieldTakes) {
    // Each typed string goes into a fresh Front, so a row tests the filter and the length limit of
    // one field and nothing carries over from the row before.
    struct Case {
        Field field;
        std::string typed, kept;
    };
    // The filters differ by field: Pass drops the space and keeps '!', Phrase does the opposite,
    // and Name drops the digit but keeps the space before it. Limits cut silently: User stops at
    // 10 characters, while Name counts bytes, so twelve two-byte letters (24 bytes) leave ten.
    const Case cases[] = {
        {Field::User, "ab c!", "abc"},
        {Field::Phrase, "ab c!", "ab c"},
        {Field::Pass, "ab c!", "abc!"},
        {Field::Email, "a b@c.d+e_f-g!", "ab@c.d+e_f-g"},
        {Field::Name, "Zoë O'Neil-Ré 7", "Zoë O'Neil-Ré "},
        {Field::Answer, "Elf\tön\x7f 2", "Elfön 2"},
        {Field::NewName, "Mage_1", "Mage1"},
        {Field::User, std::string(30, 'x'), std::string(10, 'x')},
        {Field::Name, "éééééééééééé", "éééééééééé"},  // 20 bytes
    };
    for (const Case& c : cases) {
        Front f;
        login::type_into(f, c.field, c.typed);
        EXPECT_EQ(login::text_of(f, c.field), c.kept) << c.typed;
    }
    Front f;
    EXPECT_EQ(login::type_into(f, Field::User, std::string(30, 'x')), 10u) << "characters added, after the cut";
    // The last letter takes two bytes in UTF-8; removing a single byte would leave half a
    // character behind and the text would no longer be valid.
    login::type_into(f, Field::Name, "Zoë");
    login::backspace(f, Field::Name);
    EXPECT_EQ(f.name, "Zo") << "a whole character";
}

TEST(LoginFields, ShownMasksPasswordsAndCutsLongAnswers) {
    Front f;
    // The accented password has 6 characters in 7 bytes and must show 6 stars, so the mask counts
    // characters. The mail address is 30 + 5 = 35 characters long and is shown as its last 24 (19
    // + 5), which keeps the end being typed in view.
    f.user = "hero", f.pass = "sécret", f.code = "abc", f.repeat = "x", f.email = std::string(30, 'e') + "@x.io";
    EXPECT_EQ(login::shown(f, Field::User), "hero");
    EXPECT_EQ(login::shown(f, Field::Pass), "******");
    EXPECT_EQ(login::shown(f, Field::Code), "***");
    EXPECT_EQ(login::shown(f, Field::Repeat), "*");
    EXPECT_EQ(login::shown(f, Field::Email), std::string(19, 'e') + "@x.io");
}

TEST(LoginFields, TabOrder) {
    struct Case {
        Field from;
        bool registering;
        Field to;
    };
    // The order forms closed rings: User and Pass on the plain form, Pass to Repeat to User on the
    // first registration page, Email to Name to Answer on the second. Fields outside these rings
    // fall back to User.
    const Case cases[] = {
        {Field::User, false, Field::Pass},   {Field::Pass, false, Field::User},  {Field::Pass, true, Field::Repeat},
        {Field::Email, true, Field::Name},   {Field::Name, true, Field::Answer}, {Field::Answer, true, Field::Email},
        {Field::NewName, false, Field::User}, {Field::Code, false, Field::User},  {Field::Phrase, false, Field::User},
        {Field::Repeat, true, Field::User},
    };
    for (const Case& c : cases) EXPECT_EQ(login::tab_from(c.from, c.registering), c.to) << int(c.from);
}

TEST(LoginSelect, DeletionPhrase) {
    struct Case {
        std::string phrase;
        bool ok;
    };
    // The keyword matches in either case and outer white space is trimmed, but the rest is exact:
    // one space between the two words, and the name with its own capitals and nothing added before
    // or after.
    const Case cases[] = {
        {"DELETE Hero", true}, {"  delete Hero ", true}, {"DeLeTe Hero", true},   {"DELETE hero", false},
        {"DELETE  Hero", false}, {"DELETE Heroo", false}, {"xDELETE Hero", false}, {"", false},
        {"\u00A0DELETE Hero\u3000", true},  // white space is Unicode's, as everywhere else
    };
    for (const Case& c : cases) EXPECT_EQ(login::phrase_ok(c.phrase, "Hero"), c.ok) << c.phrase;
}

// The rules take a null line here, so they can be checked through the Front alone: a passing name
// still reaches "Creating..." and a passing pick still sets busy. Three letters are one too few;
// four are just enough.
TEST(LoginSelect, CreateNamesAndEnterRules) {
    Front f;
    f.new_name = "Abc";
    login::create(f, nullptr);
    EXPECT_EQ(f.message, "Names need 4 to 10 letters or digits.");
    f.new_name = "Abcd";
    login::create(f, nullptr);
    EXPECT_EQ(f.message, "Creating...");

    // Closed gates must stop the entry before busy is set, because a busy Front ignores keys and
    // buttons and no answer would be coming to release it. The pick itself is valid here, so the
    // gates are the sole reason for the refusal.
    f.gates = "The gates are closed.";
    f.chars.resize(1);
    login::select(f, nullptr);
    EXPECT_EQ(f.message, "The gates are closed.");
    EXPECT_FALSE(f.busy);
    f.gates.reset();
    f.picked = 3;
    login::select(f, nullptr);
    EXPECT_FALSE(f.busy) << "a pick outside the list enters nothing";
    f.picked = 0;
    login::select(f, nullptr);
    EXPECT_TRUE(f.busy);
    EXPECT_TRUE(f.loading);
}

TEST(LoginSelect, ClassesOnOffer) {
    // The classes 0, 4 and 8 are offered in all three cases. The argument 2 adds 16, and 6 adds
    // both 12 and 16; the list stays in rising order.
    EXPECT_EQ(login::offered_classes(0), (std::vector<std::uint8_t>{0, 4, 8}));
    EXPECT_EQ(login::offered_classes(6), (std::vector<std::uint8_t>{0, 4, 8, 12, 16}));
    EXPECT_EQ(login::offered_classes(2), (std::vector<std::uint8_t>{0, 4, 8, 16}));
    EXPECT_EQ(login::class_name(4), "Dark Knight");
    EXPECT_EQ(login::class_name(19), "Dark Lord");
    // 19 is the last number with a name. Larger ones, up to the top of the byte's range, give an
    // empty string instead of reading past the names.
    EXPECT_EQ(login::class_name(20), "");
    EXPECT_EQ(login::class_name(255), "");
}

TEST(LoginSelect, DeletionGoesThroughThreeStepsAndAWrongPhraseStays) {
    Front f;
    f.chars.resize(1);
    f.chars[0].name = "Hero";
    // Each call to delete_ handles the step the dialogue is in and moves it on by at most one, so
    // the test calls it once per step.
    f.deleting.kind = Step::Asked;
    login::delete_(f, nullptr);
    EXPECT_EQ(f.deleting.kind, Step::Password);
    EXPECT_EQ(f.focus, Field::Code);
    login::delete_(f, nullptr);
    EXPECT_EQ(f.deleting.kind, Step::Phrase);
    // The small h makes the phrase wrong. The step stays and the field is emptied, so the next try
    // starts from nothing.
    f.phrase = "delete hero";
    login::delete_(f, nullptr);
    EXPECT_EQ(f.deleting.kind, Step::Phrase);
    EXPECT_EQ(f.phrase, "");
    f.phrase = "delete Hero";
    login::delete_(f, nullptr);
    EXPECT_EQ(f.deleting, (login::DeleteStep{Step::Result, "Deleting..."}));
    EXPECT_EQ(f.focus, Field::NewName);
    // The phrase is right this time, so the missing character is the only thing that can hold the
    // dialogue at this step.
    f.chars.clear();
    f.deleting.kind = Step::Phrase;
    f.phrase = "delete Hero";
    login::delete_(f, nullptr);
    EXPECT_EQ(f.deleting.kind, Step::Phrase) << "an empty list: nothing to delete, nothing read past it";
}

// The whole dialogue against a line that records its commands: the state after every step,
// and the typed password gone as soon as the request carries it away and after the answer.
TEST(LoginSelect, DeletionStateAfterEveryStepAndTheAnswer) {
    // The login calls get line.net, and whatever they send is read back from line.commands once
    // the dialogue is over.
    auto line = net::Net::loose();
    Front f;
    f.chars.resize(1);
    f.chars[0].name = "Hero";
    f.chosen = true;
    f.deleting = {Step::Asked, {}};
    // Plays the server's reply through react, the way a received packet arrives. Only the last
    // byte varies: in the rows below 2 brings the wrong-password text and 1 the text for a deleted
    // character.
    const auto answer = [&](std::uint8_t result) {
        login::react(f, net::Event::Raw{{0xC1, 0x05, 0xF3, 0x02, result}}, login::Screen::Select, login::Clock{0, 1'000'000},
                     {}, "game.example.org");
    };
    // One step of the dialogue: act changes the shared Front, and the other fields are the whole
    // state expected right after it.
    struct Case {
        const char* what;
        std::function<void()> act;
        login::DeleteStep step;
        Field focus;
        std::string code, phrase;
        bool chosen;
    };
    // The rows are one continuous run on the same Front, so their order matters: each starts from
    // what the row above left. That is why "pw12" appears in several rows and turns empty at the
    // row that sends the request.
    const Case cases[] = {
        {"OK asks for the password", [&] { login::delete_(f, line.net.get()); }, {Step::Password, {}}, Field::Code, "", "", true},
        {"the password is typed", [&] { f.code = "pw12"; }, {Step::Password, {}}, Field::Code, "pw12", "", true},
        {"OK asks for the phrase", [&] { login::delete_(f, line.net.get()); }, {Step::Phrase, {}}, Field::Phrase, "pw12", "", true},
        {"a wrong phrase keeps the password for the next try",
         [&] { f.phrase = "delete hero", login::delete_(f, line.net.get()); },
         {Step::Phrase, "That's not the phrase: type it exactly as shown."}, Field::Phrase, "pw12", "", true},
        {"the right phrase sends the request and drops the password",
         [&] { f.phrase = "delete Hero", login::delete_(f, line.net.get()); }, {Step::Result, "Deleting..."},
         Field::NewName, "", "delete Hero", true},
        {"a refusal shows its text", [&] { answer(2); },
         {Step::Result, "The password you have entered is incorrect."}, Field::NewName, "", "delete Hero", true},
        {"success shows its text and unpicks", [&] { answer(1); }, {Step::Result, "The character was deleted."},
         Field::NewName, "", "delete Hero", false},
        {"OK closes the result", [&] { login::delete_(f, line.net.get()); }, {Step::None, {}}, Field::NewName, "",
         "delete Hero", false},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(f.deleting, c.step) << c.what;
        EXPECT_EQ(f.focus, c.focus) << c.what;
        EXPECT_EQ(f.code, c.code) << c.what;
        EXPECT_EQ(f.phrase, c.phrase) << c.what;
        EXPECT_EQ(f.chosen, c.chosen) << c.what;
    }
    // Draining after the whole run also proves that neither the wrong phrase nor the closing OK
    // sent anything.
    const auto sent = line.commands.drain();
    ASSERT_EQ(sent.size(), 1u) << "one request, after the phrase";
    // The cast presents the command as the plain variant that std::get_if works on; a command of
    // another kind would give null and stop the test at the next line.
    const auto* del = std::get_if<net::Cmd::Delete>(static_cast<const net::CmdVariant*>(&sent[0]));
    ASSERT_TRUE(del);
    EXPECT_EQ(del->name, "Hero");
    // The command still carries the password although the Front's own copy was emptied when the
    // request went out.
    EXPECT_EQ(del->password, "pw12");
}

TEST(LoginSelect, HitFigureTakesTheNearestAcrossAndTheBandUpAndDown) {
    // Two figures 40 apart, so their bands overlap. At x = 125 the distances are 25 and 15, and
    // the second figure wins.
    const std::vector<login::Seen> figs{{0, 100, 300}, {1, 140, 300}};
    EXPECT_EQ(login::hit_figure(figs, 125, 250, 1), 1u) << "nearer to 140";
    // With the foot at y = 300 the top edge lies at 300 - 126.5 = 173.5, so 175 hits and 173
    // misses. Below the foot the edge falls between 309 and 311.
    EXPECT_EQ(login::hit_figure(figs, 100, 175, 1), 0u);
    EXPECT_EQ(login::hit_figure(figs, 100, 173, 1), std::nullopt) << "126.5 above is the top";
    EXPECT_EQ(login::hit_figure(figs, 100, 309, 1), 0u);
    EXPECT_EQ(login::hit_figure(figs, 100, 311, 1), std::nullopt);
    // The point is 60 to the left of the first figure, which is too far at scale 1. The next check
    // is 50 away at scale 2 and hits, so the width of the band is multiplied by the scale.
    EXPECT_EQ(login::hit_figure(figs, 40, 300, 1), std::nullopt);
    EXPECT_EQ(login::hit_figure(figs, 50, 300, 2), 0u) << "the band grows with the window";
    EXPECT_EQ(login::hit_figure({}, 40, 300, 1), std::nullopt);
}

TEST(LoginChevron, TipAndTopRows) {
    const std::vector<std::uint8_t> px = login::chevron_pixels();
    // The picture is 20 pixels wide and 34 high with four bytes each. The indexes below rely on
    // this size, so a wrong one has to end the test here.
    ASSERT_EQ(px.size(), 20u * 34 * 4);
    auto alpha_row = [&](int j) {
        std::vector<int> a;
        // Alpha is the fourth byte of a pixel: column 13 of row 17 sits at (17 * 20 + 13) * 4 + 3
        // = 1415.
        for (int i = 0; i < 20; ++i) a.push_back(px[std::size_t((j * 20 + i) * 4 + 3)]);
        return a;
    };
    // Row 17 is at mid-height, where the arrow reaches the right edge; in row 0 its arm is at the
    // left. Values between 0 and 230 are the softened edges.
    EXPECT_EQ(alpha_row(17), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 87, 230, 230, 230, 230, 230, 11}));
    EXPECT_EQ(alpha_row(0), (std::vector<int>{0, 110, 230, 230, 110, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[2], 255) << "blue capped";
    // This is the red byte of the first pixel in the last row, to compare with the 255 of the
    // first row.
    EXPECT_EQ(px[std::size_t(33 * 20 * 4)], 148) << "darker at the bottom";
}

// [SECTION] Through the engine's input messages

class Input : public ScreensTest {
protected:
    // Game time stands still between frames unless a test lets it run (slide), so what a click
    // aims at stays where it was found however fast or slow this machine draws.
    void SetUp() override {
        // The base set-up runs first, so the zero step inserted after it is the one in force when
        // the test begins.
        ScreensTest::SetUp();
        w().insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(0)));
    }
    // Lets `frames` frames of 50 ms pass, so slides move into place; then time stands again.
    void slide(int frames) {
        // Held by reference, so both assignments change the clock setting inside the world and not
        // a copy. Ten frames make 500 ms, more than the 0.35 s the login box needs.
        auto& strategy = w().resource<engine::time::TimeUpdateStrategy>();
        strategy = engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(50));
        frame(frames);
        // Left running, the clock would move the panels between finding a button and clicking it.
        strategy = engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(0));
    }
    // Opens the select screen with characters named Hero0, Hero1 and so on. The list is filled
    // before the switch, so the screen finds it when it is entered, and the frame at the end lets
    // the requested state take effect.
    void to_select(std::size_t chars) {
        front().chars.resize(chars);
        for (std::size_t i = 0; i < chars; ++i) front().chars[i].name = "Hero" + std::to_string(i);
        w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Select);
        frame();
    }
    std::string field_text(Field f) {
        for (auto [t, ft] : w().query<const eui::Text, const login::FieldText>())
            if (ft.field == f) return t.text;
        return "<none>";
    }
};

TEST_F(Input, TypingIntoTheAccountFieldsTabAndEnter) {
    front().form_open = true;
    // Setting the Front by hand changes nothing on screen by itself; the redraw brings the nodes
    // up to date before they are looked up.
    front().focus = Field::User;
    redraw();
    // The entity is remembered so that the check after typing can tell a text changed in place
    // from a form that was built anew.
    const Entity user_field = with_act(Act::focus(Field::User))->e;
    type("he ro!");
    EXPECT_EQ(front().user, "hero");
    EXPECT_EQ(field_text(Field::User), "hero_");
    EXPECT_EQ(with_act(Act::focus(Field::User))->e, user_field) << "typing rewrites the text in place";
    named(input::NamedKey::Tab);
    EXPECT_EQ(front().focus, Field::Pass);
    type("s3cret!");
    EXPECT_EQ(front().pass, "s3cret!");
    EXPECT_EQ(field_text(Field::Pass), "*******_");
    EXPECT_EQ(field_text(Field::User), "hero");
    named(input::NamedKey::Backspace);
    EXPECT_EQ(front().pass, "s3cret");
    named(input::NamedKey::Tab);
    EXPECT_EQ(front().focus, Field::User);
    named(input::NamedKey::Enter);
    EXPECT_EQ(front().focus, Field::Pass) << "Enter in the account field moves on";
    named(input::NamedKey::Escape);
    EXPECT_TRUE(front().form_open) << "Escape does nothing on the login screen";
}

TEST_F(Input, PasteIsLoggedAsACountNeverAsText) {
    // The capture has to exist before the paste, or the lines written by it would be missed.
    support::LogCapture log;
    front().form_open = true;
    front().focus = Field::Pass;
    redraw();
    // The pasted text has 28 characters and the field keeps 20, so the cut falls inside the third
    // repeat. The log search uses just "hunter", which finds even a shortened copy.
    key(input::Key::of(input::NamedKey::Paste), input::ButtonState::Pressed, std::string("hunter2hunter2hunter2hunter2"));
    frame();
    EXPECT_EQ(front().pass, "hunter2hunter2hunter");
    for (const std::string& l : log.lines()) EXPECT_EQ(l.find("hunter"), std::string::npos) << "the password in a log line: " << l;
}

TEST_F(Input, KeysAreIgnoredWhileBusyAndOnTheListOnlyEnterCounts) {
    redraw();
    type("abc");
    EXPECT_EQ(front().user, "") << "the server list takes no text";
    front().down = true;
    named(input::NamedKey::Enter);
    EXPECT_FALSE(front().form_open) << "Enter while the server is down does nothing";
    front().down = false;
    named(input::NamedKey::Enter);
    EXPECT_TRUE(front().form_open);
    EXPECT_EQ(app.world().resource<net::World>().offset, 0) << "row 1 of world 0: no new line";
    // The form is open now, so busy alone is what keeps the letters out.
    front().busy = true;
    type("abc");
    EXPECT_EQ(front().user, "");
}

TEST_F(Input, RegistrationKeys) {
    front().form_open = front().register_open = true;
    front().focus = Field::Pass;
    redraw();
    named(input::NamedKey::Enter);
    EXPECT_EQ(front().focus, Field::Repeat) << "on a registration page Enter moves to Repeat";
    // Page 1 is submitted only with matching passwords here, so both are set together before Enter
    // on Repeat.
    front().user = "hero", front().pass = front().repeat = "secret";
    named(input::NamedKey::Enter);
    EXPECT_TRUE(front().register_page2) << "Repeat submits page 1";
    EXPECT_EQ(front().focus, Field::Email);
    named(input::NamedKey::Enter);
    EXPECT_EQ(front().focus, Field::Name);
    named(input::NamedKey::Enter);
    EXPECT_EQ(front().focus, Field::Answer);
    // Answer is the last field of page 2, and Tab wraps round to the first one of that page, not
    // to page 1.
    named(input::NamedKey::Tab);
    EXPECT_EQ(front().focus, Field::Email);
}

TEST_F(Input, EachLoginButtonChangesTheFront) {
    redraw();
    ASSERT_TRUE(click_act(Act::group(0)));
    EXPECT_EQ(front().group, 0u);
    front().group = 1;  // the current world: picking it opens no new line
    redraw();
    ASSERT_TRUE(click_act(Act::server(1)));
    EXPECT_TRUE(front().form_open);
    EXPECT_EQ(front().focus, Field::User);
    ASSERT_TRUE(click_act(Act::focus(Field::Pass)));
    EXPECT_EQ(front().focus, Field::Pass);
    ASSERT_TRUE(click_act(Act::of(K::Connect)));
    EXPECT_TRUE(front().form_open) << "no line: nothing sent";
    ASSERT_TRUE(click_act(Act::of(K::Back)));
    EXPECT_FALSE(front().form_open);

    {
        // The capture lives in a block of its own, so it covers this click and ends before the
        // buttons that follow.
        support::LogCapture log;
        ASSERT_TRUE(click_act(Act::of(K::PreRegister)));
        EXPECT_EQ(front().message, "Pre-register at kessazuvivaz.net.");
        EXPECT_TRUE(log.has(PRE_REGISTER, "not opened")) << "no browser in developer runs";
    }

    front().down = true;
    // A redial time in the future; Refresh sets it to 0, which brings the dial forward.
    front().redial_at = 50;
    redraw();
    ASSERT_TRUE(click_act(Act::of(K::Refresh)));
    EXPECT_EQ(front().redial_at, 0);
    const double until = front().connecting_until;
    EXPECT_GT(until, 0);
    // 7 is a marker: a second dial would reset it to 0. The clock stands still, so both clicks
    // happen at the same game time and fall within the 0.6 s on a slow machine too.
    front().redial_at = 7;
    ASSERT_TRUE(click_act(Act::of(K::Refresh)));
    EXPECT_EQ(front().redial_at, 7) << "a second click within 0.6 s dials nothing";
}

TEST_F(Input, CreateAccountButtonOpensRegistrationOnlyWithTheSwitch) {
    env::Scoped reg("VORN_REGISTER", "");
    // A marker text, so the later check proves that opening the registration wrote its own
    // message.
    front().message = "x";
    redraw();
    ASSERT_TRUE(click_act(Act::of(K::NewAccount)));
    EXPECT_TRUE(front().form_open && front().register_open);
    EXPECT_EQ(front().focus, Field::User);
    EXPECT_EQ(front().message, "Choose an account name and a password.");
    front().user = "hero", front().pass = front().repeat = "secret";
    ASSERT_TRUE(click_act(Act::of(K::Register)));
    EXPECT_TRUE(front().register_page2);
    // Back undoes one level per click: page 2 to page 1 with the focus on Repeat, then page 1 to
    // the login form with the focus on Pass. The form itself stays open.
    ASSERT_TRUE(click_act(Act::of(K::Back)));
    EXPECT_FALSE(front().register_page2);
    EXPECT_EQ(front().focus, Field::Repeat);
    ASSERT_TRUE(click_act(Act::of(K::Back)));
    EXPECT_FALSE(front().register_open);
    EXPECT_TRUE(front().form_open);
    EXPECT_EQ(front().focus, Field::Pass);
    EXPECT_EQ(front().message, "Enter your account and password.");
}

TEST_F(Input, EachSelectButtonChangesTheFront) {
    to_select(2);
    ASSERT_TRUE(click_act(Act::of(K::NewChar)));
    EXPECT_TRUE(front().create_open);
    // The panel opens with class 4 already picked, so the click on 8 below is a real change.
    EXPECT_EQ(front().class_, 4);
    EXPECT_EQ(front().focus, Field::NewName);
    type("Mage1");
    EXPECT_EQ(front().new_name, "Mage1");
    EXPECT_EQ(field_text(Field::NewName), "Mage1_");
    slide(10);  // the panel drops into place
    ASSERT_TRUE(click_act(Act::class_(8)));
    EXPECT_EQ(front().class_, 8);
    ASSERT_TRUE(click_act(Act::of(K::Create)));
    EXPECT_EQ(front().message, "Creating...");
    // Waiting for the answer to "Creating..." doesn't lock the panel; Back still closes it.
    ASSERT_TRUE(click_act(Act::of(K::Back)));
    EXPECT_FALSE(front().create_open);

    // The pick is set directly, without a figure on screen. Index 1 is valid because the list has
    // two characters.
    front().chosen = true;
    front().picked = 1;
    redraw();
    slide(10);  // the side panels rise
    ASSERT_TRUE(click_act(Act::of(K::AskDelete)));
    EXPECT_EQ(front().deleting.kind, Step::Asked);
    ASSERT_TRUE(click_act(Act::of(K::Delete)));
    EXPECT_EQ(front().deleting.kind, Step::Password);
    ASSERT_TRUE(click_act(Act::of(K::CloseDelete)));
    EXPECT_EQ(front().deleting.kind, Step::None);
    EXPECT_EQ(front().focus, Field::NewName);

    named(input::NamedKey::Escape);
    EXPECT_TRUE(front().menu_open) << "Escape opens the menu";
    ASSERT_TRUE(click_act(Act::of(K::Menu)));
    EXPECT_FALSE(front().menu_open);
    named(input::NamedKey::Escape);
    ASSERT_TRUE(click_act(Act::of(K::ToServers)));
    // The button asks for the server list through a message, so the test counts messages instead
    // of looking for a new screen.
    EXPECT_EQ(w().resource<engine::ecs::Messages<login::ToServerList>>().size(), 1u);
    ASSERT_TRUE(click_act(Act::of(K::Exit)));
    EXPECT_FALSE(w().resource<engine::ecs::Messages<engine::app::AppExit>>().empty());

    front().menu_open = false;
    front().chars.resize(6);
    redraw();
    ASSERT_TRUE(click_act(Act::page(true)));

    front().menu_open = false;
    front().chosen = true;
    redraw();
    slide(10);  // the side panels rise
    ASSERT_TRUE(click_act(Act::of(K::Enter)));
    EXPECT_TRUE(front().busy);
    EXPECT_TRUE(front().loading);
    // The menu is opened by hand because Escape would be ignored while busy. The click then does
    // find its button, and the menu staying open shows that the action was refused.
    front().menu_open = true;
    redraw();
    ASSERT_TRUE(click_act(Act::of(K::Menu)));
    EXPECT_TRUE(front().menu_open) << "every button is ignored while an enter is on its way";
}

TEST_F(Input, EditingTheNewNameClearsItsError) {
    to_select(1);
    ASSERT_TRUE(click_act(Act::of(K::NewChar)));
    slide(10);  // the panel drops into place
    const std::string error = "Names need 4 to 10 letters or digits.";
    // Two letters are below the minimum of four, so Enter leaves the error that the rest of the
    // test works with.
    type("Ab");
    named(input::NamedKey::Enter);
    ASSERT_EQ(front().message, error);
    ASSERT_TRUE(has_text(error));
    type("!");
    EXPECT_EQ(front().message, error) << "a refused character leaves the name as it was";

    struct Case {
        const char* what;
        std::function<void()> edit;
    };
    // The rows run on the same name: "Ab" becomes "Abc", and the second row takes the letter off
    // again.
    const Case cases[] = {
        {"a letter typed", [&] { type("c"); }},
        {"a letter removed", [&] { named(input::NamedKey::Backspace); }},
    };
    for (const Case& c : cases) {
        // The first edit clears the message, so each row puts it back. The redraw makes it visible
        // first; otherwise the check that it left the screen would prove nothing.
        front().message = error;
        redraw();
        c.edit();
        EXPECT_EQ(front().message, "") << c.what;
        EXPECT_FALSE(has_text(error)) << c.what;
    }
    front().message = "Creating...";
    type("d");
    EXPECT_EQ(front().message, "Creating...") << "not an error: it stays until the server answers";
}

TEST_F(Input, AWrongDeletionPhraseIsSaidInTheBoxAndEmptied) {
    to_select(1);
    front().chosen = true;
    front().deleting = {Step::Phrase, {}};
    front().focus = Field::Phrase;
    redraw();
    const std::string refusal = "That's not the phrase: type it exactly as shown.";
    EXPECT_FALSE(has_text(refusal));
    // Wrong only by the small h; the capital in the second try is what lets it through.
    type("delete hero0");
    named(input::NamedKey::Enter);
    EXPECT_EQ(front().deleting.kind, Step::Phrase);
    EXPECT_EQ(front().phrase, "");
    EXPECT_EQ(field_text(Field::Phrase), "_") << "the field is emptied";
    // The node is looked up by its text so that its colour can be checked as well.
    const auto said = with_text(refusal);
    ASSERT_TRUE(said);
    EXPECT_EQ(w().get<eui::TextColor>(said->e).color, login::build::RED);
    EXPECT_TRUE(has_text("To delete type ")) << "the prompt stays for the next try";
    type("Delete Hero0");
    named(input::NamedKey::Enter);
    EXPECT_EQ(front().deleting, (login::DeleteStep{Step::Result, "Deleting..."}));
    EXPECT_FALSE(has_text(refusal));
}

TEST_F(Input, PictureButtonFramesAndHotSpotLight) {
    to_select(1);
    const auto spot = with_act(Act::of(K::NewChar));
    ASSERT_TRUE(spot);
    frame();
    // The handle is used through several frames below, which works only if a plain frame leaves
    // the node in place.
    ASSERT_TRUE(w().alive(spot->e));
    pointer_at({(spot->virt.left + spot->virt.right) / 2, (spot->virt.top + spot->virt.bottom) / 2});
    frame(2);
    EXPECT_EQ(w().get<eui::ImageNode>(spot->e).color, engine::render::WHITE);
    // A point far from the hot spot, so the light has to go out again.
    pointer_at({5, 470});
    frame(2);
    EXPECT_EQ(w().get<eui::ImageNode>(spot->e).color, engine::render::NONE);

    front().menu_open = true;
    redraw();
    const auto exit = with_act(Act::of(K::Exit));
    ASSERT_TRUE(exit);
    // The frames lie one below another, each 87 high, so frame n covers 87 * n to 87 * (n + 1): 0
    // to 87 normal, 87 to 174 hovered, 174 to 261 pressed.
    EXPECT_EQ(w().get<eui::ImageNode>(exit->e).rect, (eui::Rect{{0, 0}, {324, 87}})) << "the normal frame";
    pointer_at({320, 188});
    frame(2);
    EXPECT_EQ(w().get<eui::ImageNode>(exit->e).rect, (eui::Rect{{0, 87}, {324, 174}})) << "the hovered frame";
    front().busy = true;  // a press that acts rebuilds the box at once; this one is ignored
    mouse(input::ButtonState::Pressed);
    frame();
    EXPECT_EQ(w().get<eui::ImageNode>(exit->e).rect, (eui::Rect{{0, 174}, {324, 261}})) << "the pressed frame";
}

TEST_F(Input, SlidesTakeTheirTimes) {
    auto& strategy = w().resource<engine::time::TimeUpdateStrategy>();
    // Runs one frame of the given length. The setting stays in force afterwards, so frames drawn
    // by redraw or to_select advance the clock by the last step as well.
    auto step = [&](double secs) {
        strategy = engine::time::TimeUpdateStrategy::manual(
            std::chrono::duration_cast<engine::time::Duration>(std::chrono::duration<double>(secs)));
        frame();
    };
    // A zero step, so the redraw that opens the form doesn't use up part of the slide.
    step(0);
    front().form_open = true;
    redraw();
    step(0.2);
    // One step gives 0.2 / 0.35, about 0.571. The second would make 1.143 and is held at 1.
    EXPECT_NEAR(front().box_slide, 0.2 / 0.35, 1e-4);
    step(0.2);
    EXPECT_EQ(front().box_slide, 1.0f) << "the box is up after 0.35 s";
    const auto box_field = with_act(Act::focus(Field::User));
    // Slide keeps the resting place in base, and the node's own rectangle has to match it when the
    // slide is complete.
    const auto& sl = w().get<login::Slide>(box_field->e);
    EXPECT_EQ(box_field->virt, sl.base) << "in place once up";
    front().form_open = false;
    step(0.01);
    EXPECT_EQ(front().box_slide, 0.0f) << "and drops back at once";

    to_select(1);
    front().chosen = true;
    front().dirty = true;
    // At 8 per second, 0.0625 s gives 0.5 and the next step fills it to 1. These lengths are exact
    // in binary, so rounding doesn't blur the result.
    step(0.0625);
    EXPECT_NEAR(front().hands, 0.5, 1e-4) << "two runs of 4 per second in the select screen";
    step(0.0625);
    EXPECT_EQ(front().hands, 1.0f);
    const auto ok = with_act(Act::of(K::Enter));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->virt, w().get<login::Slide>(ok->e).base);
    front().chosen = false;
    step(0.125);
    EXPECT_EQ(front().hands, 0.0f);
    // The slide ends in the step before; the panels are taken down by the time one more frame has
    // run, so checking earlier could still find the button.
    frame();
    EXPECT_FALSE(with_act(Act::of(K::Enter))) << "panels fully away are built away";
    EXPECT_FALSE(nodes().empty());
}

TEST_F(Input, PickingAFigureWithTheMouse) {
    to_select(2);
    // Two stand-in figures in front of a select camera.
    engine::render::Camera cam;
    // The order identifies this camera: the search below skips the others.
    cam.order = 1;
    w().spawn(cam, engine::render::Projection{}, engine::render::Transform{}, engine::render::GlobalTransform{}, player::OrbitCam{});
    for (std::size_t i = 0; i < 2; ++i) {
        engine::render::GlobalTransform at;
        // Column 3 of the matrix is the position: the figures stand at x = -100 and x = 100, 600
        // units along negative z from the camera at the origin.
        at.matrix[3] = glm::vec4(-100.0f + 200.0f * float(i), -50, -600, 1);
        w().spawn(login::SelectChar{i}, at);
    }
    // The search below reads the projection computed for the camera, so a frame runs before it.
    frame();
    std::vector<glm::vec2> seen;
    for (auto [c, g] : w().query<const engine::render::Camera, const engine::render::GlobalTransform>()) {
        if (c.order != 1) continue;
        // Collects where each figure appears on screen. The clicks use seen[0] and seen[1] as
        // figures 0 and 1, so this relies on the query giving them in the order they were spawned.
        for (auto [who, at] : w().query<const login::SelectChar, const engine::render::GlobalTransform>())
            seen.push_back(*engine::render::world_to_viewport(c.computed_projection, g.matrix, c.logical_viewport_size(), at.translation()));
    }
    ASSERT_EQ(seen.size(), 2u);
    // 40 above the projected foot is well inside the band that hit_figure accepts.
    click(seen[1] - glm::vec2(0, 40));
    EXPECT_EQ(front().picked, 1u);
    EXPECT_TRUE(front().chosen);
    click({320, 300});  // the empty ground between the panels
    EXPECT_FALSE(front().chosen);
    click(seen[0] - glm::vec2(0, 40));
    EXPECT_EQ(front().picked, 0u);
    click({320, 450});  // below the band: nothing changes
    EXPECT_TRUE(front().chosen);
    click(seen[0] - glm::vec2(0, 40));  // a second click, well within 0.4 s on this clock
    EXPECT_TRUE(front().busy) << "a double click enters the world";
}

TEST_F(Input, ScrollingPropsMoveOneRepeatEveryFourSeconds) {
    auto& materials = w().resource<engine::asset::Assets<engine::render::StandardMaterial>>();
    const auto handle = materials.add(engine::render::StandardMaterial{});
    w().spawn(login::Scroll{handle});
    auto& strategy = w().resource<engine::time::TimeUpdateStrategy>();
    strategy = engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(0));
    // A frame with no time passing, so the start time is read from a clock that has already run
    // with this setting.
    frame();
    const double start = w().resource<engine::time::Time<>>().elapsed_secs_f64();
    strategy = engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(200));
    frame();
    // The expected shift follows from total elapsed time, not from the step: starting at 0, 200 ms
    // of 4000 gives -0.05. The remainder brings it back to 0 after each full repeat.
    const double at = std::fmod((start + 0.2) * 1000.0, 4000.0);
    EXPECT_NEAR(materials.get(handle).uv_transform[2][1], -at / 4000.0, 1e-4);
    // Column 2 of the matrix holds the shift; only its second part moves, so the texture doesn't
    // drift sideways.
    EXPECT_EQ(materials.get(handle).uv_transform[2][0], 0.0f);
}

}  // namespace
