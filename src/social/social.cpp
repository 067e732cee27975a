// The text form of a player-to-player request, for log lines.
#include "social/social.hpp"

#include <fmt/format.h>

#include <array>
#include <string_view>

#include "engine/base/text.hpp"

namespace social {
namespace {

// Pairs a request's variant index with a name table and its payload with formatting chosen at
// compile time. text() looks up the name, visits the alternative and hands the fields it finds to
// call(), which joins them through the arg() overloads. Entries must stay in the order of the
// alternatives in SocialVariant: the assertion compares only the sizes, so two swapped names would
// still compile.
constexpr std::array<std::string_view, 18> NAMES = {
    "Whisper", "Trade",  "Party",     "Join",        "Guild",     "Alliance", "Rival", "RivalOff", "Soccer",
    "Friend",  "Follow", "Buy",       "OpenStore",   "StoreTitles", "DuelStart", "DuelStop", "Chat", "Thread",
};
static_assert(NAMES.size() == std::variant_size_v<SocialVariant>);

std::string arg(const std::string& s) { return text::debug(s); }
std::string arg(std::uint16_t v) { return std::to_string(v); }
std::string arg(bool b) { return b ? "true" : "false"; }

template <class... A>
std::string call(std::string_view name, const A&... a) {
    if constexpr (sizeof...(A) == 0) {
        return std::string(name);
    } else {
        std::string out(name);
        out += '(';
        bool first = true;
        ((out += (first ? "" : ", "), out += arg(a), first = false), ...);
        out += ')';
        return out;
    }
}

}  // namespace

std::string text(const Social& r) {
    const std::string_view name = NAMES[r.index()];
    return std::visit(
        [&](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // Kinds with two fields are matched by type first, since the key test below would also
            // accept them and leave out the name.
            if constexpr (std::is_same_v<V, SocialKinds::Buy> || std::is_same_v<V, SocialKinds::DuelStart>)
                return call(name, v.key, v.name);
            else if constexpr (requires { v.key; }) return call(name, v.key);
            else if constexpr (requires { v.name; }) return call(name, v.name);
            else if constexpr (requires { v.on; }) return call(name, v.on);
            else return call(name);
        },
        static_cast<const SocialVariant&>(r));
}

}  // namespace social
