// The test server's web front routes: version, wiki sharing, the player card, NPC lists and
// the stubs of paths to come.
#include "support/server/front.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>

#include "engine/base/text.hpp"
#include "support/server/cards_world.hpp"
#include "support/server/chaos_world.hpp"
#include "support/server/news_front.hpp"
#include "support/server/shop_world.hpp"
#include "support/server/world.hpp"

namespace testserver {
namespace {

using testhttp::Reply;
using testhttp::Request;

// The lines of a body, the last one whether or not a line break ends it.
std::vector<std::string_view> lines(std::string_view body) {
    // The views point into `body`, so the request must outlive them. "a\nb" and "a\nb\n" both give
    // two lines, "a\n\nb" gives three with an empty one in the middle, and an empty body gives
    // none.
    std::vector<std::string_view> out;
    while (!body.empty()) {
        const std::size_t nl = body.find('\n');
        out.push_back(body.substr(0, nl));
        // The test for npos ends the loop: npos + 1 wraps to 0, and substr(0) would hand back the
        // same last line for ever.
        body = nl == std::string_view::npos ? std::string_view{} : body.substr(nl + 1);
    }
    return out;
}

// Whether each character is shared with the wiki, by realm and name; "on" until turned off.
struct Sharing {
    std::mutex lock;
    // Keyed "realm/name". Only the presence of a key counts, so turning sharing on erases the
    // entry rather than storing false.
    std::map<std::string, bool> off;
};

// "/wiki-sync" POST: account, password, realm, name and "on", "off" or "status", one a line.
Reply share(Sharing& sharing, const Request& r) {
    const auto l = lines(r.body);
    // The password and the realm may be empty lines, but they must be there, since the fields are
    // told apart by position alone.
    if (l.size() != 5 || l[0].empty() || l[3].empty()) return {400, "account, password, realm, name and mode\n"};
    const std::string key = fmt::format("{}/{}", l[2], l[3]);
    // Held until the reply is built, so the state read back below is the one this request left and
    // not that of another request in between.
    std::lock_guard g(sharing.lock);
    if (l[4] == "on") sharing.off.erase(key);
    else if (l[4] == "off") sharing.off[key] = true;
    else if (l[4] != "status") return {400, "the mode is on, off or status\n"};
    // Read back from the map for all three modes; a character nobody has turned off is absent and
    // so answers "on".
    return {200, sharing.off.contains(key) ? "off\n" : "on\n"};
}

// The map number of an "/npcs?map=N&world=W" query; none when it has none.
std::optional<std::uint16_t> map_of(std::string_view path) {
    // The question mark is part of the search, so the map has to be the first parameter of the
    // query.
    const std::size_t at = path.find("?map=");
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view rest = path.substr(at + 5);
    // Without a further parameter find gives npos and substr takes the whole rest; "3&world=1" is
    // cut to "3".
    return text::parse_uint<std::uint16_t>(rest.substr(0, rest.find('&')));
}

std::string npc_line(const Dweller& d) { return fmt::format("npc\t{}\t{}\t{}\n", d.name, d.x, d.y); }

// The price kinds differ on purpose to a reader of the JSON: "offer" carries no amount at all.
// Item 14-13 stands three times, at 28, 30 and 20 gold, the last on another server.
constexpr std::string_view STORE_LIST = R"({"listings": [
  {"server": "50x", "seller": "Brann", "item": {"g": 14, "n": 13}, "price": {"kind": "gold", "amount": 28}},
  {"server": "50x", "seller": "Mira", "item": {"g": 0, "n": 5, "level": 9, "luck": true}, "price": {"kind": "zen", "amount": 2500000}},
  {"server": "50x", "seller": "Tovo", "item": {"g": 14, "n": 3}, "price": {"kind": "bless", "amount": 1}},
  {"server": "50x", "seller": "Quill", "item": {"g": 6, "n": 1}, "price": {"kind": "offer"}},
  {"server": "50x", "seller": "Clerk", "clerk": true, "item": {"g": 14, "n": 13}, "price": {"kind": "gold", "amount": 30}},
  {"server": "1x", "seller": "Faraway", "item": {"g": 14, "n": 13}, "price": {"kind": "gold", "amount": 20}}
]})";

// The small world's hero shows a potion stack and the jewel in Kessa Gold and the blade in zen.
constexpr std::string_view HERO_STALL = R"({"items": 3, "listings": [
  {"state": "live", "item": {"g": 14, "n": 3}, "price": {"kind": "gold", "amount": 6}},
  {"state": "live", "item": {"g": 14, "n": 13}, "price": {"kind": "gold", "amount": 35}},
  {"state": "live", "item": {"g": 0, "n": 5, "level": 7}, "price": {"kind": "zen", "amount": 90000}},
  {"state": "sold", "item": {"g": 14, "n": 14}, "price": {"kind": "gold", "amount": 3}}
]})";

// Nine days of medians round a price of the kind's own, the last seven of them the week's.
std::string week_of(std::string_view path) {
    // Takes the kind from the last path segment, "14-13" of "/market/v2/item/14-13". All figures
    // follow from those two numbers, so the same kind gets the same week at every request.
    const std::size_t at = path.rfind('/');
    // With no query, find gives npos, and the count is still far larger than the segment, so
    // substr stops at the end of the path.
    const std::string_view kind = path.substr(at + 1, path.find('?') - at - 1);
    const std::size_t dash = kind.find('-');
    const auto g = text::parse_uint<std::uint32_t>(kind.substr(0, dash)).value_or(0);
    const auto n = dash == std::string_view::npos ? 0u : text::parse_uint<std::uint32_t>(kind.substr(dash + 1)).value_or(0);
    // Lies between 20 and 49. For 14-13: 14 * 7 + 13 = 111, 111 % 30 = 21, so the base is 41.
    const std::uint32_t base = 20 + (g * 7 + n) % 30;
    std::string days;
    // The steps (i * 5) % 9 run 0, 5, 1, 6, 2, 7, 3, 8, 4, so base 41 gives 41, 46, 42, 47, 43,
    // 48, 44, 49, 45.
    for (std::uint32_t i = 0; i < 9; ++i) days += fmt::format("{}{{\"med\": {}}}", i ? ", " : "", base + (i * 5) % 9);
    // The last seven steps sorted are 1, 2, 3, 4, 6, 7, 8 with 4 in the middle, hence base + 4 as
    // the week's median. A change to the day formula must keep this in step. Base 41 gives a
    // median of 45 and 3 + 41 % 11 = 11 sales.
    return fmt::format(R"({{"days": [{}], "kind": {{"median7": {}, "sold7": {}}}}})", days, base + 4, 3 + base % 11);
}

testhttp::Reply market_reply(MarketFront mode, std::string body) {
    if (mode == MarketFront::Error) return {503, "busy\n"};
    // Status and content type stay those of a good answer, so the client can notice the damage
    // only when it parses the body.
    if (mode == MarketFront::Invalid) return {200, body.substr(0, body.size() / 2), {}, {}, "application/json"};
    return {200, std::move(body), {}, {}, "application/json"};
}

// Accounts made through "/register"; the sample's own account is taken from the start.
struct Registry {
    std::mutex lock;
    // Only the keys matter; the value is never read. Names compare by exact case, so "Hero" is not
    // the same as "hero".
    std::map<std::string, bool> taken{{"hero", true}};
};

bool account_name(std::string_view a) {
    // The cast matters: std::isalnum is undefined for negative values, which a plain char above
    // 127 can be.
    return a.size() >= 4 && a.size() <= 10 &&
           std::ranges::all_of(a, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Account, password, e-mail and the two answers, one a line: 201 when made, else why not.
Reply make_account(Registry& reg, const Request& r) {
    // The checks run in order and the first that fails picks the reply, so a bad name is told
    // before a short password. The two answers are not looked at beyond having their lines.
    const auto f = lines(r.body);
    if (f.size() != 5) return Reply{400, "account, password, e-mail and two answers\n"};
    if (!account_name(f[0])) return Reply{400, "The account name is 4 to 10 letters or digits.\n"};
    if (f[1].size() < 4) return Reply{400, "The password is too short.\n"};
    if (f[2].find('@') == std::string_view::npos) return Reply{400, "That is not an e-mail address.\n"};
    std::lock_guard g(reg.lock);
    // emplace tests and takes the name in one step under the lock, so of two requests for one name
    // just one gets 201.
    if (!reg.taken.emplace(std::string(f[0]), true).second) return Reply{409, "That account name is taken.\n"};
    return Reply{201, fmt::format("Account {} made: log in with it.\n", f[0])};
}

}  // namespace

std::vector<testhttp::Route> account_routes() {
    // The handler's copy of the pointer keeps the registry alive as long as the route. Each call
    // makes a new registry, so two fronts do not share accounts.
    auto reg = std::make_shared<Registry>();
    return {{"POST", "/register", [reg](const Request& r) { return make_account(*reg, r); }},
            {"POST", "/auth/status",
             [](const Request& r) {
                 return lines(r.body).size() == 2 ? Reply{200, R"({"status":"active"})"} : Reply{400, "account and password\n"};
             }}};
}

std::vector<testhttp::Route> report_routes(std::function<void(std::string_view)> log) {
    // One counter for both paths, held by pointer so that copies of the handler keep counting
    // together: a crash and then a report are named "crash-1" and "report-2".
    auto count = std::make_shared<std::atomic<int>>(0);
    auto take = [log, count](const Request& r) {
        // The value of the increment itself is kept; reading the counter again later could give
        // another request's number.
        const int n = ++*count;
        const std::string_view body = r.body;
        const std::string_view first = body.substr(0, body.find('\n'));
        const auto at = body.find("\n## Log\n\n");
        std::size_t lines = 0;
        if (at != std::string_view::npos)
            for (char c : body.substr(at + 10)) lines += c == '\n';
        const std::string name = fmt::format("{}-{}", r.path.substr(1), n);
        // A problem report ends with its screenshot, a JPEG in Base64.
        constexpr std::string_view SHOT = "\n## Screenshot\n\ndata:image/jpeg;base64,";
        std::string shot;
        if (const auto s = body.find(SHOT); s != std::string_view::npos) {
            const std::string_view b64 = body.substr(s + SHOT.size());
            // Four Base64 characters carry three bytes, so 8192 characters make 6 KB. Padding is
            // counted too and the division rounds down, so a very small picture shows as 0 KB.
            shot = fmt::format(", a {} KB screenshot", b64.substr(0, b64.find('\n')).size() * 3 / 4 / 1024);
            if (at != std::string_view::npos && s > at) {
                // The first count ran to the end of the body; when the screenshot follows the log,
                // count again only up to its heading so that its lines are not taken for log
                // lines.
                lines = 0;
                for (char c : body.substr(at + 10, s - at - 10)) lines += c == '\n';
            }
        }
        // `log` may be empty, and calling an empty std::function throws; the post is numbered and
        // answered either way.
        if (log) log(fmt::format("front: {} took {}: {} ({} log lines{})", r.path, name, text::debug(first), lines, shot));
        return Reply{200, name + "\n"};
    };
    return {{"POST", "/crash", take}, {"POST", "/report", take}};
}

std::vector<testhttp::Route> usage_routes(std::function<void(std::string_view)> log) {
    auto take = [log](const Request& r) {
        if (log) log(fmt::format("front: {} took {}", r.path, text::debug(text::trim(r.body))));
        return Reply{200, "ok\n"};
    };
    return {{"POST", "/census", take}, {"POST", "/telemetry", take}};
}

std::string npc_list(std::uint16_t map) {
    // The route still answers 200 for such a map, with an empty body; 400 is kept for a query
    // without a readable map number.
    if (map != WORLD_MAP) return "";
    // The sample draws map 0's road north to Noria's gate.
    return npc_line(WORLD_DWELLERS[2]) + npc_line(WORLD_KEEPER) + npc_line(WORLD_GOBLIN) + "gate\tNorth road\t130\t104\t3\n";
}

// The mode is copied into each handler and so is fixed when the routes are made. The item pattern
// admits only digits, a dash and digits, which is the form week_of takes apart.
std::vector<testhttp::Route> market_routes(MarketFront mode) {
    return {
        {"GET", "/market", [mode](const Request&) { return market_reply(mode, std::string(STORE_LIST)); }},
        {"GET", "/stall/[^/]+/[^/]+", [mode](const Request&) { return market_reply(mode, std::string(HERO_STALL)); }},
        {"GET", "/market/v2/item/[0-9]+-[0-9]+", [mode](const Request& r) { return market_reply(mode, week_of(r.path)); }},
    };
}

testhttp::Route purge_route(std::string file) {
    // The file is opened anew at each request, so a test can rewrite it between two requests and
    // the next answer shows the change.
    return {"GET", "/chat-purge", [file = std::move(file)](const Request&) {
                std::ifstream in(file, std::ios::binary);
                if (!in) return Reply{404, ""};
                std::ostringstream text;
                text << in.rdbuf();
                // An existing but empty file gives 200 with an empty body, unlike the 404 for one
                // that cannot be opened.
                return Reply{200, text.str()};
            }};
}

std::vector<testhttp::Route> front_routes(std::function<void(std::string_view)> log, MarketFront market) {
    // Made once per call and held by the handler, so what is turned off stays off across requests
    // but not in another front.
    auto sharing = std::make_shared<Sharing>();
    std::vector<testhttp::Route> routes = {
        {"GET", "/version", [](const Request&) { return Reply{200, ""}; }},
        {"POST", "/wiki-sync", [sharing](const Request& r) { return share(*sharing, r); }},
        {"GET", "/shop", [](const Request&) { return Reply{200, shop_catalog()}; }},
        {"GET", "/npcs",
         [](const Request& r) {
             const auto map = map_of(r.path);
             return map ? Reply{200, npc_list(*map)} : Reply{400, "which map?\n"};
         }},
    };
    // The range-for keeps the returned vector alive for the whole loop, so its routes can be moved
    // out one by one.
    for (testhttp::Route& card : card_routes()) routes.push_back(std::move(card));
    for (testhttp::Route& sink : report_routes(log)) routes.push_back(std::move(sink));
    for (testhttp::Route& sink : usage_routes(log)) routes.push_back(std::move(sink));
    for (testhttp::Route& m : market_routes(market)) routes.push_back(std::move(m));
    for (testhttp::Route& account : account_routes()) routes.push_back(std::move(account));
    for (testhttp::Route& news : news_routes(log)) routes.push_back(std::move(news));
    // The optional tail in the pattern covers "/bug" as well as what lies below it, such as
    // "/bug/1".
    for (std::string_view stub : FRONT_STUBS)
        routes.push_back({"", std::string(stub) + "(/.*)?", [log, stub](const Request& r) {
                              if (log) log(fmt::format("front: {} {}: not served (404)", r.method, r.path));
                              return Reply{404, ""};
                          }});
    return routes;
}

}  // namespace testserver
