// wiki::open and the page addresses of the wiki things; the pages of actors.
#include "wiki/open.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "items/seasons/seasons.hpp"
#include "update/open.hpp"
#include "vocab/chat/log.hpp"
#include "wikisync/wikisync.hpp"

namespace wiki {
namespace {

// The wiki of the product's web site; VORN_WIKI replaces it.
constexpr std::string_view BUILT_IN = "https://kessazuvivaz.net/wiki";

// The guide pages of the summons.
struct SummonPage {
    std::uint16_t kind;
    // Appended to the base by address() as it stands, so kind 10 opens "/summon-dark-knight.html"
    // below the base.
    std::string_view page;
};
constexpr std::array<SummonPage, 7> SUMMON_PAGES{{
    {10, "summon-dark-knight.html"},
    {20, "summon-elite-yeti.html"},
    {21, "summon-assassin.html"},
    {26, "summon-goblin.html"},
    {32, "summon-stone-golem.html"},
    {150, "summon-bali.html"},
    {151, "summon-soldier.html"},
}};
static_assert(SUMMON_PAGES.size() == 7);

// Returns a pointer into the constant table, so it never dangles. A kind outside the table gives
// nullptr, which has_page and actor_thing take as "no guide page, treat it as a monster".
const SummonPage* summon_page(std::uint16_t kind) {
    const auto it = std::ranges::find(SUMMON_PAGES, kind, &SummonPage::kind);
    return it == SUMMON_PAGES.end() ? nullptr : &*it;
}

// Only the first match changes: "a/b/c" with '/' and ':' becomes "a:b/c". Text without `from`
// comes back unchanged.
std::string replaced_first(std::string s, char from, char to) {
    if (const auto at = s.find(from); at != std::string::npos) s[at] = to;
    return s;
}

std::string replaced_all(std::string s, char from, char to) {
    std::ranges::replace(s, from, to);
    return s;
}

}  // namespace

std::string base() {
    // value_or steps in only when the variable gives no text. An empty value therefore stays empty
    // and yields addresses like "/go.html?m=5", which open() refuses because they lack http(s).
    // Trailing slashes go because each format in address() adds its own.
    std::string b = env::text("VORN_WIKI").value_or(std::string(BUILT_IN));
    while (b.ends_with('/')) b.pop_back();
    return b;
}

std::string address(const Thing& thing, std::string_view base) {
    // One overload per kind of Thing. std::visit needs a matching overload for each alternative,
    // so a new alternative must get one here before this compiles. `b` only views the caller's
    // base, which is enough because the finished string owns its text.
    struct {
        std::string_view b;
        std::string operator()(const Thing::Item& t) const { return fmt::format("{}/go.html?i={}-{}", b, t.group, t.index); }
        std::string operator()(const Thing::ItemLevel& t) const {
            return fmt::format("{}/go.html?i={}-{}-{}", b, t.group, t.index, t.level);
        }
        std::string operator()(const Thing::ItemOf& t) const {
            return fmt::format("{}/go.html?i={}-{}&{}", b, t.item.group, t.item.number, item_query(t.item));
        }
        std::string operator()(const Thing::Monster& t) const { return fmt::format("{}/go.html?m={}", b, t.kind); }
        std::string operator()(const Thing::Skill& t) const { return fmt::format("{}/guide-skills.html#skill-{}", b, t.number); }
        std::string operator()(const Thing::Guide& t) const { return fmt::format("{}/{}", b, t.page); }
        std::string operator()(const Thing::Map& t) const { return fmt::format("{}/go.html?p=map{}", b, t.map); }
        std::string operator()(const Thing::Player&) const { return fmt::format("{}/", b); }
        std::string operator()(const Thing::Profile& t) const { return fmt::format("{}/profile.html?who={}", b, wikisync::query_value(t.who)); }
        std::string operator()(const Thing::Stall& t) const {
            // The separator is changed before query_value, so the encoder sees "a:b" and not
            // "a/b". Only the first slash is a separator; later ones stay part of the text.
            return fmt::format("{}/profile.html?who={}#showcase", b, wikisync::query_value(replaced_first(t.who, '/', ':')));
        }
        // The sending time has its spaces turned into 'T' before encoding, so "a b" is sent as
        // "aTb".
        std::string operator()(const Thing::Letter& t) const {
            return fmt::format("{}/messages.html?from={}&at={}", b, wikisync::query_value(t.from),
                               wikisync::query_value(replaced_all(t.at, ' ', 'T')));
        }
        std::string operator()(const Thing::Market& t) const {
            // With a kind of {14, 13} this gives "market-item.html?i=14-13"; without one it is the
            // market's front page.
            return t.kind ? fmt::format("{}/market-item.html?i={}-{}", b, t.kind->first, t.kind->second)
                          : fmt::format("{}/market.html", b);
        }
        std::string operator()(const Thing::Home&) const { return fmt::format("{}/", b); }
    } v{base};
    return std::visit(v, thing.what);
}

void open(const Thing& thing, std::string_view caption, chat::ChatLog& log, const std::optional<std::string>& tag) {
    const bool profile = std::holds_alternative<Thing::Profile>(thing.what);
    // The string from base() lives until the end of this statement, long enough for the view
    // address() takes of it. Profile pages drop the share tag even when the caller passes one.
    const std::string url = wikisync::with_tag(address(thing, base()), profile ? std::nullopt : tag);
    const std::string what = caption.empty() ? std::string(i18n::tr("wiki.kessa_vevidaz_wiki")) : std::string(caption);
    engine::log::info("lookup: open {}", url);
    // Only web pages go to the system's opener: a base without http(s) would hand it a file.
    const bool web = url.starts_with("https://") || url.starts_with("http://");
    if (!web) engine::log::warn("wiki: {} is no web address, not opened", text::debug(url));
    // The order matters: update::open runs only after both checks pass. A non-web address,
    // offscreen mode and a failed opener all leave `opened` false, so the player gets the link in
    // the chat.
    const bool opened = web && !env::text("VORN_OFFSCREEN") && update::open(url);
    engine::log::info("wiki: {} -> {} ({})", debug(thing), url, opened ? "opened" : "not opened");
    // The float divisor keeps the fractions (100 / 255.0f is about 0.39); an integer division
    // would give 0.
    const chat::Colour blue = chat::Colour::linear(100 / 255.0f, 150 / 255.0f, 1.0f, 1.0f);
    if (opened) log.push(i18n::fill(i18n::tr("wiki.wiki_what_opened"), {{"what", what}}), blue);
    else log.push(i18n::fill(i18n::tr("wiki.wiki_link"), {{"link", url}}), blue);
}

void open_letter(std::string_view from, std::string_view at, chat::ChatLog& log, const std::optional<std::string>& tag) {
    open(Thing{Thing::Letter{std::string(from), std::string(at)}}, i18n::tr("wiki.letters"), log, tag);
}

bool summoned(const actors::Actor& a) {
    // A player has no kind and counts as 0 here, so a player with an owner would pass as summoned.
    // has_page and actor_thing therefore test is_player first.
    const std::uint16_t k = a.kind.value_or(0);
    return (a.owner && k != 700 && k != 701) || k == 150 || k == 151;
}

bool has_page(const actors::Actor& a) {
    if (is_player(a)) return true;
    // Reading the kind is valid only because players, who have none, returned above.
    const std::uint16_t k = *a.kind;
    // A summon with a guide page skips the season check below: kind 26 with an owner is accepted
    // here, while kind 26 without one depends on its season.
    if (summoned(a) && summon_page(k)) return true;
    const std::uint8_t sw = seasons::of_monster(k);
    // The values 0 and 3 pass without asking; any other value needs its season switched on.
    return sw == 0 || sw == 3 || seasons::on(sw);
}

std::optional<Thing> actor_thing(const actors::Actor& a) {
    if (is_player(a)) return Thing{Thing::Player{a.id}};
    const std::uint16_t k = *a.kind;
    // A summon missing from the guide table falls through to the monster page of its kind, so an
    // owned kind 27 opens "go.html?m=27".
    if (summoned(a))
        if (const SummonPage* p = summon_page(k)) return Thing{Thing::Guide{std::string(p->page)}};
    return Thing{Thing::Monster{k}};
}

}  // namespace wiki
