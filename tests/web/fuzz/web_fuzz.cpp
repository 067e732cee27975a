// libFuzzer target for the readers of the web front's answers, each as the request's thread
// reads it: the first byte picks the answer, the second its HTTP status, the rest is the body.
// 0 a player card and 1 a stall (the JSON reader), 2 a commendation answer, 3 the NPC list, 4
// the account status, 5 the wiki share, 6 the version notice, 7 the chat purge rules (and a
// history file purged by each). Built only with clang (target web_fuzz). A crash, a sanitizer
// report or a broken promise (a trap) is a finding.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "chatwin/purge.hpp"
#include "engine/base/text.hpp"
#include "login/login.hpp"
#include "mapview/served.hpp"
#include "player_info/json.hpp"
#include "web/web.hpp"
#include "wikisync/wikisync.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

// A history file a purge rule may take lines of.
constexpr std::string_view HISTORY = "A\t0\nO\t\nL\tg\tAyla\t\thello there\t12:00\t1700000000\nL\tw\tBoro\tAyla\tpsst\t12:01\t1700000060\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint16_t status = data[1] < 128 ? 200 : std::uint16_t(data[1] * 4);
    const std::string_view body(reinterpret_cast<const char*>(data + 2), size - 2);
    switch (data[0] % 8) {
        case 0:
            if (const auto card = player_info::sheet(status, body)) {
                check(card->worn.size() <= 12);
                for (const auto& w : card->worn) check(w.slot < 12);
                if (card->class_name) check(text::is_utf8(*card->class_name));
            }
            if (const auto doc = player_info::document(body)) (void)player_info::item_of(*doc);
            break;
        case 1: (void)player_info::stall_items(status, body); break;
        case 2:
            if (const auto k = player_info::kudos_of(body))
                for (const auto& [kind, n] : k->first) check(text::is_utf8(kind));
            break;
        case 3: {
            const mapview::ServedList list = mapview::parse_served(body, data[1] & 1);
            check(list.marks.size() <= mapview::SERVED_MOST && list.npcs + list.gates == list.marks.size());
            for (const auto& m : list.marks) check(text::is_utf8(m.name) && m.name.size() <= 3 * mapview::SERVED_NAME_BYTES + 64);
            break;
        }
        case 4:
            if (const auto word = web::status_word(body)) check(!word->empty() && word->find('"') == std::string::npos);
            break;
        case 5: {
            wikisync::Answer a{"Ayla", data[1] & 1 ? "on" : "status", std::unexpected(std::string("unsent"))};
            a.result = wikisync::Answer::Reply{status, std::string(body)};
            const wikisync::Taken t = wikisync::take(a, "Ayla", data[1]);
            check(t.counts && !(t.say_shared && t.say_failed));
            break;
        }
        case 6:
            (void)login::maintenance_back(body, 1'700'000'000);
            for (const auto& [a, b] : login::world_lines(body)) check(!a.empty() && !b.empty());
            break;
        default: {
            const std::vector<chatwin::Purge> rules = chatwin::parse_purges(body);
            for (const chatwin::Purge& rule : rules) {
                std::size_t removed = 0;
                if (const auto kept = chatwin::purge_file_text(HISTORY, rule, removed)) check(kept->size() < HISTORY.size() && removed > 0);
            }
        }
    }
    return 0;
}
