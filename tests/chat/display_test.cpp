// The chat box's drawing: log lines in their kind's colours, only recent lines with the frame
// closed, notice rows ageing, and a balloon whose rows fade, go and let it sink.
#include <gtest/gtest.h>

#include "chat/display.hpp"
#include "chat/line_draw.hpp"
#include "hud/hud.hpp"
#include "engine/app/app.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/plugin.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/fonts.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/plugin.hpp"
#include "engine/window/window.hpp"
#include "support/digest/digest.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace {

using namespace engine::ecs;
using chat::Kind;

// One visible log row as read back from the world. Both colours come from the text node inside the
// row, not from the row node itself.
struct Drawn {
    std::string text;
    chat::Colour colour;
    chat::Colour back;
};

// The log's shown rows, top first (hidden rows are kept for later lines).
std::vector<Drawn> drawn(engine::App& app) {
    std::vector<Drawn> out;
    auto& w = app.world();
    // The tree under the box is two deep here: box, row, text. The query yields a box with its
    // rows in child order, and that order is what makes the result top first.
    for (auto [box, rows] : w.query<const chat::LogBox, const Children>())
        for (Entity row : rows) {
            if (w.get<engine::ui::Node>(row).display == engine::ui::Display::None) continue;
            // The first child of a row has to be its text node, since Text, TextColor and
            // BackgroundColor are all read from it. Another child put in front of it would break
            // every test that uses this helper.
            const Entity text = w.get<Children>(row)[0];
            out.push_back({w.get<engine::ui::Text>(text).text, w.get<engine::ui::TextColor>(text).color,
                           w.get<engine::ui::BackgroundColor>(text).color});
        }
    return out;
}

// Every kind's text and background colour, with the frame open and closed:
// "kind|text|background open|background closed", each as red, green, blue, alpha out of 255.
TEST(Colours, EveryKindMatchesTheDesignTable) {
    // Rounding to whole steps of 255 keeps the digest free of float noise: 150 / 255 comes back as
    // exactly 150.
    auto rgba = [](engine::render::Color c) {
        return std::vector<long>{std::lround(c.r * 255), std::lround(c.g * 255), std::lround(c.b * 255), std::lround(c.a * 255)};
    };
    // Seven named kinds come first, then one post kind for each channel. Long is left out because
    // it shares Normal's colours, which the loop at the end checks for both frame states.
    std::vector<Kind> kinds{Kind::Normal, Kind::Whisper, Kind::Party, Kind::Guild, Kind::Alliance, Kind::Gm, Kind::System};
    for (std::size_t i = 0; i < chatwin::Chan::COUNT; ++i) kinds.push_back(Kind::post(chatwin::Chan::at(i)));
    support::TableDigest d;
    for (Kind k : kinds)
        d.row(k.text(), rgba(chat::colours_of(k, true).text), rgba(chat::colours_of(k, true).back),
              rgba(chat::colours_of(k, false).back));
    // The count is checked apart from the digest, so an added or removed kind can be told from a
    // changed colour. 17 rows are the 7 named kinds and 10 channels.
    EXPECT_EQ(d.rows(), 17u);
    EXPECT_TRUE(d.check("660d33398e0d114b"));
    for (bool open : {true, false}) {
        EXPECT_EQ(chat::colours_of(Kind::Long, open).text, chat::colours_of(Kind::Normal, open).text);
        EXPECT_EQ(chat::colours_of(Kind::Long, open).back, chat::colours_of(Kind::Normal, open).back);
    }
}

// Runs the real setup and draw_log on a log filled by hand. Each line is drawn as speaker, " : "
// and text, and the closed frame's colours are expected, as nothing has opened the frame yet.
TEST(LogDisplay, LinesInTheirKindsColours) {
    engine::App app;
    app.init_resource<chat::ChatLog>();
    app.add_systems(engine::app::Startup, chat::setup);
    app.add_systems(engine::app::Update, chat::draw_log);
    chat::ChatLog* log = &*app.world().resource_mut<chat::ChatLog>();
    log->add_to(Kind::Normal, "Mira", "", "hello all");
    // The third argument, Ayla, does not appear in the drawn line: a whisper reads "Tarn : psst".
    log->add_to(Kind::Whisper, "Tarn", "Ayla", "psst");
    log->add_to(Kind::Guild, "Oren", "", "raid at nine");
    log->add_to(Kind::Gm, "GM", "", "server restarts soon");
    app.update();
    const auto lines = drawn(app);
    ASSERT_EQ(lines.size(), 4u);
    const std::string texts[] = {"Mira : hello all", "Tarn : psst", "Oren : raid at nine", "GM : server restarts soon"};
    const Kind kinds[] = {Kind::Normal, Kind::Whisper, Kind::Guild, Kind::Gm};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].text, texts[i]);
        EXPECT_EQ(lines[i].colour, chat::colours_of(kinds[i], false).text) << texts[i];
        EXPECT_EQ(lines[i].back, chat::colours_of(kinds[i], false).back) << texts[i];
    }
    // One colour is spelled out in numbers. The loop above compares the drawing with colours_of
    // itself, so it would not notice a wrong value there; this line pins red 255, green 200, blue
    // 50 and alpha 150.
    EXPECT_EQ(chat::colours_of(Kind::Whisper, false).back,
              chat::Colour::linear(1.0f, 200.0f / 255.0f, 50.0f / 255.0f, 150.0f / 255.0f));
    // An old line is not drawn with the frame closed, and is drawn with it open.
    log = &*app.world().resource_mut<chat::ChatLog>();
    // Moving the time stamp back makes the line old without waiting. It is the first of four
    // lines, so three remain with the frame closed.
    log->lines.front().at -= std::chrono::seconds(20);
    log->lines_changed = true;
    app.update();
    EXPECT_EQ(drawn(app).size(), 3u);
    log = &*app.world().resource_mut<chat::ChatLog>();
    // The fields are set directly and not through a button press, so the redraw flag is raised by
    // hand as well. With the frame open, age no longer matters and the old line is back.
    log->frame_open = true;
    log->lines_changed = true;
    app.update();
    EXPECT_EQ(drawn(app).size(), 4u);
}

// The arguments are the number of lines, the rows and the scroll; the result is a half-open range
// of line indexes. With 20 lines, 6 rows and scroll 3 the end is 20 - 3 = 17 and the start 17 - 6
// = 11. With 4 lines the start stops at 0, and a scroll of 9 gives an empty range instead of
// wrapping below zero.
TEST(LogDisplay, PageOfShownLines) {
    EXPECT_EQ(chat::page(20, 6, 0), (std::pair<std::size_t, std::size_t>{14, 20}));
    EXPECT_EQ(chat::page(20, 6, 3), (std::pair<std::size_t, std::size_t>{11, 17}));
    EXPECT_EQ(chat::page(4, 6, 0), (std::pair<std::size_t, std::size_t>{0, 4}));
    EXPECT_EQ(chat::page(4, 6, 9), (std::pair<std::size_t, std::size_t>{0, 0}));
}

// Drives tick_notices without an app. Just two notices are pushed, yet five rows are held after 47
// seconds: quiet time adds empty rows, which in the end push the texts out.
TEST(Notices, QuietRowsLeaveOneByOne) {
    chat::Notices n;
    n.push("first", 1);
    n.push("second", 0);
    float t = 0;
    auto run_to = [&](float until) {
        // Steps of 0.5 are exact in a float, so t does not drift. The loop runs until it has
        // reached the mark, so run_to(60.1) stops at 60.5 and run_to(72.1) at 72.5.
        while (t < until) {
            chat::tick_notices(n, 0.5f);
            t += 0.5f;
        }
    };
    run_to(47.0f);
    EXPECT_EQ(n.rows.size(), 5u);
    run_to(60.1f);
    // The oldest notice leaves first: "second" has moved to the front, and by the next mark it is
    // gone too.
    EXPECT_EQ(n.rows.front().first, "second");
    run_to(72.1f);
    EXPECT_EQ(n.rows.front().first, "");
    run_to(200.0f);
    EXPECT_TRUE(std::all_of(n.rows.begin(), n.rows.end(), [](const auto& r) { return r.first.empty(); }));
    // The list does not shrink when it runs out of texts. It stays at six rows, all of them empty.
    EXPECT_EQ(n.rows.size(), 6u);
    // Only kind 0 is green; orange blinks with a 0.4 s period.
    EXPECT_EQ(chat::notice_colour(0, 0.1f), chat::NOTICE_GREEN);
    // 0.1 and 0.3 lie in different halves of the 0.4 s period: kind 2 is partly clear in the first
    // and fully opaque in the second.
    EXPECT_LT(chat::notice_colour(2, 0.1f).a, 1.0f);
    EXPECT_EQ(chat::notice_colour(2, 0.3f).a, 1.0f);
}

// The drawn notice rows: the held rows' texts in the bold font on a dark band, the rows past
// them empty and clear; the font keeps the size the layout gives it.
TEST(Notices, RowsDrawnBoldOnADarkBand) {
    engine::App app;
    app.init_resource<chat::Notices>();
    // No font is loaded for this handle. It is there to be recognised again in the TextFont of the
    // drawn rows.
    const engine::asset::Handle<engine::asset::Font> bold{5, 1};
    app.insert_resource(hud::BoldFont{bold});
    app.add_systems(engine::app::Startup, chat::setup);
    app.add_systems(engine::app::Update, chat::notices);
    app.world().resource_mut<chat::Notices>()->push("Castle siege starts", 0);
    app.update();
    app.update();
    std::vector<std::tuple<std::size_t, std::string, bool, float>> rows;  // (row, text, bold, band alpha)
    for (auto [row, text, font, back] : app.world().query<const chat::NoticeRow, const engine::ui::Text,
                                                          const engine::ui::TextFont, const engine::ui::BackgroundColor>())
        rows.emplace_back(row.n, text.text, font.font == bold && font.font_size == 10, back.color.a);
    // The row number is the first member of the tuple, so sorting puts the rows in screen order
    // whatever order the query gave them in.
    std::sort(rows.begin(), rows.end());
    // All rows exist as nodes even with a single notice held; the spare ones are told apart by
    // empty text and a band of alpha 0.
    ASSERT_EQ(rows.size(), chat::MAX_NOTICES);
    EXPECT_EQ(rows[0], std::make_tuple(std::size_t{0}, std::string("Castle siege starts"), true, 128 / 255.0f));
    EXPECT_EQ(rows[1], std::make_tuple(std::size_t{1}, std::string(), true, 0.0f));
}

// Builds a balloon by hand and moves the clock past the end of each row in turn. The first row
// ends at 3 seconds and the second at 5, and the balloon goes with its last row.
TEST(BalloonLife, RowsFadeGoAndTheBalloonSinks) {
    engine::App app;
    app.init_resource<engine::time::Time<>>();
    app.add_systems(engine::app::Update, chat::balloons);
    auto& w = app.world();
    const Entity speaker = w.spawn();
    chat::Balloon b{{{"first", 3.0f}, {"second", 5.0f}}, speaker, 0, false};
    const Entity root = w.spawn(b, hud::WorldText::over(speaker, 180, {0, -18}, 10));
    // The time in BalloonRow repeats the time of the matching entry in the Balloon above. The two
    // have to agree, as the rows are made here by hand.
    const Entity r1 = w.spawn(engine::ui::Node{}, engine::ui::TextColor{}, engine::ui::TextFont{}, chat::BalloonRow{3.0f},
                              ChildOf{root});
    const Entity r2 = w.spawn(engine::ui::Node{}, engine::ui::TextColor{}, engine::ui::TextFont{}, chat::BalloonRow{5.0f},
                              ChildOf{root});
    // The name row is no text itself: the name inside it takes the balloon's size too.
    const Entity name_row = w.spawn(engine::ui::Node{}, ChildOf{root});
    // The name starts at size 7, different from the expected 10, so the check below shows that the
    // size was really written to a text one level further down.
    engine::ui::TextFont small;
    small.font_size = 7;
    const Entity name = w.spawn(engine::ui::Node{}, engine::ui::TextColor{}, small, ChildOf{name_row});
    // Takes a time since the start, not a step: the clock is advanced by the difference to what
    // has already elapsed. The marks therefore have to rise from call to call.
    auto step_to = [&](float secs) {
        auto clock = app.world().resource_mut<engine::time::Time<>>();
        clock->advance_by(std::chrono::duration_cast<engine::time::Duration>(
            std::chrono::duration<float>(secs - clock.read().elapsed_secs())));
        app.update();
    };
    step_to(1.0f);
    EXPECT_EQ(w.get<engine::ui::TextFont>(name).font_size, 10.0f) << "10 at scale 1 (no window)";
    EXPECT_EQ(w.get<hud::WorldText>(root).offset, glm::vec2(0, -18));
    EXPECT_EQ(w.get<engine::ui::TextColor>(r1).color.a, 1.0f);
    // 0.3 seconds before its end the first row is already fading, while at 1.0 it was still fully
    // opaque.
    step_to(2.7f);
    EXPECT_LT(w.get<engine::ui::TextColor>(r1).color.a, 1.0f);
    // Just past the first row's 3 seconds. That row is hidden while the second, good until 5, is
    // still laid out.
    step_to(3.1f);
    EXPECT_EQ(w.get<engine::ui::Node>(r1).display, engine::ui::Display::None) << "hidden: the tree keeps its shape";
    EXPECT_EQ(w.get<engine::ui::Node>(r2).display, engine::ui::Display::Flex);
    step_to(3.2f);
    // With one row gone the offset has changed from -18 to -12, so the balloon sits 6 units closer
    // to the speaker.
    EXPECT_EQ(w.get<hud::WorldText>(root).offset, glm::vec2(0, -12));
    EXPECT_TRUE(w.alive(r2));
    // Past the end of the last row, so nothing is left to show and the root goes.
    step_to(5.1f);
    EXPECT_FALSE(w.alive(root)) << "no spares kept here: despawned";
}

}  // namespace


#include "chat/line_draw.hpp"

namespace {

TEST(InputDrawing, WidthsBlinkAndPhoneClosing) {
    // The widths belong to the space, W, i and @ in that order: 2459 / 100 = 24.59 units for the
    // four letters.
    EXPECT_FLOAT_EQ(chat::line_width(" Wi@", 0, 4), (278 + 944 + 222 + 1015) / 100.0f);
    // This is é, which takes two bytes in UTF-8. The range 0 to 1 still gives the width of the
    // whole letter.
    EXPECT_FLOAT_EQ(chat::line_width("\xC3\xA9", 0, 1), 5.56f);
    // The blink is counted from the second argument: on at 0 and 0.5 seconds after it, off at 0.6
    // and on again at 1.1. The caret therefore shows at once when that time is set anew.
    EXPECT_TRUE(chat::caret_on(10.0f, 10.0f));
    EXPECT_TRUE(chat::caret_on(10.5f, 10.0f));
    EXPECT_FALSE(chat::caret_on(10.6f, 10.0f));
    EXPECT_TRUE(chat::caret_on(11.1f, 10.0f));
    // This object carries the keyboard's state from one call to the next, so the calls below form
    // a sequence. Reordering them would change the answers.
    chat::PhoneKeys kept;
    EXPECT_FALSE(chat::close_reason(kept, true, true, false, true, 0));  // keyboard up
    // The keyboard flag was true in the call before and is false now; that change, not the false
    // value itself, is the reason to close.
    EXPECT_EQ(chat::close_reason(kept, true, true, false, false, 0), "the keyboard going down");
    // The last argument now tells of a keyboard 300 high. Nothing closes yet, but the height is
    // remembered, and its return to 0 in the next call counts as the keyboard being put away.
    EXPECT_FALSE(chat::close_reason(kept, true, true, false, false, 300));
    EXPECT_EQ(chat::close_reason(kept, true, true, false, false, 0), "the keyboard put away");
    // Neither keyboard signal changes here, so the X is the reason. In the next call even the X
    // gives no reason, as the first flag says it is not a phone.
    EXPECT_EQ(chat::close_reason(kept, true, true, true, false, 0), "its X");
    EXPECT_FALSE(chat::close_reason(kept, false, true, true, false, 0));  // not a phone
}

// Draws the input line twice in one app: first with a text that cannot fit, then with a short one,
// so that whatever the view kept from the long text has to be undone.
TEST(InputDrawing, LongLineKeepsTheCaretInView) {
    engine::App app;
    app.init_resource<chat::Chat>().insert_resource(hud::Typing{.chat = true});
    app.add_systems(engine::app::Startup, chat::setup_line);
    app.add_systems(engine::app::Update, chat::draw_input);
    app.world().resource_mut<chat::Chat>()->text = std::string(50, 'W');  // far wider than the box
    app.update();
    std::string msg;
    // There are two text boxes, the name's and the message's. The name flag picks out the message.
    for (auto [box, text] : app.world().query<const chat::BoxText, const engine::ui::Text>())
        if (!box.name) msg = text.text;
    EXPECT_LT(msg.size(), 50u);
    // A W is 9.44 units wide, so 50 of them need 472 and at most 18 fit (18 x 9.44 = 169.92). The
    // drawn text must be a cut of the line and not the whole of it.
    EXPECT_LE(chat::line_width(msg, 0, msg.size()), 176.0f);
    app.world().resource_mut<chat::Chat>()->text = "Wi";
    app.update();
    for (auto [box, text] : app.world().query<const chat::BoxText, const engine::ui::Text>())
        if (!box.name) msg = text.text;
    EXPECT_EQ(msg, "Wi");  // the view slides back
    int shown = 0;
    for (const engine::ui::Node& node : app.world().query<const engine::ui::Node, engine::ecs::With<chat::InputPart>>())
        shown += node.display == engine::ui::Display::Flex;
    // 1 background, 2 boxes and 8 buttons make 11. Buttons 8 and 9 are not among them, as they
    // belong to the open frame.
    EXPECT_EQ(shown, 11);  // background, both boxes and buttons 0 to 7; no veil while the name box is on
}

}  // namespace

namespace {

TEST(Buttons, EachSlotsPress) {
    // One case: `slot` is pressed `presses` times on a fresh line and log, with the frame open or
    // closed as given. The fields from `channel` on are the state expected afterwards.
    struct Case {
        std::size_t slot;
        bool frame_open;
        int presses;
        std::uint8_t channel;
        bool blocked, strip_shown, log_hidden, frame_after;
        std::size_t rows;
        float alpha;
    };
    // Untouched values show the defaults: channel 0, strip shown, log visible, 6 rows and alpha
    // 0.6. Slots 1 and 2 choose a channel, 4 to 7 flip one flag each, 8 adds 3 rows and goes from
    // 15 back to 3, and 9 adds 0.2 alpha and goes back to 0.2 once past 0.9.
    const Case cases[] = {
        {1, false, 1, 1, false, true, false, false, 6, 0.6f},
        {2, false, 1, 2, false, true, false, false, 6, 0.6f},
        {3, false, 1, 0, false, true, false, false, 6, 0.6f},
        {4, false, 1, 0, true, true, false, false, 6, 0.6f},
        {5, false, 1, 0, false, false, false, false, 6, 0.6f},
        {6, false, 1, 0, false, true, true, false, 6, 0.6f},
        {7, false, 1, 0, false, true, false, true, 6, 0.6f},
        {8, false, 1, 0, false, true, false, false, 6, 0.6f},   // frame closed: nothing
        {8, true, 4, 0, false, true, false, true, 3, 0.6f},     // 9, 12, 15, then 3
        {9, true, 2, 0, false, true, false, true, 6, 0.2f},     // 0.8, then past 0.9: 0.2
    };
    for (const Case& c : cases) {
        chat::Chat line;
        chat::ChatLog log;
        log.frame_open = c.frame_open;
        // Cleared first, so that the flag seen after the presses was raised by the presses and not
        // by the fresh log.
        log.lines_changed = false;
        for (int i = 0; i < c.presses; ++i) chat::press_button(c.slot, line, log);
        EXPECT_EQ(line.channel, c.channel) << c.slot;
        EXPECT_EQ(line.blocked, c.blocked) << c.slot;
        EXPECT_EQ(log.strip_shown, c.strip_shown) << c.slot;
        EXPECT_EQ(log.log_hidden, c.log_hidden) << c.slot;
        EXPECT_EQ(log.frame_open, c.frame_after) << c.slot;
        EXPECT_EQ(log.rows, c.rows) << c.slot;
        // Compared with a tolerance, since 0.2 has no exact float form and repeated steps pick up
        // rounding.
        EXPECT_NEAR(log.alpha, c.alpha, 1e-5) << c.slot;
        // Slot 3 alone leaves the flag down. Slot 8 raises it even with the frame closed, where it
        // changes nothing else.
        EXPECT_EQ(log.lines_changed, c.slot != 3) << c.slot;
    }
    // Lit pictures at start: channel 0, the empty slot, the system strip and the log.
    chat::Chat line;
    chat::ChatLog log;
    std::string lit;
    // One digit for each slot, slot 0 at the left. The string "1001011000" means that slots 0, 3,
    // 5 and 6 are lit.
    for (std::uint64_t i = 0; i < 10; ++i) lit += chat::slot_lit(i, line, log) ? '1' : '0';
    EXPECT_EQ(lit, "1001011000");
    line.channel = 2;
    line.blocked = true;
    log.frame_open = true;
    lit.clear();
    for (std::uint64_t i = 0; i < 10; ++i) lit += chat::slot_lit(i, line, log) ? '1' : '0';
    // Slot 0 goes dark and slot 2 lights up with the channel, 4 with `blocked`, and 7, 8 and 9
    // with the open frame. Slots 3, 5 and 6 stay lit as before.
    EXPECT_EQ(lit, "0011111111");
}

// The tip over the buttons names the slot under the pointer: 5 units a letter and 6 wide,
// centred 10 right of the slot's left edge; slots 8 and 9 only with the frame open, never
// slot 3, nothing while the line is closed.
TEST(Buttons, TipOfTheSlotUnderThePointer) {
    engine::App app;
    app.init_resource<chat::Chat>().init_resource<chat::ChatLog>().insert_resource(hud::Typing{.chat = true});
    app.add_systems(engine::app::Startup, chat::setup_line);
    app.add_systems(engine::app::Update, chat::buttons);
    app.update();
    auto& w = app.world();
    // Stands in for the pointer: one button is set to Hovered and every other to None, so no
    // earlier hover remains. The update then runs the system once on that state.
    const auto point_at = [&](std::optional<std::uint64_t> slot) {
        for (auto [e, btn] : w.query<Entity, const chat::ChatBtn>())
            w.insert(e, btn.slot == slot ? engine::ui::Interaction::Hovered : engine::ui::Interaction::None);
        app.update();
    };
    // What can be seen of the tip. The defaulted comparison checks visibility, place and text in
    // one go.
    struct Shown {
        bool on;
        hud::Virt at;
        std::string text;
        bool operator==(const Shown&) const = default;
    };
    // Reads the tip back from its node; the words are in its first child. If no tip node is found,
    // the result stays off with an empty text.
    const auto tip = [&] {
        Shown out{};
        for (auto [virt, node, kids] : w.query<const hud::Virt, const engine::ui::Node, const Children,
                                               engine::ecs::With<chat::BtnTip>>()) {
            out.on = node.display != engine::ui::Display::None;
            out.at = virt;
            out.text = w.get<engine::ui::Text>(kids[0]).text;
        }
        return out;
    };
    point_at(5);
    // 15 letters x 5 + 6 = 81 wide, centred on 141 + 10 = 151, which gives 110.5 to 191.5.
    EXPECT_EQ(tip(), (Shown{true, {110.5f, 368, 191.5f, 381}, "System messages"}));  // x 141, 15 letters
    point_at(0);
    // Without letters the tip keeps its base width of 6, centred on 10: from 7 to 13.
    EXPECT_EQ(tip(), (Shown{true, {7, 368, 13, 381}, ""})) << "a text the table lacks: the empty tip";
    point_at(8);
    EXPECT_FALSE(tip().on) << "the size button is not there while the frame is closed";
    w.resource_mut<chat::ChatLog>()->frame_open = true;
    point_at(8);
    // 4 letters x 5 + 6 = 26 wide, so it reaches 13 to each side of 238.
    EXPECT_EQ(tip(), (Shown{true, {225, 368, 251, 381}, "Size"}));  // x 228 + 10 - 13
    point_at(3);
    EXPECT_FALSE(tip().on);
    // Puts the tip of slot 5 back on first. Without this it would still be off from slot 3, and
    // closing the line would prove nothing.
    point_at(5);
    w.resource_mut<hud::Typing>()->chat = false;
    app.update();
    EXPECT_FALSE(tip().on) << "the line closed";
    // 10 letters need 56 units. Centred on 10 the tip would begin at -18, so it is moved to 0 and
    // keeps its full width.
    EXPECT_EQ(chat::tip_rect(0, 10), (hud::Virt{0, 368, 56, 381})) << "never left of the screen";
}

// The same `now` is used to set the ages and to expire them, so the limit is met exactly: a line
// of 15 seconds goes and one of 14 stays.
TEST(SystemStrip, LinesExpireAfterFifteenSeconds) {
    chat::ChatLog log;
    log.system_line("old", chat::NOTICE_BLUE);
    log.system_line("new", chat::NOTICE_BLUE);
    const auto now = std::chrono::steady_clock::now();
    log.strip.front().at = now - std::chrono::seconds(15);
    log.strip.back().at = now - std::chrono::seconds(14);
    // Lowered by hand so that the check below sees the flag raised by expire_strip itself.
    log.strip_changed = false;
    EXPECT_TRUE(chat::expire_strip(log, now));
    ASSERT_EQ(log.strip.size(), 1u);
    EXPECT_EQ(log.strip.front().text, "new");
    EXPECT_TRUE(log.strip_changed);
    // A second call at the same time finds nothing to remove and says so with false, which lets a
    // caller skip the redraw.
    EXPECT_FALSE(chat::expire_strip(log, now));
}

}  // namespace

namespace {

// The arguments are the log, the pointer, the wheel's movement and whether the chat line is open.
// The scroll counts lines back from the newest page, so 0 is the newest.
TEST(Wheel, OneLineAWheelOverTheLog) {
    chat::ChatLog log;
    for (int i = 0; i < 20; ++i) log.add_to(chat::Kind::Normal, "x", "", "line");
    EXPECT_FALSE(chat::wheel_log(log, {100, 350}, 3, false));  // closed line at the newest page
    // Only the direction counts, not the amount: 7.5 scrolls back one line, and -0.1 below still
    // scrolls forward one whole line.
    EXPECT_TRUE(chat::wheel_log(log, {100, 350}, 7.5f, true));
    EXPECT_EQ(log.scroll, 1u);
    EXPECT_TRUE(chat::wheel_log(log, {100, 350}, 1, false));   // scrolled back: works closed
    EXPECT_EQ(log.scroll, 2u);
    EXPECT_TRUE(chat::wheel_log(log, {100, 350}, -0.1f, false));
    EXPECT_EQ(log.scroll, 1u);
    // 290 is past the right edge of the frame, which ends at 281.
    EXPECT_FALSE(chat::wheel_log(log, {290, 350}, 1, true));   // right of the log
    // The back of a six-row frame begins at 283, so 282 is just above it.
    EXPECT_FALSE(chat::wheel_log(log, {100, 282}, 1, true));   // above its 6 rows
}

}  // namespace

namespace {

TEST(LogLines, RightClickAndHoverColours) {
    struct Case {
        std::string_view speaker;
        std::string to_after;
        bool thread;
    };
    // A click puts the speaker into the name box in every case, even an empty one, which clears
    // the box. A thread is opened just for the player's name, not for "[POST]" or a line without a
    // speaker.
    const Case cases[] = {{"Tarn", "Tarn", true}, {"[POST]", "[POST]", false}, {"", "", false}};
    for (const Case& c : cases) {
        chat::Chat line;
        // A value that none of the cases expects, so a name box left untouched would be seen.
        line.to = "Old";
        auto r = chat::right_click(c.speaker, line);
        EXPECT_EQ(line.to, c.to_after) << c.speaker;
        EXPECT_EQ(r.has_value(), c.thread) << c.speaker;
        if (r) {
            EXPECT_EQ(social::text(*r), social::text(social::Social{social::Social::Thread{"Tarn"}}));
        }
    }
    const chat::LogLine whisper{"Tarn", std::nullopt, Kind::Whisper};
    // The text colour is chosen in this order: the hover colour, then the name's own colour, then
    // that of the kind. The three text checks of LogLine here and in SpeakersInTheirNameColours
    // rest on it.
    EXPECT_EQ(chat::line_look(whisper, false, true).text, chat::HOVER_TEXT);
    EXPECT_EQ(chat::line_look(whisper, false, false).back, chat::colours_of(Kind::Whisper, false).back);
    const chat::LogLine named{"Tarn", chat::NOTICE_BLUE, Kind::Normal};
    EXPECT_EQ(chat::line_look(named, false, false).text, chat::NOTICE_BLUE);
    EXPECT_EQ(chat::line_look(chat::LogLine{"x", std::nullopt, Kind::Normal}, true, false).back,
              chat::Colour::linear(0, 0, 0, 100.0f / 255.0f));
}

}  // namespace

namespace {

// The arguments after the part are the rows, the number of lines and the scroll. Rows extend the
// frame upwards from a fixed bottom at 383, and a part that this size does not need gives no
// rectangle.
TEST(LogFrame, PlacesWithSixRows) {
    using W = chat::FramePart::Which;
    EXPECT_EQ(chat::frame_rect({W::Back, 0}, 6, 20, 0), (hud::Virt{0, 283, 281, 383}));
    EXPECT_EQ(chat::frame_rect({W::Stretch, 0}, 6, 20, 0), (hud::Virt{0, 273, 281, 283}));
    // Track pieces are 15 high and numbered from 1: piece 6 begins at 288 + 5 x 15 = 363. Six rows
    // use six pieces, so 7 and 15 have no place.
    EXPECT_EQ(chat::frame_rect({W::Track, 1}, 6, 20, 0), (hud::Virt{270, 288, 277, 303}));
    EXPECT_EQ(chat::frame_rect({W::Track, 6}, 6, 20, 0), (hud::Virt{270, 363, 277, 378}));
    EXPECT_FALSE(chat::frame_rect({W::Track, 7}, 6, 20, 0));
    EXPECT_FALSE(chat::frame_rect({W::Track, 15}, 6, 20, 0));
    EXPECT_EQ(chat::frame_rect({W::Thumb, 0}, 6, 20, 0)->bottom, 381);   // newest page
    // 20 lines less 6 rows leaves 14 as the furthest scroll. The thumb then stops 2 below the
    // frame's top at 283, just as its bottom stops 2 above 383 on the newest page.
    EXPECT_EQ(chat::frame_rect({W::Thumb, 0}, 6, 20, 14)->top, 285);     // fully back: t + 2
    // 3 lines in 6 rows leave nothing to scroll, so lines less rows would be negative. The thumb
    // has to rest at the bottom as on the newest page.
    EXPECT_EQ(chat::frame_rect({W::Thumb, 0}, 6, 3, 0)->bottom, 381);    // fewer lines than rows
}

TEST(LogDisplay, SmallTouchScreensShowAtMostFourRows) {
    // The first two flags are the open chat line and a touch display. Without both of them no
    // height counts as small, as the third and fourth cases show.
    struct Case {
        bool open, touch;
        float w, h;
        bool upright, tablet, small;
    };
    // The limit lies between 459 and 460. An upright screen is judged by a height worked out from
    // its width, not by its real 1600.
    const Case cases[] = {
        {true, true, 800, 459, false, false, true},   {true, true, 800, 460, false, false, false},
        {false, true, 800, 300, false, false, false}, {true, false, 800, 300, false, false, false},
        {true, true, 800, 1600, true, false, true},   // upright: 800 x 0.5625 = 450
        {true, true, 800, 1600, true, true, false},   // tablet proportions: 600
    };
    for (const Case& c : cases)
        EXPECT_EQ(chat::small_screen(c.open, c.touch, c.w, c.h, c.upright, c.tablet), c.small) << c.w << "x" << c.h;
    // A small screen caps the chosen rows at 4 but does not raise a smaller choice: 12 becomes 4
    // and 3 stays 3.
    EXPECT_EQ(chat::effective_rows(12, true), 4u);
    EXPECT_EQ(chat::effective_rows(3, true), 3u);
    EXPECT_EQ(chat::effective_rows(12, false), 12u);

    // Drawn: a phone-sized touch window with the line open and 12 rows chosen shows 4 lines.
    engine::App app;
    app.init_resource<chat::ChatLog>();
    app.insert_resource(hud::Typing{.chat = true});
    app.init_resource<hud::Display>();
    engine::window::Window win;
    // 800 x 400 is below the 460 limit, so the touch flag alone decides whether this window is
    // small.
    win.resolution.physical_width = 800;
    win.resolution.physical_height = 400;
    app.world().spawn(std::move(win), engine::window::PrimaryWindow{});
    app.add_systems(engine::app::Startup, chat::setup);
    app.add_systems(engine::app::Update, chat::draw_log);
    // Access without change detection: the log is filled without marking the resource as changed,
    // so the drawing has to go by the log's own flags.
    chat::ChatLog& log = app.world().resource_mut<chat::ChatLog>().bypass_change_detection();
    log.rows = 12;
    log.frame_open = true;
    for (int i = 0; i < 10; ++i) log.add_to(Kind::Normal, "Mira", "", "line " + std::to_string(i));
    app.world().resource_mut<hud::Display>()->touch = true;
    app.update();
    app.update();
    EXPECT_EQ(drawn(app).size(), 4u);
    // Nothing in the log changes here. draw_log has to notice by itself that the number of rows it
    // may show is different.
    app.world().resource_mut<hud::Display>()->touch = false;
    app.update();
    app.update();
    // All 10 lines fit, as 12 rows were chosen; the choice itself was not overwritten by the cap.
    EXPECT_EQ(drawn(app).size(), 10u) << "redrawn when the screen stops being small";
}

// First draws a whisper from a speaker without a colour of their own, then gives that speaker one.
// The line is split from then on: the name stays in the Text and the rest moves to a TextSpan in
// the colour of the kind.
TEST(LogDisplay, SpeakersInTheirNameColours) {
    engine::App app;
    app.init_resource<chat::ChatLog>();
    app.init_resource<gold_look::NameColors>();
    app.add_systems(engine::app::Startup, chat::setup);
    app.add_systems(engine::app::Update, chat::draw_log);
    chat::ChatLog& log = app.world().resource_mut<chat::ChatLog>().bypass_change_detection();
    log.add_to(Kind::Whisper, "Mira", "Ayla", "psst");
    app.update();
    app.update();
    ASSERT_EQ(drawn(app).size(), 1u);
    EXPECT_EQ(drawn(app)[0].text, "Mira : psst");
    const chat::Colour red = chat::Colour::linear(1, 0, 0);
    // The log is left alone, so this change to the name colours is the sole cause of the redraw.
    app.world().resource_mut<gold_look::NameColors>()->by_name["Mira"] = red;
    app.update();
    app.update();
    const auto lines = drawn(app);
    ASSERT_EQ(lines.size(), 1u) << "redrawn when the name colours change";
    EXPECT_EQ(lines[0].text, "Mira");
    EXPECT_EQ(lines[0].colour, red);
    std::vector<std::string> spans;
    for (auto [span, colour] : app.world().query<const engine::ui::TextSpan, const engine::ui::TextColor>()) {
        spans.push_back(span.text);
        EXPECT_EQ(colour.color, chat::colours_of(Kind::Whisper, false).text);
    }
    EXPECT_EQ(spans, std::vector<std::string>{" : psst"});
    for (const chat::LogLine& line : app.world().query<const chat::LogLine>()) {
        // The row's LogLine carries the name colour with it. That is how line_look can return to
        // red once the pointer leaves, without looking the name up again.
        EXPECT_EQ(line.name_colour, std::optional(red));
        EXPECT_EQ(chat::line_look(line, false, false).text, red);
        EXPECT_EQ(chat::line_look(line, false, true).text, chat::HOVER_TEXT);
    }
}

// Tests which lines a tap can hit and where. The time is passed in, so the ages do not depend on
// how fast the test runs.
TEST(LogDisplay, PhoneTapOnTheRecentLines) {
    chat::ChatLog log;
    const chat::Instant now = std::chrono::steady_clock::now();
    EXPECT_FALSE(chat::tap_opens(log, {100, 370}, now)) << "no lines";
    log.add_to(Kind::Normal, "Mira", "", "old");
    log.lines.back().at = now - std::chrono::seconds(20);
    log.add_to(Kind::Normal, "Mira", "", "one");
    log.add_to(Kind::Normal, "Mira", "", "two");
    // add_to stamped these lines slightly later than `now`; setting them to `now` gives them an
    // age of exactly zero.
    for (auto& l : log.lines)
        if (l.text != "old") l.at = now;
    EXPECT_EQ(chat::tap_lines(log, now), 2u);
    struct Case {
        float x, y;
        bool opens;
    };
    // With two recent lines the area begins between 349 and 351 and ends before 383. Across, 3.9
    // is outside, 284.9 inside and 285 outside, so the right and bottom edges do not belong to it.
    for (const Case& c : {Case{100, 351, true}, Case{100, 349, false}, Case{100, 382.9f, true}, Case{100, 383, false},
                          Case{3.9f, 360, false}, Case{284.9f, 360, true}, Case{285, 360, false}})
        EXPECT_EQ(chat::tap_opens(log, {c.x, c.y}, now), c.opens) << c.x << "," << c.y;
    log.frame_open = true;
    EXPECT_EQ(chat::tap_lines(log, now), 3u) << "the frame shows the old line too";
    // A hidden log cannot be opened by a tap, even with the frame open and three lines in it.
    log.log_hidden = true;
    EXPECT_FALSE(chat::tap_opens(log, {100, 370}, now));
}

}  // namespace

// Every plain form of operator new counts (support::ALLOCATIONS), for this whole test program.
#include "support/alloc/counting_new.hpp"

namespace {

// A row of the log box as the player sees it.
struct Row {
    // The entity is kept to tell a row that was refilled from one that was despawned and spawned
    // again with the same words.
    Entity id;
    bool shown = false;
    std::string text, span;
    chat::Colour colour, back;
    std::optional<chat::Colour> name_colour;
};

// The log box alone, drawn each update; its rows are read in order, hidden ones too.
class KeptRows : public ::testing::Test {
protected:
    void SetUp() override {
        app.init_resource<chat::ChatLog>();
        app.add_systems(engine::app::Startup, chat::setup);
        app.add_systems(engine::app::Update, chat::draw_log);
        // Three rows are few enough for a fourth line to push the first one out.
        log().rows = 3;
    }
    // Goes round change detection, so reading or editing the log here does not by itself look like
    // a change to the systems.
    chat::ChatLog& log() { return app.world().resource_mut<chat::ChatLog>().bypass_change_detection(); }
    void say(Kind kind, std::string_view speaker, std::string_view text) {
        log().add_to(kind, speaker, "", text);
        // Twice: a row spawned in the first is read back in the second.
        app.update();
        app.update();
    }
    std::vector<Row> rows() {
        std::vector<Row> out;
        auto& w = app.world();
        for (auto [box, kids] : w.query<const chat::LogBox, const Children>())
            for (Entity row : kids) {
                const Entity text = w.get<Children>(row)[0];
                // In this tree the text node has a child of its own, the span, even when the span
                // is empty. The colours and the LogLine sit on the text node.
                const Entity span = w.get<Children>(text)[0];
                out.push_back({row, w.get<engine::ui::Node>(row).display != engine::ui::Display::None,
                               w.get<engine::ui::Text>(text).text, w.get<engine::ui::TextSpan>(span).text,
                               w.get<engine::ui::TextColor>(text).color, w.get<engine::ui::BackgroundColor>(text).color,
                               w.get<chat::LogLine>(text).name_colour});
            }
        return out;
    }
    static std::vector<Entity> ids(const std::vector<Row>& rows) {
        std::vector<Entity> out;
        for (const Row& r : rows) out.push_back(r.id);
        return out;
    }
    engine::App app;
};

// Four lines go into three rows, so each row has to take over the text of the row below it and the
// last one the new line.
TEST_F(KeptRows, ANewLineRefillsTheSameRowsInPlace) {
    say(Kind::Normal, "Mira", "one");
    say(Kind::Normal, "Mira", "two");
    say(Kind::Normal, "Mira", "three");
    const std::vector<Entity> before = ids(rows());
    ASSERT_EQ(before.size(), 3u);
    say(Kind::Party, "Oren", "four");
    const std::vector<Row> after = rows();
    EXPECT_EQ(ids(after), before) << "refilled, not spawned again";
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].text, "Mira : two");
    EXPECT_EQ(after[1].text, "Mira : three");
    EXPECT_EQ(after[2].text, "Oren : four");
    // The last row held a Normal line before. Its colours have to be written along with its text,
    // while the row above keeps Normal's.
    EXPECT_EQ(after[2].colour, chat::colours_of(Kind::Party, false).text);
    EXPECT_EQ(after[2].back, chat::colours_of(Kind::Party, false).back);
    EXPECT_EQ(after[1].back, chat::colours_of(Kind::Normal, false).back);
}

TEST_F(KeptRows, ALineAgeingOutHidesItsRowAndALaterLineShowsItAgain) {
    say(Kind::Normal, "Mira", "old news");
    say(Kind::Whisper, "Tarn", "psst");
    const std::vector<Entity> before = ids(rows());
    // Makes the first of the two lines old without touching any flag.
    log().lines.front().at -= std::chrono::seconds(20);
    app.update();  // no line changed: the recent count did
    std::vector<Row> now = rows();
    ASSERT_EQ(now.size(), 2u);
    // The remaining line moves up to the first row, so it is the last row that is hidden and not
    // the one whose line grew old.
    EXPECT_EQ(now[0].text, "Tarn : psst");
    EXPECT_TRUE(now[0].shown);
    EXPECT_FALSE(now[1].shown);
    EXPECT_EQ(now[1].text, "") << "a hidden row keeps no old words";
    say(Kind::Guild, "Oren", "raid at nine");
    now = rows();
    // The new line takes the hidden row instead of a third one, so the ids are the same two as at
    // the start.
    EXPECT_EQ(ids(now), before);
    ASSERT_TRUE(now[1].shown);
    EXPECT_EQ(now[1].text, "Oren : raid at nine");
    EXPECT_EQ(now[1].colour, chat::colours_of(Kind::Guild, false).text);
    EXPECT_EQ(now[1].back, chat::colours_of(Kind::Guild, false).back);
}

// One row takes line after line: a named speaker's name in the text with the rest in the span,
// any other line whole in the text with the span empty. Nothing of the line before stays.
TEST_F(KeptRows, OneRowSwitchesBetweenNamedAndUnnamedLines) {
    const chat::Colour red = chat::Colour::linear(1, 0, 0);
    app.insert_resource(gold_look::NameColors{{{"Mira", red}}});
    // With a single row each line overwrites the one before, so any leftover name, span or colour
    // would show in the next step.
    log().rows = 1;
    struct Step {
        Kind kind;
        std::string_view speaker, text;
        std::string_view want_text, want_span;
        chat::Colour colour;
        std::optional<chat::Colour> name_colour;
    };
    const chat::Colour whisper = chat::colours_of(Kind::Whisper, false).text;
    const chat::Colour normal = chat::colours_of(Kind::Normal, false).text;
    // The steps alternate between named and plain lines in both directions. The fourth has no
    // speaker, so it is drawn without the " : " as well.
    const Step steps[] = {
        {Kind::Normal, "Mira", "psst", "Mira", " : psst", red, red},
        {Kind::Whisper, "Tarn", "hi", "Tarn : hi", "", whisper, std::nullopt},
        {Kind::Normal, "Mira", "back again", "Mira", " : back again", red, red},
        {Kind::Normal, "", "the second half", "the second half", "", normal, std::nullopt},
        {Kind::Whisper, "Mira", "x", "Mira", " : x", red, red},
    };
    std::optional<Entity> first;
    for (const Step& s : steps) {
        say(s.kind, s.speaker, s.text);
        const std::vector<Row> now = rows();
        ASSERT_EQ(now.size(), 1u) << s.text;
        if (!first) first = now[0].id;
        EXPECT_EQ(now[0].id, *first) << s.text;
        EXPECT_EQ(now[0].text, s.want_text);
        EXPECT_EQ(now[0].span, s.want_span) << s.text;
        EXPECT_EQ(now[0].colour, s.colour) << s.text;
        EXPECT_EQ(now[0].name_colour, s.name_colour) << s.text;
        EXPECT_EQ(now[0].back, chat::colours_of(s.kind, false).back) << s.text;
    }
}

TEST_F(KeptRows, ARedrawWithTheSameRowsAllocatesNothing) {
    // Texts past the short-string room, all as long, so each row's strings are refilled in place.
    for (int i = 10; i < 14; ++i) say(Kind::Normal, "Mira", "a line long enough to be on the heap " + std::to_string(i));
    std::uint64_t allocs = 0;
    for (int i = 14; i < 20; ++i) {
        // Added outside the counted part, since storing the line may allocate; only the redraw is
        // held to zero.
        log().add_to(Kind::Normal, "Mira", "", "a line long enough to be on the heap " + std::to_string(i));
        allocs += support::allocations_during([&] { app.update(); });
    }
    EXPECT_EQ(allocs, 0u);
    // Shows that the redraws really took place. A drawing that did nothing would allocate nothing
    // either.
    EXPECT_EQ(rows().back().text, "Mira : a line long enough to be on the heap 19");
}

// The system strip keeps its row nodes in the same way as the log. Three lines are pushed, one
// expires and a fourth is added, with three rows throughout.
TEST(StripRows, KeptAcrossANewLineAndHiddenWhenOneExpires) {
    engine::App app;
    app.init_resource<chat::ChatLog>();
    app.add_systems(engine::app::Startup, chat::setup);
    app.add_systems(engine::app::Update, chat::draw_system);
    auto push = [&](std::string text, chat::Colour c) {
        app.world().resource_mut<chat::ChatLog>()->system_line(std::move(text), c);
        app.update();
        app.update();
    };
    struct Shown {
        Entity row;
        bool shown;
        std::string text;
        chat::Colour colour;
    };
    auto strip = [&] {
        std::vector<Shown> out;
        auto& w = app.world();
        for (auto [box, kids] : w.query<const chat::SystemBox, const Children>())
            for (Entity row : kids) {
                const Entity text = w.get<Children>(row)[0];
                out.push_back({row, w.get<engine::ui::Node>(row).display != engine::ui::Display::None,
                               w.get<engine::ui::Text>(text).text, w.get<engine::ui::TextColor>(text).color});
            }
        return out;
    };
    const chat::Colour red = chat::Colour::linear(1, 0, 0);
    push("first", chat::NOTICE_BLUE);
    push("second", chat::NOTICE_BLUE);
    const std::vector<Shown> two = strip();
    ASSERT_EQ(two.size(), 2u);
    push("third", red);
    std::vector<Shown> now = strip();
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(now[0].row, two[0].row);
    EXPECT_EQ(now[1].row, two[1].row);
    // draw_system has to drop the old line by itself: it alone runs here, and no new line is
    // pushed.
    app.world().resource_mut<chat::ChatLog>()->strip.front().at -= std::chrono::seconds(20);
    app.update();
    now = strip();
    ASSERT_EQ(now.size(), 3u) << "hidden, not despawned";
    EXPECT_EQ(now[0].text, "second");
    // The red line was in the third row and is now in the second, so the colour has moved with its
    // text. The row it left is hidden.
    EXPECT_EQ(now[1].text, "third");
    EXPECT_EQ(now[1].colour, red);
    EXPECT_FALSE(now[2].shown);
    EXPECT_TRUE(now[0].shown && now[1].shown);
    push("fourth", chat::NOTICE_BLUE);
    now = strip();
    ASSERT_EQ(now.size(), 3u);
    // The spare row is used again and must lose the red it had from "third".
    EXPECT_TRUE(now[2].shown);
    EXPECT_EQ(now[2].text, "fourth");
    EXPECT_EQ(now[1].colour, red);
    EXPECT_EQ(now[2].colour, chat::NOTICE_BLUE);
}

// The strip's rows sit under its box, where the layout does not reach: they follow the HUD's
// scale themselves, also for a window resized with no new line.
TEST(StripRows, SizedByTheHudsScale) {
    engine::App app;
    app.init_resource<chat::ChatLog>();
    app.init_resource<hud::Display>();
    engine::window::Window win;
    win.resolution.physical_width = 1280;
    win.resolution.physical_height = 960;
    const Entity window = app.world().spawn(std::move(win), engine::window::PrimaryWindow{});
    app.add_systems(engine::app::Startup, chat::setup);
    app.add_systems(engine::app::Update, chat::draw_system);
    app.world().resource_mut<chat::ChatLog>()->system_line("hello", chat::NOTICE_BLUE);
    app.update();
    app.update();
    const auto sizes = [&] {
        std::vector<std::pair<float, float>> out;  // (row height, font size) per row
        auto& w = app.world();
        for (auto [box, kids] : w.query<const chat::SystemBox, const Children>())
            for (Entity row : kids)
                out.emplace_back(w.get<engine::ui::Node>(row).min_height.value,
                                 w.get<engine::ui::TextFont>(w.get<Children>(row)[0]).font_size);
        return out;
    };
    const auto scale = [&] {
        return hud::scale(app.world().get<engine::window::Window>(window), hud::Display{}).scale;
    };
    // Makes sure that the window gives a scale well away from 1. Otherwise unscaled rows would
    // pass the next check too.
    ASSERT_GT(scale(), 1.5f);
    // A row is 12 units high and its letters 10, both multiplied by the scale.
    EXPECT_EQ(sizes(), (std::vector<std::pair<float, float>>{{12 * scale(), 10 * scale()}}));
    // Half the size in both directions, with the strip's lines untouched. One update has to be
    // enough for the rows to follow.
    app.world().get_mut<engine::window::Window>(window)->resolution.physical_width = 640;
    app.world().get_mut<engine::window::Window>(window)->resolution.physical_height = 480;
    app.update();
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_EQ(sizes(), (std::vector<std::pair<float, float>>{{12, 10}}));
}

// The strip's text nodes, top first, once `lines` are drawn.
std::vector<engine::ui::ComputedNode> strip_texts(const std::filesystem::path& font, const std::vector<std::string>& lines) {
    // A whole app is built for each call, because text sizes come from the real UI layout. The
    // window of 640 x 480 gives the scale 1, so the results are in the HUD's own units.
    engine::App app;
    app.add_plugins(engine::render::HeadlessPlugins());
    app.add_plugins(engine::ui::UiPlugin{});
    app.init_resource<chat::ChatLog>();
    engine::window::Window win;
    win.resolution = engine::window::WindowResolution::logical(640, 480);
    app.world().spawn(std::move(win), engine::window::PrimaryWindow{});
    app.init_resource<hud::Display>();
    app.world().spawn(engine::render::Camera{}, engine::render::Transform{}, engine::render::GlobalTransform{});
    if (auto f = engine::ui::load_font(font))
        app.world().resource<engine::asset::Assets<engine::asset::Font>>().set_default(std::move(*f));
    app.add_systems(engine::app::Startup, chat::setup);
    // Chained so that the rows are written before the layout runs in the same update.
    app.add_systems(engine::app::Update, chain(chat::draw_system, hud::layout));
    auto& log = *app.world().resource_mut<chat::ChatLog>();
    for (const std::string& l : lines) log.system_line(l, chat::NOTICE_BLUE);
    for (int i = 0; i < 3; ++i) app.update();
    std::vector<engine::ui::ComputedNode> texts;
    auto& w = app.world();
    // The nodes are returned by value, as the app and its world end with this function.
    for (auto [box, kids] : w.query<const chat::SystemBox, const Children>())
        for (Entity row : kids) texts.push_back(w.get<engine::ui::ComputedNode>(w.get<Children>(row)[0]));
    return texts;
}

// A system line longer than the strip wraps, and its row grows with it: the next line starts
// below its last row of letters, not over it, also when the six lines need more than the
// strip's own six rows (every line keeps the height it has alone).
TEST(StripRows, AWrappedLinePushesTheNextOneDown) {
    const auto font = engine::ui::system_font_file("Arial.ttf");
    if (!font) GTEST_SKIP() << "no font";
    const std::string cannot_draw =
        "You are in Unknown map, which this client can't draw (its map files aren't in the game data). Use /move dodiduze.";
    // The first set puts a long line directly above another one. The second ends with two long
    // lines among six, which asks for more height than six single rows.
    const std::vector<std::string> rows[] = {
        {"Disconnected from the server: server closed the connection, nothing from it for 0.6 s",
         "Disconnected from the server: no server"},
        {"You have entered Dodiduze.", "Welcome to Kessa Zuvivaz, Ayla!", "V: items, C: stats", "1-0: pick a skill.",
         cannot_draw, cannot_draw},
    };
    for (const std::vector<std::string>& lines : rows) {
        SCOPED_TRACE(lines.size());
        const std::vector<engine::ui::ComputedNode> texts = strip_texts(*font, lines);
        ASSERT_EQ(texts.size(), lines.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // Each line is laid out once more with the strip to itself. That height is the
            // measure: a smaller one among the others would mean that the row was squeezed.
            const std::vector<engine::ui::ComputedNode> alone = strip_texts(*font, {lines[i]});
            ASSERT_EQ(alone.size(), 1u);
            EXPECT_NEAR(texts[i].size.y, alone[0].size.y, 0.5f) << "line " << i << " keeps its rows";
            if (i > 0) {
                // The top of a line may not lie above the bottom of the one before it. The half
                // unit allows for rounding in the layout.
                EXPECT_GE(texts[i].position.y, texts[i - 1].position.y + texts[i - 1].size.y - 0.5f) << "line " << i;
            }
        }
        // A single row is 12 high at this scale, so something taller than 14 proves that a line
        // did wrap. If none did, the checks above would hold without testing anything.
        ASSERT_GT(std::ranges::max(texts, {}, [](const auto& t) { return t.size.y; }).size.y, 14.0f)
            << "a long line wraps in the strip's width";
    }
}

}  // namespace
