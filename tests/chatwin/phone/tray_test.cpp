// The phone tray of saved messages and the find row's acts: saving, posting, editing and
// deleting saved messages over plain values (the waits, the refusals, the slot chosen, the
// file kept), and in a running headless app the tray drawn over the sheet, drawn again only
// when what it shows changed, and answering taps.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "chat/macros.hpp"
#include "chatwin/draw.hpp"
#include "chatwin/frame.hpp"
#include "chatwin/phone/phone.hpp"
#include "chatwin/phone/tray.hpp"
#include "tests/chatwin/sheet_fixture.hpp"

namespace chatwin_test {
namespace {

using chatwin::Act;

// Read in binary so that line ends compare byte for byte; a file that cannot be opened gives an
// empty string.
std::string macro_file_text() {
    std::ifstream in(chat::macro_file(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// [SECTION] Acts over plain values

struct Acting {
    // Stands in for the app's state, so that acts can be tried without a world or a screen. What
    // one act changes is there for the next, which lets a test run a whole sequence; now stays at
    // 100 unless a test moves it.
    ChatWin chat;
    chat::Macros macros;
    ui::Fields fields;
    phone_app::Asks asks;
    std::optional<float> last_post;
    float now = 100;
    bool keyboard_up = false;
    std::vector<chat::Said> said;

    void act(const Act& a) {
        // The context is built for each act alone, and the messages it wants sent are moved into
        // the list here, so said grows over all the acts of one test.
        chatwin::TrayCtx ctx{chat, &macros, fields, last_post, now, keyboard_up, false, &asks, {}};
        chatwin::tray_act(a, ctx);
        for (auto& s : ctx.said) said.push_back(std::move(s));
    }
    void typed(std::string text) { fields.set("chat_win", "line", std::move(text)); }
    // No note and an empty note look the same here; the cases use "" for an act that went through.
    std::string note() const { return chat.feel.note.value_or(""); }
};

TEST(TrayActs, SaveLineTakesTheEditedOrFirstEmptySlotAndRefusesWhatItCannotKeep) {
    struct Case {
        const char* what;
        std::array<const char*, 5> slots;
        std::optional<std::size_t> editing;
        const char* typed;
        std::optional<std::size_t> stored;  // the slot written, none: refused
        const char* note;
    };
    const char* FULL = "x";
    // The slot being edited wins over any empty one; otherwise the first empty slot is taken, so
    // with 0 and 2 filled it is 1. Anything that starts with a slash is refused, whether or not it
    // is a command that exists.
    const Case cases[] = {
        {"all empty", {"", "", "", "", ""}, {}, "hello", 0, ""},
        {"spaces at both ends go", {"", "", "", "", ""}, {}, " \t hello there  ", 0, ""},
        {"slots 0 and 2 filled", {FULL, "", FULL, "", ""}, {}, "hello", 1, ""},
        {"all five filled", {FULL, FULL, FULL, FULL, FULL}, {}, "hello", {}, "5 saved: delete one first."},
        {"editing slot 3 overwrites it", {FULL, FULL, FULL, FULL, FULL}, 3, "hello", 3, ""},
        {"an empty line", {"", "", "", "", ""}, {}, "   ", {}, "Type the message first, then save it."},
        {"a party command", {"", "", "", "", ""}, {}, "/party", {}, "Commands can't be saved."},
        {"any command", {"", "", "", "", ""}, {}, "/dance", {}, "Commands can't be saved."},
    };
    for (const Case& c : cases) {
        Acting a;
        // Only the five slots the tray shows are filled; Macros itself holds more.
        for (std::size_t k = 0; k < 5; ++k) a.macros.slots[k] = c.slots[k];
        a.chat.feel.tray_editing = c.editing;
        a.chat.tray_open = true;
        a.typed(c.typed);
        a.act(Act::SaveLine{});
        EXPECT_EQ(a.note(), c.note) << c.what;
        if (c.stored) {
            // The slot gets the text without the blanks at its ends, while the typed line, checked
            // further down, keeps them.
            EXPECT_EQ(a.macros.slots[*c.stored], std::string(text::trim(c.typed))) << c.what;
            EXPECT_FALSE(a.chat.feel.tray_editing) << c.what << ": saving ends the editing";
            // Compares the whole file, so the slots that were not written must be in it as well.
            EXPECT_EQ(macro_file_text(), chat::macro_text(a.macros)) << c.what << ": the file keeps it";
        } else {
            // A refusal must leave every slot as it was, not just the one it might have used.
            for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(a.macros.slots[k], c.slots[k]) << c.what;
        }
        EXPECT_EQ(a.fields.get("chat_win", "line"), c.typed) << c.what << ": the line keeps its text";
        EXPECT_TRUE(a.chat.tray_open) << c.what;
    }
}

TEST(TrayActs, APostWaitsForTheSavedAndThePublicWaitsAndGoesToTheTabsTarget) {
    struct Case {
        const char* what;
        std::string tab;  // a tab title, or a partner for a thread
        std::optional<float> last_sent, last_post;
        std::string note;
        std::optional<chat::Said> said;
    };
    // With now at 100, a saved message sent at 98.8 was 1.2 s ago; of a wait of 4 s that leaves
    // 2.8, shown rounded up as 3. The public wait is 10 s, so a post at 98 leaves 8. A party line
    // carries "~" in front of its text, while a whisper keeps the text bare and names the partner
    // in to.
    const Case cases[] = {
        {"General, nothing posted yet", "General", {}, {}, "", chat::Said{"wings +9", {}}},
        {"a saved message 1.2 s ago", "General", 98.8f, {}, "You can post it again in 3 s.", {}},
        {"a public post 2 s ago", "#chatting", {}, 98.0f, "You can post it again in 8 s.", {}},
        {"the public wait is not a party line's", "Party", {}, 98.0f, "", chat::Said{"~wings +9", {}}},
        {"a whisper thread", "Tarn", {}, 98.0f, "", chat::Said{"wings +9", "Tarn"}},
    };
    for (const Case& c : cases) {
        Acting a;
        a.macros.slots[2] = "wings +9";
        a.macros.last_sent = c.last_sent;
        a.last_post = c.last_post;
        a.chat.tray_open = true;
        a.chat.feel.pos = 120;
        bool found = false;
        for (std::size_t i = 0; i < a.chat.tabs.size(); ++i)
            if (a.chat.tabs[i].title == c.tab) a.chat.select(i), found = true;
        // A name that is no tab's title is taken as a partner, and the thread is opened for it.
        if (!found) a.chat.open_thread(c.tab);
        // Set once the tab is chosen, so that the view is surely scrolled away from the newest
        // line when the act runs and the glide back has something to do.
        a.chat.feel.pos = 120;
        a.act(Act::PostSaved{2});
        EXPECT_EQ(a.note(), c.note) << c.what;
        // Stops here on a wrong count, because said[0] is read below.
        ASSERT_EQ(a.said.size(), c.said ? 1u : 0u) << c.what;
        if (!c.said) {
            // A refused post must not start the wait again, or tapping too early would keep
            // pushing the end away.
            EXPECT_EQ(a.macros.last_sent, c.last_sent) << c.what;
            EXPECT_TRUE(a.chat.tray_open) << c.what;
            continue;
        }
        EXPECT_EQ(a.said[0].text, c.said->text) << c.what;
        EXPECT_EQ(a.said[0].to, c.said->to) << c.what;
        EXPECT_EQ(a.macros.last_sent, a.now) << c.what;
        EXPECT_FALSE(a.chat.tray_open) << c.what;
        EXPECT_EQ(a.chat.feel.glide, std::optional<float>(0)) << c.what << ": back to the newest line";
    }
}

TEST(TrayActs, EditDeleteAndTheTrayButton) {
    Acting a;
    a.macros.slots[1] = "lfp tower";
    a.macros.slots[3] = "selling +9 wings";
    a.chat.tray_open = true;
    // Takes the slot's text into the message line, focuses it, asks for the keyboard and closes
    // the tray; the slot itself changes only when the line is saved.
    a.act(Act::EditSaved{3});
    EXPECT_EQ(a.fields.get("chat_win", "line"), "selling +9 wings");
    EXPECT_TRUE(a.fields.focused("chat_win", "line"));
    EXPECT_EQ(a.asks.raise, std::optional<std::string_view>("a saved message to change"));
    EXPECT_EQ(a.chat.feel.tray_editing, std::optional<std::size_t>(3));
    EXPECT_FALSE(a.chat.tray_open);

    // Opened again while the keyboard is up: the keyboard goes.
    a.keyboard_up = true;
    // The same act opens and closes the tray, depending on tray_open. Opening keeps an editing
    // under way, closing ends it.
    a.act(Act::Tray{});
    EXPECT_TRUE(a.chat.tray_open);
    EXPECT_EQ(a.asks.lower, std::optional<std::string_view>("the saved messages opened"));
    EXPECT_EQ(a.chat.feel.tray_editing, std::optional<std::size_t>(3)) << "still being changed";
    // Deleting another slot keeps the editing; deleting the edited one ends it.
    a.act(Act::DeleteSaved{1});
    EXPECT_EQ(a.macros.slots[1], "");
    EXPECT_EQ(a.chat.feel.tray_editing, std::optional<std::size_t>(3));
    a.act(Act::DeleteSaved{3});
    EXPECT_FALSE(a.chat.feel.tray_editing);
    // Deleting writes the file just as saving does.
    EXPECT_EQ(macro_file_text(), chat::macro_text(a.macros));
    // Closing the tray ends an editing too.
    a.act(Act::EditSaved{0});
    // EditSaved closes the tray, so it is set open by hand; the next Tray act would otherwise open
    // it and leave the editing alone.
    a.chat.tray_open = true;
    a.act(Act::Tray{});
    EXPECT_FALSE(a.chat.tray_open);
    EXPECT_FALSE(a.chat.feel.tray_editing);
    // A slot past the tray's five is none of its own.
    a.macros.slots[7] = "kept";
    // Slot 7 exists in Macros, so nothing but the tray's own limit of five keeps these two acts
    // from emptying it or starting to edit it.
    a.act(Act::DeleteSaved{7});
    a.act(Act::EditSaved{7});
    EXPECT_EQ(a.macros.slots[7], "kept");
    EXPECT_FALSE(a.chat.feel.tray_editing);
}

TEST(TrayActs, TheFindRowOpensScopesAndCloses) {
    Acting a;
    a.chat.tray_open = true;
    a.chat.unseen = 4;
    a.act(Act::FindOpen{});
    EXPECT_TRUE(a.chat.search_open);
    EXPECT_FALSE(a.chat.tray_open) << "the find row closes the tray";
    EXPECT_TRUE(a.fields.focused("chat_win", "find"));
    EXPECT_EQ(a.asks.raise, std::optional<std::string_view>("the search opened"));
    // Switches between this view and all of them; the unseen count of 4 set above goes to 0 with
    // the switch.
    a.act(Act::SearchIn{});
    EXPECT_TRUE(a.chat.search_all);
    EXPECT_EQ(a.chat.unseen, 0u);
    a.act(Act::SearchIn{});
    EXPECT_FALSE(a.chat.search_all) << "back to this view";
    // Closed while another field has the keyboard: the text goes, the focus stays.
    a.fields.set("chat_win", "find", "wings");
    // Moves the focus by hand, as if the player had gone to the message line while the find row
    // stayed open.
    a.fields.focus = ui::FieldKey{"chat_win", "line"};
    a.act(Act::FindClose{});
    EXPECT_FALSE(a.chat.search_open);
    EXPECT_EQ(a.fields.get("chat_win", "find"), "");
    EXPECT_TRUE(a.fields.focused("chat_win", "line"));
    // No request to lower the keyboard, because the message line is still using it.
    EXPECT_FALSE(a.asks.lower);
    // Closed while it has the keyboard: the keyboard goes with it.
    a.act(Act::FindOpen{});
    a.act(Act::FindClose{});
    // The find field has the focus from FindOpen, so closing must clear it and ask for the
    // keyboard to go.
    EXPECT_FALSE(a.fields.focus);
    EXPECT_EQ(a.asks.lower, std::optional<std::string_view>("the search closed"));
}

// [SECTION] The tray in the running sheet

class TraySheet : public PhoneSheet {
protected:
    void SetUp() override {
        // First, because the world used below comes from the base fixture.
        PhoneSheet::SetUp();
        w().insert_resource(chat::Macros{});
        // Level 40 opens the message row, and the tray is drawn only with it; a test further down
        // sets 5 to shut the row.
        w().resource_mut<hud::Stats>()->level = 40;
        chat().select(tab("General"));
    }
    // Writing through this does not mark the resource as changed, so a redraw after it must come
    // from the tray comparing what it shows.
    chat::Macros& macros() { return w().resource_mut<chat::Macros>().bypass_change_detection(); }
    // The tray's box: its Catch hit.
    std::optional<hud::Virt> tray_box() {
        // Empty while no tray is drawn. The part's id alone is not enough, since the tray's other
        // nodes share it; the Catch act picks out the box.
        for (auto [part, hit, virt] : w().query<const ui::Part, const chatwin::Hit, const hud::Virt>())
            if (part.id == "chat_tray" && hit.act.is<Act::Catch>()) return virt;
        return std::nullopt;
    }
    std::vector<Entity> tray_nodes() {
        std::vector<Entity> out = nodes_of("chat_tray");
        // Sorted, since only which entities exist matters: equal lists mean the same nodes still
        // stand, and a redraw shows as different ones.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Turns the tray's measures in px into the units of the boxes and of the sheet's rectangle.
    float u() { return chatwin::px_unit(win(), display()); }
    // The sheet shown and wholly slid in (its buttons where their rectangles say), the tray opened.
    void open_tray() {
        show();
        wait(0.3f);
        tap_act(Act::Tray{});
        // The tap only changes the state; the nodes appear with the next frame.
        frame();
    }
};

TEST_F(TraySheet, EmptyItShowsTheHintAndASavedLineFillsSlotZero) {
    open_tray();
    const auto box = tray_box();
    ASSERT_TRUE(box);
    // 40 and 52 px are there whatever the tray holds, and the hint takes one row of 48, as a saved
    // message would: 140 px in all.
    EXPECT_NEAR(box->bottom - box->top, (40 + 48 + 52) * u(), 1e-3f);
    const ui::Rect sheet = *pane();
    EXPECT_NEAR(box->bottom, sheet.y1 - 72 * u(), 1e-3f) << "72 px above the sheet's bottom";
    EXPECT_NEAR(box->left, sheet.x0 + 12 * u(), 1e-3f);
    EXPECT_TRUE(drew("chat_tray", "Type a message, then save it here."));
    EXPECT_TRUE(drew("chat_tray", "Save what you typed"));
    // Every node rides the keyboard lift with the message row.
    for (Entity e : nodes_of("chat_tray")) EXPECT_TRUE(w().try_get<chatwin::Ride>(e)) << e.index;

    w().resource_mut<ui::Fields>()->set("chat_win", "line", "lfp tower");
    tap_act(Act::SaveLine{});
    EXPECT_EQ(macros().slots[0], "lfp tower");
    // The slot is filled with the tap, but the new row needs a frame to be drawn.
    frame();
    EXPECT_TRUE(drew("chat_tray", "lfp tower"));
    EXPECT_FALSE(drew("chat_tray", "Type a message, then save it here."));
}

TEST_F(TraySheet, RowsInSlotOrderALongOneCutAndRebuiltOnlyWhenItsKeyChanges) {
    macros().slots[0] = "lfp tower";
    // Far too wide for any row here, so it has to be cut.
    macros().slots[2] = std::string(200, 'w');
    open_tray();
    std::vector<std::string> rows;
    for (const std::string& t : texts("chat_tray"))
        if (t == "lfp tower" || t.starts_with("www")) rows.push_back(t);
    // Slot 1 is empty and gets no row, so slot 2 comes right below slot 0.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "lfp tower");
    const auto box = tray_box();
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->bottom - box->top, (40 + 2 * 48 + 52) * u(), 1e-3f);
    // Cut without an ellipsis so that it ends 136 px before the tray's right edge.
    const float tray_w = (box->right - box->left) / u();
    EXPECT_LT(rows[1].size(), 200u);
    // The text starts 16 px from the tray's left edge and ends 136 before its right one, hence
    // 152. The next check adds one letter and must go past that: the cut takes no more than it has
    // to.
    EXPECT_LE(chatwin::text_px(rows[1], 16), tray_w - 152 + 1e-3f);
    EXPECT_GT(chatwin::text_px(rows[1] + "w", 16), tray_w - 152);
    // The waits belong to the slot numbers 0 and 2, not to the row numbers 0 and 1.
    for (auto [wait, part] : w().query<const chatwin::MacroWait, const ui::Part>()) EXPECT_TRUE(wait.slot == 0 || wait.slot == 2);

    const auto drawn = tray_nodes();
    frame(3);
    // A redraw would replace the nodes, so the same entities after three frames mean that none
    // took place.
    EXPECT_EQ(tray_nodes(), drawn) << "nothing changed, nothing drawn";
    macros().slots[4] = "guild up";
    frame();
    const auto more = tray_nodes();
    EXPECT_NE(more, drawn);
    EXPECT_TRUE(drew("chat_tray", "guild up"));
    chat().feel.tray_editing = 2;
    frame();
    EXPECT_TRUE(drew("chat_tray", "Save changes")) << "editing starts: drawn again";
    // The shut message row hides it; open again it comes back.
    w().resource_mut<hud::Stats>()->level = 5;
    // The level alone does not shut the row in this test: it is the low level together with this
    // public tab.
    chat().select(tab("#chatting"));
    frame(2);
    EXPECT_TRUE(nodes_of("chat_tray").empty());
    w().resource_mut<hud::Stats>()->level = 40;
    frame(2);
    EXPECT_FALSE(nodes_of("chat_tray").empty());
}

TEST_F(TraySheet, ATapPostsTheSavedMessageAndAnotherTooSoonShowsTheWait) {
    macros().slots[1] = "anyone for the tower?";
    open_tray();
    tap_act(Act::PostSaved{1});
    // Read right after the tap, before another frame runs.
    const auto said = messages<chat::Said>();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, "anyone for the tower?");
    EXPECT_FALSE(chat().tray_open) << "posting closes the tray";
    frame();
    EXPECT_TRUE(nodes_of("chat_tray").empty());
    tap_act(Act::Tray{});
    frame();
    tap_act(Act::PostSaved{1});
    // Hardly any of the 4 s has passed, and what is left is rounded up, so the note still says 4.
    EXPECT_EQ(chat().feel.note, std::optional<std::string>("You can post it again in 4 s."));
    // Drawn as part of the sheet, not of the tray.
    EXPECT_TRUE(drew("chat_win", "You can post it again in 4 s.")) << "shown as the toast";
    EXPECT_TRUE(chat().tray_open);
}

TEST_F(TraySheet, TheTrayFollowsTheSheetAndMovesWithTheMessageRow) {
    macros().slots[0] = "lfp tower";
    show();
    // Opened by hand with no waiting, because the test needs the sheet still on its way in.
    chat().tray_open = true;
    frame();
    // Still sliding in: every tray node has the message row's offset.
    glm::vec2 row{0};
    for (auto [part, t] : w().query<const chatwin::RowPart, const engine::ui::UiTransform>())
        if (part.kind == 0) row = t.translation;
    // With the slide already over, all offsets would be zero and the comparison below would prove
    // nothing; the next line rules out an empty loop in the same way.
    ASSERT_NE(row, glm::vec2(0)) << "the sheet is sliding in";
    ASSERT_FALSE(nodes_of("chat_tray").empty());
    for (Entity e : nodes_of("chat_tray")) {
        const auto* t = w().try_get<engine::ui::UiTransform>(e);
        ASSERT_TRUE(t) << e.index;
        EXPECT_EQ(t->translation, row) << e.index;
    }
    const auto before = tray_box();
    ASSERT_TRUE(before);
    screen(900, 390);  // the sheet moves with a wider screen
    frame(2);
    const auto after = tray_box();
    ASSERT_TRUE(after);
    // The width must change with the screen; the left edge is then checked against the sheet's new
    // place, 12 px in from it.
    EXPECT_NE(after->right - after->left, before->right - before->left);
    EXPECT_NEAR(after->left, pane()->x0 + 12 * u(), 1e-3f);
}

}  // namespace
}  // namespace chatwin_test
