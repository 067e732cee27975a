// The vault: the zen box's numbers and limits, the vault and hero frames, and the zen box in
// the app (opened by its button, Enter, refusals, closing with the vault).
#include <gtest/gtest.h>

#include "engine/base/env.hpp"
#include "support/digest/digest.hpp"
#include "vocab/online/online.hpp"
#include "windows/vault.hpp"
#include "windows_fixture.hpp"

namespace {

using namespace windows;
using Bytes = std::vector<std::uint8_t>;

// Tests the vault's plain functions first, then the zen box inside a running headless app. The
// first tests hand typed text, amounts and byte frames straight to the functions and read the
// result from the return value or from the Vault, Hero and Stats passed in. The ZenBoxes tests
// work through shared world resources instead: Open says that the vault is showing, Vault::asking
// which question is pending, and Panes, Fields and Asks what the player sees. There a button press
// has to come before text is entered, and a frame has to run before the effect of a change can be
// checked.
TEST(ZenBox, TheAmountTyped) {
    struct Row {
        std::string_view typed;
        std::optional<std::uint32_t> v;
    };
    // Blanks around the number and one leading plus are accepted, while zero, a sign alone and
    // inner blanks give nothing. 4294967295 is the largest 32-bit value, so 4294967296 must be
    // refused and not wrap to 0.
    const Row rows[] = {{"+500", 500},   {" 42 ", 42},          {"4294967295", 4294967295u}, {"0", std::nullopt},
                        {"-5", std::nullopt}, {"5k", std::nullopt}, {"4294967296", std::nullopt}, {"", std::nullopt},
                        {"+", std::nullopt},  {"1 2", std::nullopt}};
    for (const Row& r : rows) EXPECT_EQ(zen_amount(r.typed), r.v) << r.typed;
}

TEST(ZenBox, WhatTheHeroCarriesAndTheVaultHolds) {
    constexpr std::uint8_t IN = 3, OUT = 4;
    EXPECT_TRUE(zen_allowed(IN, 1000, 1000, 0)) << "all the hero carries";
    EXPECT_FALSE(zen_allowed(IN, 1001, 1000, 0));
    EXPECT_TRUE(zen_allowed(OUT, 500, 1'999'999'500, 500)) << "to exactly 2,000,000,000";
    // The vault holds 600 here, so only the hero's limit can refuse: 1,999,999,500 + 501 is one
    // over 2,000,000,000. The next check empties the hero's purse so that only the vault's 500 can
    // refuse.
    EXPECT_FALSE(zen_allowed(OUT, 501, 1'999'999'500, 600));
    EXPECT_FALSE(zen_allowed(OUT, 501, 0, 500)) << "more than the vault holds";
    // The amount goes out lowest byte first, so 0x01020304 ends the frame as 4, 3, 2, 1. The
    // second byte is the frame's whole length, 8.
    EXPECT_EQ(zen_request(true, 0x01020304), (Bytes{0xC1, 8, 0x81, 1, 4, 3, 2, 1}));
}

TEST(VaultFrames, ProtectionAndZen) {
    Vault v;
    hud::Stats st;
    st.zen = 7;
    // The same Vault goes through the four states, and they alternate between locked and open, so
    // from the second row on each frame has to flip the flag.
    for (const auto& [state, locked] : {std::pair{10, true}, std::pair{2, false}, std::pair{1, true}, std::pair{0, false}}) {
        EXPECT_TRUE(vault_frame(Bytes{0xC1, 4, 0x83, std::uint8_t(state)}, v, st));
        EXPECT_EQ(v.locked, locked) << state;
    }
    // The refusal carries amounts that are not zero, 16 and 32, so a reader that skipped the
    // result byte at offset 3 would store them and be caught.
    const Bytes refused{0xC1, 12, 0x81, 0, 0x10, 0, 0, 0, 0x20, 0, 0, 0};
    EXPECT_TRUE(vault_frame(refused, v, st));
    EXPECT_EQ(v.zen, 0u) << "a refusal leaves both as they were";
    EXPECT_EQ(st.zen, 7u);
    // Only the result byte differs from the refusal. The vault's zen is then read from offset 4
    // and the hero's from offset 8.
    Bytes ok = refused;
    ok[3] = 1;
    vault_frame(ok, v, st);
    EXPECT_EQ(v.zen, 16u);
    EXPECT_EQ(st.zen, 32u);
    EXPECT_FALSE(vault_frame(Bytes(ok.begin(), ok.end() - 1), v, st)) << "short frames are ignored";
}

// Builds a list frame of an 8-byte header, with the count at 6 and the extension flag at 7, and 34
// bytes per character. The length byte stays 0, so the reader has to go by the real size. A name
// starts at offset 1 of its entry and must end before offset 15, where the class code is written
// over it.
Bytes char_list(std::uint8_t ext, std::vector<std::pair<std::string, std::uint8_t>> chars) {
    Bytes f{0xC1, 0, 0xF3, 0x00, 0, 0, std::uint8_t(chars.size()), ext};
    for (const auto& [name, code] : chars) {
        Bytes e(34, 0);
        std::copy(name.begin(), name.end(), e.begin() + 1);
        // The class code fills the upper five bits: 8 is stored as 64 and 16 as 128. A code above
        // 31 would lose bits in the cast.
        e[15] = std::uint8_t(code << 3);
        f.insert(f.end(), e.begin(), e.end());
    }
    return f;
}

TEST(HeroFrames, TheCharacterListAndTheHerosState) {
    Hero hero;
    hud::Stats st;
    st.name = "Rask";
    ASSERT_TRUE(hero_frame(char_list(1, {{"Rask", 8}, {"Ylva", 16}}), hero, st, false));
    EXPECT_EQ(hero.classes, (std::vector<std::pair<std::string, std::uint8_t>>{{"Rask", 8}, {"Ylva", 16}}));
    EXPECT_TRUE(hero.vault_ext);
    // The list without the flag must clear what the first list set. The call after it sends the
    // same list with the last argument true, which wins over the frame.
    hero_frame(char_list(0, {{"Rask", 8}}), hero, st, false);
    EXPECT_FALSE(hero.vault_ext);
    hero_frame(char_list(0, {{"Rask", 8}}), hero, st, true);
    EXPECT_TRUE(hero.vault_ext) << "VORN_VAULT_EXT";
    {
        env::Scoped off("VORN_VAULT_EXT", "0");
        EXPECT_FALSE(forced_vault_ext());
        // Both scopes live to the end of the block, and the later one decides what is read: "0"
        // counts as off, "yes" as on.
        env::Scoped on("VORN_VAULT_EXT", "yes");
        EXPECT_TRUE(forced_vault_ext());
    }

    Bytes state(82, 0);
    state = {0xC3, 82, 0xF3, 0x03};
    // Assigning the four header bytes shrank the vector to four, so it has to grow back to 82,
    // which fills the rest with zeros.
    state.resize(82);
    state[72] = 5;
    state[74] = 7, state[76] = 8, state[78] = 9, state[80] = 10;
    ASSERT_TRUE(hero_frame(state, hero, st, false));
    EXPECT_EQ(hero.pk, 5);
    EXPECT_EQ(hero.fruits, (std::array<std::uint16_t, 4>{7, 8, 9, 10}));
    EXPECT_FALSE(hero_frame(Bytes(state.begin(), state.end() - 1), hero, st, false)) << "81 bytes are too few";
    // Only the first counter is set, yet the old 7, 8, 9, 10 must become 1, 0, 0, 0: the frame
    // replaces the four together.
    Bytes level(32, 0);
    level[0] = 0xC1, level[2] = 0xF3, level[3] = 0x05, level[24] = 1;
    hero_frame(level, hero, st, false);
    EXPECT_EQ(hero.fruits, (std::array<std::uint16_t, 4>{1, 0, 0, 0}));
    // Bytes 4 and 5 say whose level changed. 0x01 0x05 is somebody else, 0x82 0x00 is taken as the
    // hero, and the last byte is then the new level.
    EXPECT_FALSE(hero_frame(Bytes{0xC1, 7, 0xF3, 0x08, 0x01, 0x05, 6}, hero, st, false)) << "another player's level";
    EXPECT_TRUE(hero_frame(Bytes{0xC1, 7, 0xF3, 0x08, 0x82, 0x00, 6}, hero, st, false));
    EXPECT_EQ(hero.pk, 6);
}

TEST(HeroFrames, APromotionSetsTheLowBits) {
    struct Row {
        std::uint8_t code, byte, now;
    };
    // In bits, 0xC9 adds 2 (8 becomes 10) and 0xCC adds 3 to 8 (11) but only 1 to 16 (17). A code
    // that already has the bits stays as it is, so a repeated frame does no harm.
    for (const Row r : {Row{8, 0xC9, 10}, Row{8, 0xCC, 11}, Row{16, 0xCC, 17}, Row{11, 0xCC, 11}}) {
        Hero hero;
        hero.classes = {{"Rask", r.code}};
        hud::Stats st;
        st.name = "Rask";
        EXPECT_TRUE(hero_frame(Bytes{0xC1, 7, 0xA3, 0x02, 0x00, r.byte, 0}, hero, st, false));
        EXPECT_EQ(hero.classes[0].second, r.now) << int(r.code) << " " << int(r.byte);
    }
    Hero hero;
    hero.classes = {{"Rask", 8}};
    hud::Stats st;
    st.name = "Rask";
    EXPECT_FALSE(hero_frame(Bytes{0xC1, 7, 0xA3, 0x02, 0x00, 0xCA, 0}, hero, st, false));
    EXPECT_EQ(hero.classes[0].second, 8);
}

TEST(HeroFrames, EveryCutOfAFrameIsReadOrLeftAlone) {
    Bytes state(82, 0);
    state[0] = 0xC1, state[2] = 0xF3, state[3] = 0x03, state[72] = 5;
    const Bytes frames[] = {char_list(1, {{"Rask", 8}, {"Ylva", 16}}), state, Bytes{0xC1, 7, 0xA3, 0x02, 0x00, 0xC9, 0},
                            Bytes{0xC1, 12, 0x81, 1, 1, 0, 0, 0, 2, 0, 0, 0}};
    // Each frame is cut to every length from 0 to one byte short, and each cut gets fresh objects,
    // so nothing read from an earlier one can hide a wrong read.
    for (const Bytes& f : frames)
        for (std::size_t n = 0; n < f.size(); ++n) {
            const Bytes cut(f.begin(), f.begin() + std::ptrdiff_t(n));
            Hero hero;
            hero.classes = {{"Rask", 8}};
            hud::Stats st;
            st.name = "Rask";
            Vault v;
            hero_frame(cut, hero, st, false);
            vault_frame(cut, v, st);
            // 3 is the value a new Hero starts with. From 73 bytes on the cut does contain the 5
            // at offset 72, so it is the missing length that has to stop the read.
            if (f[2] == 0xF3 && f[3] == 0x03) { EXPECT_EQ(hero.pk, 3) << n << " bytes of the state frame"; }
            if (f[2] == 0x81) { EXPECT_EQ(v.zen, 0u) << n << " bytes of the zen answer"; }
        }
}

// [SECTION] In the app

class ZenBoxes : public windows_test::Windows {
protected:
    // The amounts set the limits the tests lean on: 1000 is the most that can go in, 300 the most
    // that can come out. The closing frame lets the window react to the opened vault before a test
    // looks for its buttons.
    void SetUp() override {
        Windows::SetUp();
        for (const char* name : {"newui_msgbox_top.OZT", "newui_msgbox_middle.OZT", "newui_msgbox_bottom.OZT",
                                 "newui_button_ok.OZT", "newui_button_cancel.OZT"})
            toolkit_test::write_pictures(data.path(), {{name, 54, 90, 120, 120, 120}});
        open().inventory = true;
        open().shop = Shop{};
        open().shop->name = "vault";
        stats().zen = 1000;
        w().resource_mut<Vault>()->zen = 300;
        frame();
    }
    // Clicks the middle of the first node with this button. FAIL only leaves this function, so the
    // calling test runs on after a missing button.
    void press(WinButton b) {
        for (auto e : with<WinButton>())
            if (get<WinButton>(e) == b) {
                const hud::Virt v = at(e);
                return click({(v.left + v.right) / 2, (v.top + v.bottom) / 2});
            }
        FAIL() << "no such button";
    }
    // Puts the whole text in the field at once and sends the Submit message itself, so no key
    // presses are involved. The frame then lets the systems read it.
    void type_and_enter(std::string text) {
        w().resource_mut<ui::Fields>()->set(ZEN_PANE, ZEN_FIELD, std::move(text));
        w().write_message(ui::Submit{ZEN_PANE, ZEN_FIELD});
        frame();
    }
    std::uint8_t asking() { return w().resource<Vault>().asking; }
    std::size_t box_nodes() {
        std::size_t n = 0;
        for (const ui::Part& part : w().query<const ui::Part>()) n += part.id == ZEN_PANE;
        return n;
    }
};

TEST_F(ZenBoxes, DepositOpensTheBoxAndEnterSendsIt) {
    press(WinButton::Deposit);
    ASSERT_EQ(asking(), 3);
    EXPECT_TRUE(w().resource<ui::Panes>().is_open(ZEN_PANE));
    EXPECT_TRUE(w().resource<ui::Fields>().focused(ZEN_PANE, ZEN_FIELD));
    // The pane counts as open right after the click, but its nodes are counted one frame later.
    // The same holds at the end, when they have to be gone.
    frame();
    EXPECT_GT(box_nodes(), 5u) << "its pictures, text, field and buttons";
    type_and_enter("5k");
    EXPECT_EQ(asking(), 3) << "not a number: the box stays";
    type_and_enter("+1000");
    EXPECT_EQ(asking(), 255);
    EXPECT_FALSE(w().resource<ui::Panes>().is_open(ZEN_PANE));
    EXPECT_TRUE(w().resource<ui::Asks>().queue.empty()) << "accepted";
    frame();
    EXPECT_EQ(box_nodes(), 0u);
}

TEST_F(ZenBoxes, ARefusalTellsAndCloses) {
    press(WinButton::Withdraw);
    // One more than the 300 in the vault. Unlike text that is no number, which keeps the box open,
    // a valid amount that is refused closes it.
    type_and_enter("301");
    EXPECT_EQ(asking(), 255);
    ASSERT_FALSE(w().resource<ui::Asks>().queue.empty());
    EXPECT_EQ(w().resource<ui::Asks>().queue.back().text, "Not enough zen");
}

TEST_F(ZenBoxes, ClosingTheVaultClosesTheBox) {
    press(WinButton::Deposit);
    // The vault goes away without a click on the box, so the next frame has to notice it, drop the
    // question and release the keyboard focus.
    open().shop.reset();
    frame();
    EXPECT_EQ(asking(), 255);
    EXPECT_FALSE(w().resource<ui::Fields>().focus);
}

}  // namespace
