// login::rebuild from login::Front states: which nodes each state of the login and select
// screens shows, where the account form sits, and when the screens are drawn again.
#include "screens.hpp"

#include "i18n/i18n.hpp"
#include "login/build.hpp"
#include "net/addr.hpp"

namespace {

using namespace screens_test;
using login::Act;
using K = login::Act::Kind;
using login::Field;

// Only the name is filled in; the other fields keep their defaults.
net::CharInfo hero(std::string name) {
    net::CharInfo c;
    c.name = std::move(name);
    return c;
}

// The names count from zero, so index 1 in the list is "Hero1", the name the deletion test
// expects.
std::vector<net::CharInfo> heroes(std::size_t n) {
    std::vector<net::CharInfo> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(hero("Hero" + std::to_string(i)));
    return out;
}

// Changes the Front, redraws and looks at the nodes that came out. Nodes are found by their act,
// text or colour, so the tests don't depend on how the builder nests them.
class Rebuild : public ScreensTest {
protected:
    // The characters go in before the state change, because the select screen is built from them
    // in the frame that enters it.
    void to_select(std::size_t chars) {
        front().chars = heroes(chars);
        w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Select);
        frame();
    }
    const login::Slide& slide_of(Entity e) { return w().get<login::Slide>(e); }
};

TEST_F(Rebuild, ServerListShowsRowsServerButtonStatusCornerAndVersion) {
    front().message = "Can't reach";
    redraw();
    // Two group rows but one server button: only the servers of the selected group are listed.
    EXPECT_EQ(acts(), (std::vector<K>{K::Group, K::Group, K::Server, K::PreRegister}));
    // The selected row has the same picture in its four frames, so it looks the same whatever the
    // pointer does. The other row keeps its distinct frames.
    auto row1 = with_act(Act::group(1));
    ASSERT_TRUE(row1);
    EXPECT_EQ(w().get<login::SpriteButton>(row1->e).frames, (std::array<std::uint32_t, 4>{3, 3, 3, 3})) << "world 0 selects row 1";
    EXPECT_EQ(w().get<login::SpriteButton>(with_act(Act::group(0))->e).frames, (std::array<std::uint32_t, 4>{0, 1, 2, 0}));
    EXPECT_EQ(with_act(Act::server(1))->text, "High XP Playground (500x)");
    EXPECT_EQ(row1->text, "High XP Playground");
    EXPECT_TRUE(has_text("Can't reach"));
    EXPECT_TRUE(has_text("Kessa Zuvivaz build 1897 (1.3.59)"));
    EXPECT_TRUE(has_text("Pre-register: kessazuvivaz.net"));
    EXPECT_TRUE(w().has<hud::PinCorner>(with_act(Act::of(K::PreRegister))->e));

    // Without a choice the row follows the world in the net resource; an explicit group replaces
    // that.
    front().group = 0;
    redraw();
    EXPECT_EQ(with_act(Act::server(0))->text, "Low XP (1x)") << "the chosen group wins over the world";
}

TEST_F(Rebuild, DownServerShowsOnlyRefreshPressedWhileDialling) {
    front().down = true;
    redraw();
    EXPECT_EQ(acts(), (std::vector<K>{K::Refresh, K::PreRegister}));
    EXPECT_EQ(w().get<login::SpriteButton>(with_act(Act::of(K::Refresh))->e).frames, (std::array<std::uint32_t, 4>{0, 1, 2, 0}));
    // Any time above zero marks a dial under way. The button then holds frame 2 in its four places
    // and looks pressed until the dial ends.
    front().connecting_until = 3;
    redraw();
    EXPECT_EQ(w().get<login::SpriteButton>(with_act(Act::of(K::Refresh))->e).frames, (std::array<std::uint32_t, 4>{2, 2, 2, 2}));
    EXPECT_TRUE(has_text("Connecting...")) << "the status line while a dial is under way";
}

TEST_F(Rebuild, StatusLineOfTheServerList) {
    struct Case {
        bool up, back;
        double connecting;
        std::optional<std::string> text;
    };
    // The rows give the precedence. While the server is up the message is hidden, and only a
    // return from downtime has a line of its own. While it is not up, a dial in progress hides the
    // message.
    const Case cases[] = {
        {true, false, 0, std::nullopt},
        {true, true, 0, "Server is back online: click it to log in."},
        {false, false, 1, "Connecting..."},
        {false, false, 0, "the message"},
    };
    for (const Case& c : cases) {
        // One Front serves the whole loop, so every field that decides the line is set again for
        // each row.
        front().up = c.up, front().back = c.back, front().connecting_until = c.connecting, front().message = "the message";
        redraw();
        std::vector<std::string> gold;
        // Collected by colour and not by text, so a second gold line or one with the wrong words
        // would show up too.
        for (auto& s : nodes())
            if (auto* col = w().try_get<eui::TextColor>(s.e); col && col->color == login::build::GOLD) gold.push_back(s.text);
        // The text streamed after an expectation is evaluated only when it fails, so front() in
        // the branch below is not called on an empty vector.
        if (c.text) EXPECT_EQ(gold, std::vector<std::string>{*c.text});
        else EXPECT_TRUE(gold.empty()) << gold.front();
    }
}

TEST_F(Rebuild, AccountFormRisesIntoPlaceWithTitleFieldsAndButtons) {
    front().form_open = true;
    front().user = "hero";
    front().pass = "secret";
    front().focus = Field::Pass;
    redraw();
    EXPECT_EQ(acts(), (std::vector<K>{K::Connect, K::Back, K::Focus, K::Focus, K::PreRegister}));
    EXPECT_TRUE(has_text("[High XP Playground (500x)]"));
    EXPECT_TRUE(has_text("hero"));
    EXPECT_TRUE(has_text("******_")) << "the password masked, with the caret";
    // Looks for the plain password both with and without the caret, as the focused field adds one.
    EXPECT_FALSE(has_text("secret"));
    EXPECT_FALSE(has_text("secret_"));
    // The box picture: its place before the rise, 300 below while the rise starts.
    bool box = false;
    // The z value and the image component single out the box among the sliding nodes. The flag
    // makes sure that one was found, or the checks inside could be skipped without notice.
    for (auto& s : nodes()) {
        auto* sl = w().try_get<login::Slide>(s.e);
        if (!sl || !w().has<eui::ImageNode>(s.e) || s.z != 20) continue;
        // The place at rest is centred on a screen 640 wide: (640 - 246.75) / 2 = 196.625.
        EXPECT_FLOAT_EQ(sl->base.left, 196.625f);
        EXPECT_FLOAT_EQ(sl->base.top, 212.125f);
        EXPECT_FLOAT_EQ(sl->base.width(), 246.75f);
        EXPECT_FLOAT_EQ(sl->base.height(), 183.75f);
        // base is where the slide ends and virt is where the node is now; a larger top means it is
        // still below its place.
        EXPECT_GT(s.virt.top, sl->base.top);
        box = true;
    }
    EXPECT_TRUE(box);
    app.world().resource<net::World>().offset = 4242;
    redraw();
    EXPECT_TRUE(has_text("[Low XP (1x)]")) << "an unknown world shows the first row";
}

TEST_F(Rebuild, CompactWindowDoublesTheFormAndCrossingRebuildsOnce) {
    front().form_open = true;
    redraw();
    // A rebuild makes new entities, so comparing the same button's entity before and after a frame
    // tells whether one took place.
    const Entity before = with_act(Act::focus(Field::User))->e;
    frame();
    EXPECT_EQ(with_act(Act::focus(Field::User))->e, before) << "nothing changed: no rebuild";
    // Only the window changes and nothing marks the Front dirty: the builder has to notice by
    // itself that the height, now 400, fell below 460.
    w().get_mut<engine::window::Window>(primary)->resolution = engine::window::WindowResolution::logical(640, 400);
    frame();
    const Entity compact = with_act(Act::focus(Field::User))->e;
    EXPECT_NE(compact, before) << "crossing 460 rebuilds";
    frame();
    EXPECT_EQ(with_act(Act::focus(Field::User))->e, compact) << "staying compact does not";
    for (auto& s : nodes())
        if (auto* sl = w().try_get<login::Slide>(s.e); sl && s.z == 20) {
            // Twice the usual size, 2 * 246.75 = 493.5, and centred again: (640 - 493.5) / 2 =
            // 73.25.
            EXPECT_FLOAT_EQ(sl->base.left, 73.25f);
            EXPECT_FLOAT_EQ(sl->base.top, 66.5f);
            EXPECT_FLOAT_EQ(sl->base.width(), 493.5f);
            EXPECT_FLOAT_EQ(sl->base.height(), 367.5f);
        }
}

TEST_F(Rebuild, RegistrationPages) {
    front().form_open = front().register_open = true;
    front().focus = Field::Repeat;
    // 42 characters long, so it can't fit the field: the first 18 are cut and the end stays in
    // view, where the typing happens.
    front().email = "a-very-long-address-of-someone@example.com";
    redraw();
    EXPECT_EQ(acts(), (std::vector<K>{K::Back, K::Focus, K::Focus, K::Focus, K::Register})) << "no corner button";
    EXPECT_TRUE(has_text("[New account]"));
    EXPECT_TRUE(has_text("Repeat"));
    front().register_page2 = true;
    front().focus = Field::Email;
    redraw();
    EXPECT_TRUE(has_text("Email"));
    EXPECT_TRUE(has_text("First name"));
    EXPECT_TRUE(has_text("First class"));
    EXPECT_TRUE(has_text("s-of-someone@example.com_")) << "the last 24 characters, then the caret";
    EXPECT_FALSE(has_text("Account"));
}

TEST_F(Rebuild, SelectWithoutCharactersOpensTheCreatePanel) {
    // Set before the screen is entered, so the very first build already has the panel in it.
    front().create_open = true;
    front().class_ = 0;
    front().message = "Create your first character.";
    to_select(0);
    EXPECT_EQ(acts(), (std::vector<K>{K::Class, K::Create, K::Back, K::Focus}));
    EXPECT_EQ(with_act(Act::class_(4))->act->code, 4) << "class 0, nothing unlocked: only the right arrow, to 4";
    EXPECT_TRUE(has_text("_")) << "the empty name field, focused";
    EXPECT_TRUE(has_text("Zori Vazara"));
    EXPECT_TRUE(has_text("Create your first character.")) << "in the status line";
    // Counts the nodes, because a plain search for the text can't tell one copy from two.
    std::size_t first = 0;
    for (auto& s : nodes()) first += s.text == "Create your first character.";
    EXPECT_EQ(first, 1u) << "not repeated in red inside the panel";
    EXPECT_TRUE(w().has<login::Slide>(with_act(Act::of(K::Create))->e));
    EXPECT_FLOAT_EQ(w().get<login::Slide>(with_act(Act::of(K::Create))->e).distance, -300);
}

TEST_F(Rebuild, CreatePanelErrorShowsOnceUnderThePanelNotOnTheStatusLine) {
    struct Case {
        std::string message;
        float top;  // where it shows: under the panel, or the status line
    };
    // Refusals belong to the panel, at 336, next to what has to be corrected. Progress such as
    // "Creating..." stays on the status line at 444.
    const Case cases[] = {
        {"Names need 4 to 10 letters or digits.", 336},
        {"That name is already in use.", 336},  // the server's refusal
        {"Creating...", 444},
    };
    to_select(1);
    front().create_open = true;
    // Without this the panel would still be on its way and its texts would not be at their final
    // heights.
    front().create_slide = 1;  // the panel in its place
    for (const Case& c : cases) {
        front().message = c.message;
        redraw();
        // Comparing the whole list checks the place and the number of copies in one go: a second
        // copy elsewhere would add an entry.
        std::vector<float> tops;
        for (auto& s : nodes())
            if (s.text == c.message) tops.push_back(s.virt.top);
        EXPECT_EQ(tops, std::vector<float>{c.top}) << c.message;
    }
}

// The class codes here lie 4 apart, and an arrow carries the code it leads to. From 8, with 6 as
// the unlocked bits, the arrows go to 4 and 12; at 16 there is nothing further to the right.
TEST_F(Rebuild, ClassArrowsFollowTheUnlockedBits) {
    front().create_open = true;
    front().class_ = 8;
    front().unlocked = 6;
    to_select(1);
    EXPECT_TRUE(with_act(Act::class_(4)));
    EXPECT_TRUE(with_act(Act::class_(12)));
    EXPECT_TRUE(has_text("Elf"));
    front().class_ = 16;
    redraw();
    EXPECT_TRUE(with_act(Act::class_(12)));
    EXPECT_EQ(std::ranges::count(acts(), K::Class), 1) << "the last class: only the left arrow";
    // An unknown code must not break the panel: it is treated like the first class, whose right
    // arrow leads to 4.
    front().class_ = 200;
    redraw();
    EXPECT_TRUE(with_act(Act::class_(4))) << "a code that names no class: the right arrow to the second code";
}

TEST_F(Rebuild, SelectOneCharacterCardAndSidePanels) {
    to_select(1);
    EXPECT_EQ(acts(), (std::vector<K>{K::NewChar}));
    EXPECT_TRUE(has_text("Page: 1"));
    EXPECT_EQ(count_images(), 9u) << "seven frame pieces, the card and its hot spot";
    const Entity spot = with_act(Act::of(K::NewChar))->e;
    EXPECT_EQ(w().get<eui::ImageNode>(spot).color, engine::render::NONE) << "hot spots start transparent";
    front().chosen = true;
    redraw();
    // Enter and AskDelete appear twice because the panel and the label on it both take the click.
    // They are absent until a character is chosen.
    EXPECT_EQ(acts(), (std::vector<K>{K::Enter, K::Enter, K::NewChar, K::AskDelete, K::AskDelete})) << "panels and their label spots";
    EXPECT_FLOAT_EQ(w().get<login::Slide>(with_act(Act::of(K::Enter))->e).distance, 70);
}

// A page holds five characters. With four there is room for the card that makes a new one, with
// five the page is full, and the sixth needs a second page and so the arrow.
TEST_F(Rebuild, FiveCharactersNoCardSixShowTheArrow) {
    to_select(4);
    EXPECT_TRUE(with_act(Act::of(K::NewChar)));
    to_select(5);
    front().chars = heroes(5);
    redraw();
    EXPECT_FALSE(with_act(Act::of(K::NewChar)));
    EXPECT_FALSE(with_act(Act::page(true)));
    front().chars = heroes(6);
    redraw();
    EXPECT_TRUE(with_act(Act::page(true)));
    front().create_open = true;
    redraw();
    EXPECT_FALSE(with_act(Act::page(true))) << "not while the create panel is open";
}

TEST_F(Rebuild, DeletionStepsAndTheMenuBox) {
    to_select(2);
    // Picks by index from zero, so the question has to name Hero1, not Hero0.
    front().picked = 1;
    front().chosen = true;
    front().deleting = {login::DeleteStep::Kind::Asked, {}};
    redraw();
    EXPECT_TRUE(has_text("Would you like to delete Hero1?"));
    EXPECT_TRUE(with_act(Act::of(K::Delete)));
    EXPECT_EQ(with_act(Act::of(K::CloseDelete))->text, "Cancel");

    front().deleting.kind = login::DeleteStep::Kind::Password;
    front().code = "pw12";
    redraw();
    EXPECT_TRUE(has_text("Enter your password."));
    EXPECT_TRUE(has_text("****_"));
    // Without text the buttons start at 173, as the menu shows further down. The prompt and the
    // password field push them down by 30 each.
    EXPECT_EQ(with_act(Act::of(K::Delete))->virt.top, 173 + 60) << "two lines above the buttons";

    front().deleting.kind = login::DeleteStep::Kind::Phrase;
    redraw();
    auto prompt = with_text("To delete type ");
    ASSERT_TRUE(prompt);
    // The phrase to type is a child span with its own style, so the prompt's own text ends after
    // "type " and the name has to be looked for among the children.
    std::vector<std::string> spans;
    for (Entity c : w().children(prompt->e))
        if (auto* s = w().try_get<eui::TextSpan>(c)) spans.push_back(s->text);
    EXPECT_EQ(spans, std::vector<std::string>{"\"delete Hero1\""});
    EXPECT_TRUE(with_act(Act::focus(Field::Phrase)));

    front().deleting = {login::DeleteStep::Kind::Result, "The character was deleted."};
    redraw();
    EXPECT_TRUE(has_text("The character was deleted."));
    // The result has nothing left to confirm, so the box has only its close button. The panels
    // beneath it stay.
    EXPECT_EQ(acts(), (std::vector<K>{K::Enter, K::Enter, K::NewChar, K::AskDelete, K::AskDelete, K::CloseDelete}));

    // The deletion result is still set at this point, so this shows which of the two boxes wins.
    front().menu_open = true;
    redraw();
    EXPECT_FALSE(has_text("The character was deleted.")) << "the menu replaces the deletion box";
    EXPECT_TRUE(with_act(Act::of(K::Exit)));
    EXPECT_EQ(with_act(Act::of(K::ToServers))->text, "Select server");
    EXPECT_EQ(with_act(Act::of(K::Menu))->text, "Cancel");
    EXPECT_EQ(with_act(Act::of(K::Exit))->virt.top, 173) << "no text: the buttons start at the top";
}

// The pick can point past the end, here 3 in an empty list. The box must still be built, without
// reading a character that isn't there.
TEST_F(Rebuild, DeletionBoxWithThePickOutsideTheList) {
    to_select(0);
    front().create_open = false;
    front().picked = 3;
    front().deleting = {login::DeleteStep::Kind::Phrase, {}};
    redraw();
    EXPECT_TRUE(has_text("To delete type "));
}

TEST_F(Rebuild, CompactMenuBoxIsZoomedToReachFortyFourPoints) {
    to_select(1);
    front().menu_open = true;
    redraw();
    EXPECT_FLOAT_EQ(with_act(Act::of(K::Exit))->virt.height(), 29) << "a tall window: never zoomed";
    // The height of 360 makes the window compact, where a button of 29 units would be too small to
    // touch.
    w().get_mut<engine::window::Window>(primary)->resolution = engine::window::WindowResolution::logical(800, 360);
    frame();
    auto exit = with_act(Act::of(K::Exit));
    const float s = hud::scale(w().get<engine::window::Window>(primary), w().resource<hud::Display>()).scale;
    // virt is in virtual units, and times the scale it is in window points. Buttons sit 30 units
    // apart and are 29 high; the zoom brings the 30 to 44 points, so the button itself gets 44 *
    // 29 / 30, about 42.5.
    EXPECT_NEAR(exit->virt.height() * s, 44 * 29.0f / 30, 0.01f);
    EXPECT_TRUE(w().has<hud::PinTop>(exit->e));
}

TEST_F(Rebuild, EnteringTheWorldLeavesNothingBehind) {
    to_select(1);
    EXPECT_FALSE(nodes().empty());
    w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Playing);
    frame();
    // The remaining nodes are removed by hand first, so anything found after the redraw must have
    // been built by it.
    for (auto& n : nodes()) w().despawn(n.e);
    redraw();
    EXPECT_TRUE(nodes().empty()) << "the builder does not run while playing";
}

}  // namespace
