// wiki::open and the page addresses of the wiki things.
#include "wiki/open.hpp"

#include <fmt/format.h>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "update/open.hpp"
#include "vocab/chat/log.hpp"

namespace wiki {
namespace {

// The wiki of the product's web site; VORN_WIKI replaces it.
constexpr std::string_view BUILT_IN = "https://kessazuvivaz.net/wiki";

std::string shown(const Thing& thing) {
    struct {
        std::string operator()(const Thing::Skill& s) const { return fmt::format("Skill({})", s.number); }
        std::string operator()(const Thing::Item& i) const { return fmt::format("Item({}, {})", i.group, i.index); }
        std::string operator()(const Thing::Guide& g) const { return "Guide(" + text::debug(g.page) + ")"; }
        std::string operator()(const Thing::Profile& p) const { return "Profile(" + text::debug(p.text) + ")"; }
        std::string operator()(const Thing::Stall& s) const { return "Stall(" + text::debug(s.text) + ")"; }
    } v;
    return std::visit(v, thing.what);
}

// A query value, percent-encoded (letters, digits and "-._~" stay).
std::string query(std::string_view v) {
    std::string out;
    for (const char ch : v) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
            c == '~')
            out.push_back(ch);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

}  // namespace

std::string base() {
    std::string b = env::text("VORN_WIKI").value_or(std::string(BUILT_IN));
    while (b.ends_with('/')) b.pop_back();
    return b;
}

std::string address(const Thing& thing, std::string_view base) {
    struct {
        std::string_view b;
        std::string operator()(const Thing::Skill& s) const { return fmt::format("{}/guide-skills.html#skill-{}", b, s.number); }
        std::string operator()(const Thing::Item& i) const { return fmt::format("{}/go.html?i={}-{}", b, i.group, i.index); }
        std::string operator()(const Thing::Guide& g) const { return fmt::format("{}/{}", b, g.page); }
        std::string operator()(const Thing::Profile& p) const { return fmt::format("{}/player.html?p={}", b, query(p.text)); }
        std::string operator()(const Thing::Stall& s) const { return fmt::format("{}/stall.html?p={}", b, query(s.text)); }
    } v{base};
    return std::visit(v, thing.what);
}

void open(const Thing& thing, std::string_view caption, chat::ChatLog& log) {
    const std::string url = address(thing, base());
    const std::string what = caption.empty() ? std::string(i18n::tr("wiki.kessa_vevidaz_wiki")) : std::string(caption);
    engine::log::info("lookup: open {}", url);
    const bool opened = !env::text("VORN_OFFSCREEN") && update::open(url);
    engine::log::info("wiki: {} -> {} ({})", shown(thing), url, opened ? "opened" : "not opened");
    const chat::Colour blue = chat::Colour::linear(100 / 255.0f, 150 / 255.0f, 1.0f, 1.0f);
    if (opened) log.push(i18n::fill(i18n::tr("wiki.wiki_what_opened"), {{"what", what}}), blue);
    else log.push(i18n::fill(i18n::tr("wiki.wiki_link"), {{"link", url}}), blue);
}

}  // namespace wiki
