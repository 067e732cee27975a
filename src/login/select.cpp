// The rules behind the select screen: entering the world with the picked character, creating
// one, the three-step deletion (the request goes out only after the typed phrase matches),
// the classes on offer, and which figure a click hits.
#include <algorithm>
#include <cmath>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "login/screens.hpp"
#include "net/addr.hpp"
#include "net/net.hpp"

namespace login {

namespace {

// Class names by code / 4 + 1; codes above 19 name nothing.
constexpr std::string_view CLASS_NAMES[] = {"", "Zori Vazara", "Dark Knight", "Elf", "Magic Gladiator", "Dark Lord"};
static_assert(std::size(CLASS_NAMES) == 6, "an empty entry and five classes");

// The casts to unsigned char matter: std::tolower is undefined for negative values, which the
// bytes of non-ASCII text have where char is signed.
bool iequals_ascii(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::ranges::equal(a, b, [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Codes step by 4, matching the division in class_name. The first three are offered whatever the
// bits say; with unlocked = 6 both tests hold and the list is 0, 4, 8, 12, 16.
std::vector<std::uint8_t> offered_classes(std::uint8_t unlocked) {
    std::vector<std::uint8_t> codes{0, 4, 8};
    if (unlocked & 4) codes.push_back(12);
    if (unlocked & 2) codes.push_back(16);
    return codes;
}

// Four neighbouring codes share a name: 8 to 11 give 8 / 4 + 1 = 3, "Elf".
std::string_view class_name(std::uint8_t code) {
    std::size_t i = std::size_t(code) / 4 + 1;
    return code <= 19 && i < std::size(CLASS_NAMES) ? CLASS_NAMES[i] : std::string_view{};
}

// A group outside SERVERS is passed over rather than used as an index. Without a usable group,
// world 0 selects row 1 and other worlds row 0.
std::size_t selected_row(const Front& front, std::uint16_t world) {
    if (front.group && *front.group < std::size(SERVERS)) return *front.group;
    return world == 0 ? 1 : 0;
}

// The texts are compared literally, so "Creating..." must stay the same string that create()
// stores, or the progress note would show as an error.
bool create_error(const Front& f) {
    return f.create_open && !f.message.empty() && f.message != "Creating..." && f.message != "Create your first character.";
}

bool phrase_ok(std::string_view phrase, std::string_view name) {
    std::string_view p = text::trim(phrase);
    // 7 is "delete" plus the space. Testing the size first keeps p[6] and the substr calls in
    // range, even for an empty phrase. For the name "Bob" the trimmed phrase must be 10 bytes
    // long.
    if (p.size() != 7 + name.size() || p[6] != ' ') return false;
    return iequals_ascii(p.substr(0, 6), "delete") && p.substr(7) == name;
}

void select(Front& f, net::Net* net) {
    if (f.busy) {
        engine::log::info("login: enter already sent, ignored");
        return;
    }
    if (f.gates && !env::present("VORN_SELECT_ANYWAY")) {
        engine::log::info("login: connect refused locally: {}", *f.gates);
        f.message = *f.gates;
        f.dirty = true;
        return;
    }
    // A pick past the end, as with an empty list, leaves before loading and busy are set.
    if (f.picked >= f.chars.size()) return;
    if (net) net->command(net::Cmd::Select{f.chars[f.picked].name});
    f.loading = true;
    f.busy = true;
}

void create(Front& f, net::Net* net) {
    // The length is counted in bytes, so 4 is the shortest that passes.
    if (f.new_name.size() > 3) {
        if (net) net->command(net::Cmd::Create{f.new_name, f.class_});
        f.message = "Creating...";
    } else {
        f.message = i18n::tr("login.names_need_4_to_10");
    }
}

void delete_(Front& f, net::Net* net) {
    using K = DeleteStep::Kind;
    // One call advances one step: Asked, Password, Phrase, Result, then closed. Focus moves along
    // with it to the field that the new step reads.
    switch (f.deleting.kind) {
        case K::Asked:
            f.deleting = {K::Password, {}};
            f.focus = Field::Code;
            break;
        case K::Password:
            f.deleting = {K::Phrase, {}};
            f.focus = Field::Phrase;
            break;
        case K::Phrase: {
            const bool have = f.picked < f.chars.size();
            if (have && phrase_ok(f.phrase, f.chars[f.picked].name)) {
                const std::string& name = f.chars[f.picked].name;
                engine::log::info("login: delete {} asked", text::debug(name));
                // Must come before f.code is cleared below, since the request carries the typed
                // password.
                if (net) net->command(net::Cmd::Delete{name, f.code});
                f.deleting = {K::Result, std::string(i18n::tr("login.deleting"))};
                f.focus = Field::NewName;
            } else {
                // The kind stays Phrase and f.code is kept, so another phrase can be tried without
                // typing the password again.
                engine::log::info("login: delete phrase wrong");
                f.phrase.clear();
                // Said in the box, which hides the status line; the next OK replaces it.
                f.deleting.text = i18n::tr("login.that_s_not_the_phrase");
            }
            // The typed password is not kept once the dialogue is past it.
            if (f.deleting.kind == K::Result) f.code.clear();
            break;
        }
        case K::None:
        case K::Result: f.deleting = {}; break;
    }
    f.dirty = true;
}

// A figure's box reaches 27.5 * s to both sides, 126.5 * s above its point and 10 * s below, edges
// excluded. Where boxes overlap the horizontally nearest wins: with s = 1, figures at x 100 and
// 140 and a click at 125, the distances are 25 and 15, so the second is hit. On a tie the earlier
// entry stays.
std::optional<std::size_t> hit_figure(const std::vector<Seen>& figures, float cx, float cy, float s) {
    std::optional<std::size_t> best;
    float best_dx = 0;
    for (const Seen& fig : figures) {
        const float dx = std::abs(cx - fig.x);
        if (dx >= 27.5f * s) continue;
        if (cy <= fig.y - 126.5f * s || cy >= fig.y + 10 * s) continue;
        if (!best || dx < best_dx) {
            best = fig.slot;
            best_dx = dx;
        }
    }
    return best;
}

}  // namespace login
