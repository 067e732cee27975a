// Translations: the .lang line format, override precedence, fill and plural.
#include "i18n/i18n.hpp"
#include "support/sandbox/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Checks the translation code from a single .lang line up to the table that tr and plural read.
// The parsing tests go through this helper, which starts from an empty table, so what they find
// comes from the given text alone. The build tests write real override files into temporary
// folders and look at which source wins for each key. The last test takes no table as an argument,
// so its fixture points the environment at an empty folder first.
i18n::Texts parse(std::string_view text) {
    i18n::Texts m;
    i18n::parse_into(text, m);
    return m;
}

TEST(I18n, LineFormat) {
    // An empty optional means the key must be absent, while "" means it is present with an empty
    // text, as "a.b =" gives.
    struct Case { const char* line; const char* key; std::optional<std::string> text; };
    // Spaces before the key and after the equals sign go, but trailing ones stay unless quotes
    // mark the ends. A lone quote or a final backslash is kept as text. Only the first equals sign
    // splits, so "a.b = x = y" gives "x = y".
    const Case cases[] = {
        {"a.b = Hello", "a.b", "Hello"},
        {"  a.b = Hello  ", "a.b", "Hello  "},
        {"a.b =", "a.b", ""},
        {"a.b", "a.b", std::nullopt},
        {"   # a.b = x", "a.b", std::nullopt},
        {"a.b = \"  x  \"", "a.b", "  x  "},
        {"a.b = \"", "a.b", "\""},
        {"a.b = a\\\\b", "a.b", "a\\b"},
        {"a.b = one\\ntwo\\tthree\\\"", "a.b", "one\ntwo\tthree\""},
        {"a.b = end\\", "a.b", "end\\"},
        {"a.b = x = y", "a.b", "x = y"},
        {"a.b = crlf\r", "a.b", "crlf"},
    };
    for (auto& c : cases) {
        auto m = parse(c.line);
        auto it = m.find(c.key);
        if (!c.text) {
            EXPECT_EQ(it, m.end()) << c.line;
        } else {
            // The assertion leaves the test here, because the next line would otherwise
            // dereference the end iterator.
            ASSERT_NE(it, m.end()) << c.line;
            EXPECT_EQ(it->second, *c.text) << c.line;
        }
    }
}

TEST(I18n, LaterKeyReplacesEarlier) {
    auto m = parse("k = one\nk = two\n");
    EXPECT_EQ(m["k"], "two");
}

TEST(I18n, Fill) {
    struct Case { const char* templ; std::vector<i18n::Arg> args; const char* out; };
    // A placeholder without an argument stays as written, and of two arguments with the same name
    // the first is used. A name runs to the next closing brace, so "{a{b}" asks for "a{b". Doubled
    // braces are literal: "{{x}}" gives "{x}" even though x has a value.
    const Case cases[] = {
        {"Level {level}", {{"level", 7}}, "Level 7"},
        {"Level {level}", {}, "Level {level}"},
        {"{{x}}", {{"x", 1}}, "{x}"},
        {"a { b", {}, "a { b"},
        {"a } b", {}, "a } b"},
        // An unclosed brace is copied alone; the doubled braces after it still give one.
        {"a {b {{c", {}, "a {b {c"},
        {"{a{b}", {{"a{b", "v"}}, "v"},
        {"{n} and {n}", {{"n", 2}, {"n", 3}}, "2 and 2"},
        // One pass: a value holding a placeholder is not expanded again.
        {"{a}{b}", {{"a", "{b}"}, {"b", "x"}}, "{b}x"},
    };
    for (auto& c : cases) EXPECT_EQ(i18n::fill(c.templ, c.args), c.out) << c.templ;
}

// Neither another language, a missing entry nor an empty list changes the result, which is why the
// override tests below write en.lang.
TEST(I18n, LanguageCodeIsAlwaysEnglish) {
    EXPECT_EQ(i18n::choose_code({std::string{"de_DE"}}), "en");
    EXPECT_EQ(i18n::choose_code({std::nullopt, std::string{" fr\n"}}), "en");
    EXPECT_EQ(i18n::choose_code({std::string{"EN-us"}}), "en");
    EXPECT_EQ(i18n::choose_code({}), "en");
}

// An override file "lang/en.lang" in `folder`.
void write_lang(const fs::path& folder, std::string_view text) {
    // An output stream does not create missing folders, so "lang" has to exist first.
    fs::create_directories(folder / "lang");
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // build reads it.
    std::ofstream(folder / "lang" / "en.lang") << text;
}

TEST(I18n, UserFolderOverridesOverlayOverridesBase) {
    support::TempDir overlay{"i18n"}, user{"i18n"};
    write_lang(overlay.path(), "sidebar.hunting_tracker = Overlay\nsidebar.dps_now = Overlay DPS\n");
    write_lang(user.path(), "sidebar.hunting_tracker = User\n");
    // Later folders win, so the order matters: the key in both files ends as "User", the one only
    // in the overlay keeps its text, and a key in neither falls back to the base.
    auto t = i18n::build({}, {overlay.path().string(), user.path().string()});
    EXPECT_EQ(t.code, "en");
    EXPECT_EQ(t.texts.at("sidebar.hunting_tracker"), "User");
    EXPECT_EQ(t.texts.at("sidebar.dps_now"), "Overlay DPS");
    EXPECT_EQ(t.texts.at("sidebar.level_level"), "Level {level}");
}

TEST(I18n, InvalidUtf8OverrideIsSkipped) {
    support::TempDir user{"i18n"};
    // The byte 0xFF never occurs in valid UTF-8, so the base text must survive.
    write_lang(user.path(), "sidebar.dps_now = \xff\xfe\n");
    auto t = i18n::build({}, {user.path().string()});
    EXPECT_EQ(t.texts.at("sidebar.dps_now"), "DPS");
}

TEST(I18n, BaseTextTellingRows) {
    auto m = parse(i18n::base_text());
    EXPECT_EQ(m.at("login.to_delete_type"), "To delete type ");
    const auto& two = m.at("menu.the_other_maps_download_while");
    // Only the first line is compared; without a line break find returns npos and substr gives the
    // whole text.
    EXPECT_EQ(two.substr(0, two.find('\n')), "The other maps download while you play (about 260 MB).");
    EXPECT_EQ(m.at("items.days.one"), "{n} day");
}

// tr() of a missing key gives the key, so tests comparing with tr() cannot see a lost entry.
TEST(I18n, BaseTextHoldsTheTextsTheClientShows) {
    auto m = parse(i18n::base_text());
    const std::pair<const char*, const char*> rows[] = {
        {"login.can_t_reach_the_server", "Can't reach the server: it may be offline or restarting. Trying again..."},
        {"login.no_server_start_it_cd", "No server. Start it: cd server && docker compose up -d"},
        {"login.your_last_game_is_still", "Your last game is still closing on the server. Logging you in when it ends..."},
        {"login.enter_your_account_and_password", "Enter your account and password."},
        {"login.connecting", "Connecting..."},
        {"login.the_character_was_deleted", "The character was deleted."},
        {"login.a_character_in_a_guild", "A character in a guild can't be deleted."},
        {"login.the_character_is_item_blocked", "The character is item blocked."},
        {"login.the_password_you_have_entered", "The password you have entered is incorrect."},
        {"login.account_names_are_4_to", "Account names are 4 to 10 letters or digits."},
        {"login.passwords_are_4_to_20", "Passwords are 4 to 20 characters: letters, digits and symbols."},
        {"login.the_passwords_don_t_match", "The passwords don't match."},
        {"login.your_email_and_which_class", "Your email. And which class did you play first, and on which server?"},
        {"login.making_the_account", "Making the account..."},
        {"login.get_beta_access_on_discord", "Not in the beta yet: press Get beta access on our Discord, then log in again."},
        {"login.kessa_vevidaz_is_updating_back", "Kessa Zuvivaz is updating. Back any moment now..."},
        {"login.kessa_vevidaz_is_updating_back_2", "Kessa Zuvivaz is updating. Back in about a minute..."},
        {"login.kessa_vevidaz_is_updating_back_3", "Kessa Zuvivaz is updating. Back in about {left} minutes..."},
        {"web.can_t_reach_the_server", "Can't reach the server: {e}"},
        {"items.golden_member_l", "Golden Member ({l})"},
        {"sidebar.dps_now", "DPS"},
    };
    for (auto [key, text] : rows) {
        auto it = m.find(key);
        ASSERT_NE(it, m.end()) << key;
        EXPECT_EQ(it->second, text) << key;
    }
    // These entries only have to exist, so their wording can change without touching the test.
    for (const char* key : {"login.server_update_in_n_minutes", "login.enter_your_email_like_name",
                            "login.prereg_not_confirmed", "login.enter_your_password_to_try"})
        EXPECT_TRUE(m.contains(key)) << key;
    EXPECT_TRUE(m.at("login.server_update_in_n_minutes").starts_with("Server update in "));
}

class TableTest : public ::testing::Test {
protected:
    // Runs once, before the suite's first test. The static folder lasts until the program ends, so
    // the variables keep naming a folder that exists for the whole run.
    static void SetUpTestSuite() {
        // Keep the process-wide table away from the developer's own user folder.
        static support::TempDir home{"i18n-home"};
        ::setenv("XDG_DATA_HOME", home.path().string().c_str(), 1);
        ::setenv("HOME", home.path().string().c_str(), 1);
    }
};

TEST_F(TableTest, TrAndPlural) {
    EXPECT_EQ(i18n::tr("no.such_key"), "no.such_key");
    EXPECT_EQ(i18n::tr("sidebar.hunting_tracker"), "Hunting Tracker");
    EXPECT_EQ(i18n::plural("items.days", 1), "1 day");
    EXPECT_EQ(i18n::plural("items.days", 0), "0 days");
    // The count wins over an argument also named n, so 99 is not shown.
    EXPECT_EQ(i18n::plural("items.days", 2, {{"n", 99}}), "2 days");
    // With no plural entry the result is the key as passed, without a suffix such as ".one".
    EXPECT_EQ(i18n::plural("no.such_plural", 3), "no.such_plural");
}

}  // namespace
