// vorn-testserver: a small world on loopback (127.0.0.1 only) to try the client without a real
// server: accounts and characters live in memory while it runs (an unknown account is made with
// the password it first logs in with; the sample account is there from the start),
// two monsters and an NPC walk about near the hero and a player stands by, the monsters can be
// fought (and elves shoot counted arrows), a ball near the hero is kicked every few seconds
// (each kick explodes), he is poisoned now and then, and the standing player invites him into
// a party that shares experience and zen and whispers to him once, and the hero gets timed
// buffs, an ale and a pet (--still leaves these out; he still whispers back to the hero's
// whispers), chat lines come back, and --script FILE adds timed frames and answers by rule
// (format in tests/support/server/script_file.hpp), for example "3 C1 07 F3 08 01 04 06" to
// make the standing player a murderer. It serves one client at a time.
// With --data DIR it first writes a minimal synthetic game-data folder for the client's VORN_DATA.
// The hunting helper (Z) finds four monsters of its own round the hero's start that bite him
// when he comes near, mana potions and a worn helm in his bag, and its settings kept on the
// server, which takes its zen every minute (--still leaves the monsters and the bag's extras out);
// the hero knows Heal there, and off the home map (--map 1 --at 108,242) Tovin leads a party
// with him, gets hurt once and walks on now and then, Marek stands by, raven orders are
// answered, and a jewel, an excellent and an ancient item and a plain sword lie round the
// start for the helper to pick up or leave.
// Veyla stands by to duel (the hero reaches level 30 two seconds in, unless --still), and with
// --front FILE a web front answers over HTTPS and plain HTTP (her player card, the wiki
// sharing, the NPC lists, the market's personal stores, the hero's own store and the price
// histories; the paths it does not serve answer 404; --front-market error or invalid makes the market's
// paths answer 503 or JSON cut short): its addresses go to FILE as
// "https=", "http=" and "ca=" lines, its test CA, certificate and key beside FILE; with
// --releases DIR the front also serves DIR below /releases (the self-update's release folder),
// and with --purges FILE it answers the chat purge list with FILE's text, read at each request.
// --map N and --at X,Y put the hero on another map and tile (NAME=N and NAME=X,Y for one
// character only); a Move-list warp to Dodiduze or Noria moves him there. On the fortress
// (--map 34 --at 100,100, an elf to click the Wolf Altars) the fortress-defence event is fought;
// --fortress-opening starts it with the opening scene and lets the battle be won by itself.
// On the castle (--map 30 --at 100,100) the Guardsman tells the siege period --castle-period N
// (1, sign-up, unless said; 3 the marks period, with two marks of the lord in the bag) until
// the siege is fought 20 s after the NPCs came, then the battle's (5).
// With --chat-rooms PORT it also serves the post's chat rooms on PORT (the client dials 55980
// plus its world offset: 55980 for the server list's second row, 56980 for the first).
// Usage: options.hpp lists the options (the usage line prints them).
// --gm makes every hero a game master (the account "gm" always plays one): the GM console's
// commands are answered, /who with the world's players, and the world map's players request.
// Sevina the Priestess west of the start gives a quest (drive off two Hounds; the quest window,
// key T, shows it); the market clerk near the start keeps the grand market; --market-mute SUB (the request's
// sub-code in decimal, 2 for buying) leaves that request unanswered, as a lost answer would.
// --alone keeps the town's dwellers away (the hunting helper's monsters still come; with --still
// as well only the script's frames put others in view).
// --older makes the entry server find the client older than itself (the login's update panel).
// --bags N grants the hero N extension bags in the character packet he enters with (its byte 88).
//   (default port 44406, 0 picks a free one; default sample account guest:guest)
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <expected>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/text.hpp"
#include "support/formats/formats.hpp"
#include "support/http/test_http.hpp"
#include "support/server/cards_world.hpp"
#include "support/server/castle_world.hpp"
#include "support/server/fortress_world.hpp"
#include "support/server/front.hpp"
#include "support/server/release_front.hpp"
#include "support/server/sample_options.hpp"
#include "support/server/test_server.hpp"
#include "support/server/world.hpp"
#include "tools/vorn-testserver/options.hpp"
#include "worlds/worlds.hpp"

namespace {

struct Args {
    std::uint16_t port = 44406;
    bool product = false;
    bool still = false;  // no ball, no poison, no party invitation and no whisper
    std::string name = "Ayla";
    std::optional<std::string> data;
    std::optional<std::string> script;
    std::optional<std::string> port_file;
    std::optional<std::string> front;  // start the web front, write its addresses here
    std::optional<std::string> releases;  // the front's release folder, served below /releases
    std::optional<std::string> purges;    // the front's chat purge list, read at each request
    std::string account = "guest", password = "guest";  // the sample account
    bool alone = false;  // the world's own dwellers never come into view
    bool gm = false;     // every hero is a game master
    bool fortress_opening = false;  // the fortress battle opens with its opening scene
    std::uint8_t castle_period = testserver::CASTLE_SIGN_UP;  // the Guardsman's siege period before the siege
    bool older = false;  // the entry server refuses the client's version
    std::uint8_t bags = 0;  // the extension bags the character packet grants
    std::optional<std::uint16_t> rooms;  // the chat-room server's port
    std::optional<std::uint8_t> market_mute;  // the market request sub-code left unanswered
    testserver::MarketFront front_market = testserver::MarketFront::Live;  // how the front's market paths answer
    // Where the hero enters: the map and tile of every character ("" below) or of one.
    struct Entry {
        std::optional<std::uint16_t> map;
        std::optional<std::array<std::uint8_t, 2>> at;
    };
    std::map<std::string, Entry> entries;
};

// The usage line from the option table, wrapped under its first option.
std::string usage() {
    std::string out, line = "usage: vorn-testserver";
    for (const testserver_tool::Option& o : testserver_tool::OPTIONS) {
        const std::string item = o.argument.empty() ? fmt::format("[{}]", o.name) : fmt::format("[{} {}]", o.name, o.argument);
        if (line.size() + 1 + item.size() > 100) {
            out += line + "\n";
            line = std::string(22, ' ') + item;
        } else {
            (line += ' ') += item;
        }
    }
    return out + line + "\n";
}

// "NAME=value" or "value": the character's name ("" for all) and the value.
std::pair<std::string, std::string_view> named(std::string_view v) {
    const auto eq = v.find('=');
    if (eq == std::string_view::npos) return {"", v};
    return {std::string(v.substr(0, eq)), v.substr(eq + 1)};
}

std::optional<std::array<std::uint8_t, 2>> tile(std::string_view v) {
    const auto comma = v.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto x = text::parse_uint<std::uint8_t>(v.substr(0, comma)), y = text::parse_uint<std::uint8_t>(v.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return std::array{*x, *y};
}

// The world's entry spots from --map and --at: one's own values, else every character's.
void place(const Args& a, testserver::WorldOptions& world) {
    const Args::Entry all = a.entries.contains("") ? a.entries.at("") : Args::Entry{};
    const auto spot = [&](const Args::Entry& e) {
        const auto at = e.at ? e.at : all.at;
        return testserver::Spot{e.map.value_or(all.map.value_or(testserver::WORLD_MAP)),
                                at ? (*at)[0] : testserver::WORLD_START_X, at ? (*at)[1] : testserver::WORLD_START_Y};
    };
    world.enter = spot(all);
    for (const auto& [name, e] : a.entries)
        if (!name.empty()) world.enter_as[name] = spot(e);
}

std::optional<Args> parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        const testserver_tool::Option* known = testserver_tool::option(arg);
        if (!known || (!known->argument.empty() && i + 1 >= argc)) return std::nullopt;
        if (arg == "--alone") {
            a.alone = true;
        } else if (arg == "--gm") {
            a.gm = true;
        } else if (arg == "--fortress-opening") {
            a.fortress_opening = true;
        } else if (arg == "--older") {
            a.older = true;
        } else if (arg == "--product") {
            a.product = true;
        } else if (arg == "--still") {
            a.still = true;
        } else if (arg == "--castle-period" && i + 1 < argc) {
            const auto p = text::parse_uint<std::uint8_t>(argv[++i]);
            if (!p || *p < 1 || *p > 9) return std::nullopt;
            a.castle_period = *p;
        } else if (arg == "--bags" && i + 1 < argc) {
            const auto n = text::parse_uint<std::uint8_t>(argv[++i]);
            if (!n) return std::nullopt;
            a.bags = *n;
        } else if (arg == "--port" && i + 1 < argc) {
            auto p = text::parse_uint<std::uint16_t>(argv[++i]);
            if (!p) return std::nullopt;
            a.port = *p;
        } else if (arg == "--chat-rooms" && i + 1 < argc) {
            a.rooms = text::parse_uint<std::uint16_t>(argv[++i]);
            if (!a.rooms) return std::nullopt;
        } else if (arg == "--name" && i + 1 < argc) {
            a.name = argv[++i];
            if (a.name.size() < 4 || a.name.size() > 10) return std::nullopt;
        } else if (arg == "--data" && i + 1 < argc) {
            a.data = argv[++i];
        } else if (arg == "--script" && i + 1 < argc) {
            a.script = argv[++i];
        } else if (arg == "--port-file" && i + 1 < argc) {
            a.port_file = argv[++i];
        } else if (arg == "--market-mute" && i + 1 < argc) {
            a.market_mute = text::parse_uint<std::uint8_t>(argv[++i]);
            if (!a.market_mute) return std::nullopt;
        } else if (arg == "--front-market" && i + 1 < argc) {
            const std::string_view mode = argv[++i];
            if (mode == "live") a.front_market = testserver::MarketFront::Live;
            else if (mode == "error") a.front_market = testserver::MarketFront::Error;
            else if (mode == "invalid") a.front_market = testserver::MarketFront::Invalid;
            else return std::nullopt;
        } else if (arg == "--front" && i + 1 < argc) {
            a.front = argv[++i];
        } else if (arg == "--releases" && i + 1 < argc) {
            a.releases = argv[++i];
        } else if (arg == "--purges" && i + 1 < argc) {
            a.purges = argv[++i];
        } else if (arg == "--map" && i + 1 < argc) {
            auto [who, v] = named(argv[++i]);
            a.entries[who].map = text::parse_uint<std::uint16_t>(v);
            if (!a.entries[who].map) return std::nullopt;
        } else if (arg == "--at" && i + 1 < argc) {
            auto [who, v] = named(argv[++i]);
            a.entries[who].at = tile(v);
            if (!a.entries[who].at) return std::nullopt;
        } else if (arg == "--account" && i + 1 < argc) {
            const std::string_view v = argv[++i];
            const auto colon = v.find(':');
            if (colon == std::string_view::npos || colon == 0 || colon > 10 || v.size() - colon - 1 > 20) return std::nullopt;
            a.account = v.substr(0, colon);
            a.password = v.substr(colon + 1);
        } else {
            return std::nullopt;
        }
    }
    return a;
}

// Map 0's world folder with patterned planes and a plain colour for every ground tile, and the
// hero's skeleton, without which the client does not start.
void write_data(const std::filesystem::path& dir) {
    namespace tf = test_formats;
    tf::write_terrain(dir / "World1", 1, true);
    std::uint8_t shade = 0;
    for (std::string_view name : worlds::standard_tiles()) {
        shade = std::uint8_t(shade + 17);
        tf::write(dir / "World1" / fmt::format("{}.OZJ", name),
                  tf::ozj(tf::Pic::solid(64, 64, std::uint8_t(60 + shade / 2), std::uint8_t(200 - shade / 2), 60)));
    }
    tf::write(dir / "Player" / "player.bmd", tf::bmd10(tf::tiny_model()));
}

// Written whole under another name and renamed, so a reader never sees half a line.
template <class T>
bool write_whole(const std::filesystem::path& file, const T& value) {
    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        out << value << "\n";
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(part, file, ec);
    return !ec;
}

void say(std::string_view line) {
    fmt::print("vorn-testserver: {}\n", line);
    std::fflush(stdout);
}

// The web front, its certificates beside `file` and its addresses in it, for the client's
// VORN_FRONT_HTTPS and VORN_FRONT_CA (or VORN_FRONT over plain HTTP).
std::expected<std::unique_ptr<testhttp::Server>, std::string> start_front(const std::filesystem::path& file,
                                                                    testserver::MarketFront market,
                                                                    const std::optional<std::string>& releases,
                                                                    const std::optional<std::string>& purges) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    auto routes = testserver::front_routes(say, market);
    if (purges) routes.insert(routes.begin(), testserver::purge_route(*purges));
    if (releases)
        for (testhttp::Route& r : testserver::release_routes(*releases)) routes.push_back(std::move(r));
    auto front = testhttp::Server::start(std::move(routes), {.folder = folder, .stem = file.stem().string()});
    if (!front) return std::unexpected(front.error());
    const std::filesystem::path ca = std::filesystem::absolute((*front)->ca_file());
    const std::string lines = fmt::format("https={}\nhttp={}\nca={}", (*front)->https_base(), (*front)->host_port(), ca.string());
    if (!write_whole(file, lines)) return std::unexpected(fmt::format("cannot write {}", file.string()));
    say(fmt::format("web front at {} (CA {}) and http://{}", (*front)->https_base(), ca.string(), (*front)->host_port()));
    return front;
}

}  // namespace

int main(int argc, char** argv) {
    auto args = parse(argc, argv);
    if (!args) {
        fmt::print(stderr, "{}", usage());
        return 2;
    }
    testserver::WorldOptions world = testserver::sample_options(args->still, args->alone);
    if (args->fortress_opening) world.fortress_opening = testserver::FORTRESS_OPENING;
    world.castle_period = args->castle_period;
    world.bags = args->bags;
    if (world.castle_period == testserver::CASTLE_MARKS_PERIOD)
        world.items.insert(world.items.end(), testserver::CASTLE_MARKS.begin(), testserver::CASTLE_MARKS.end());
    place(*args, world);
    if (world.market) world.market->mute = args->market_mute;
    if (args->gm) world.gm = testserver::GmOptions{.everyone = true};
    if (args->script) {
        auto script = testserver::load_script(*args->script);
        if (!script) {
            fmt::print(stderr, "vorn-testserver: script {}\n", script.error());
            return 2;
        }
        world.script.insert(world.script.end(), script->timed.begin(), script->timed.end());
        std::ranges::stable_sort(world.script, {}, &testserver::TimedFrame::at);
        world.rules = std::move(script->rules);
        fmt::print("vorn-testserver: {} timed frame(s) and {} answer rule(s) from {}\n", world.script.size(),
                   world.rules.size(), *args->script);
    }
    if (args->data) {
        write_data(*args->data);
        fmt::print("vorn-testserver: synthetic game data in {} (VORN_DATA)\n", *args->data);
    }
    std::unique_ptr<testhttp::Server> front;
    if (args->front) {
        auto started = start_front(*args->front, args->front_market, args->releases, args->purges);
        if (!started) {
            fmt::print(stderr, "vorn-testserver: the web front did not start: {}\n", started.error());
            return 1;
        }
        front = std::move(*started);
    }
    if (args->rooms) {
        // A taken port leaves the rooms out: the client then only logs that it cannot connect.
        if (auto rooms = testserver::RoomServer::start(*args->rooms, args->product)) {
            world.rooms = *rooms;
            fmt::print("vorn-testserver: chat rooms on 127.0.0.1:{}\n", world.rooms->port());
        } else {
            fmt::print(stderr, "vorn-testserver: no chat rooms on port {}: {}\n", *args->rooms, rooms.error());
        }
    }
    auto accounts = std::make_shared<testserver::Accounts>(args->name);
    accounts->add(args->account, args->password);
    std::uint16_t port = args->port;
    for (bool first = true;; first = false) {
        testserver::Config cfg;
        cfg.entry = args->older     ? testserver::old_entry(std::nullopt)
                    : args->product ? testserver::product_entry()
                                    : testserver::dev_entry();
        cfg.game = testserver::small_world(accounts, world);
        cfg.product_keys = args->product;
        cfg.entry_port = port;
        cfg.step_timeout = std::chrono::minutes(10);  // the player types the password meanwhile
        cfg.accept_timeout = std::chrono::seconds(30);
        auto server = testserver::Server::start(std::move(cfg));
        if (!server) {
            fmt::print(stderr, "vorn-testserver: {}\n", server.error());
            return 1;
        }
        port = (*server)->entry_port();  // a free port once picked stays the server's address
        if (first && args->port_file && !write_whole(*args->port_file, port)) {
            fmt::print(stderr, "vorn-testserver: cannot write the port to {}\n", *args->port_file);
            return 1;
        }
        if (first) {
            fmt::print("vorn-testserver: {} server at {} (game port {}), new accounts start with \"{}\"\n",
                       args->product ? "product" : "development", (*server)->address(), (*server)->game_port(), args->name);
            // A test server on loopback: its sample account is shown so that it can be typed.
            fmt::print("vorn-testserver: sample account \"{}\", password \"{}\"; other accounts are made with the "
                       "password they first log in with\n",
                       args->account, args->password);
            // The client trusts only its built-in key; this test key must be named to it.
            if (args->product)
                fmt::print("vorn-testserver: start the client with VORN_IDENTITY_KEY={:02x}\n",
                           fmt::join(testserver::PUBLIC_KEY, ""));
        }
        std::fflush(stdout);
        while (!(*server)->wait_closed(std::chrono::hours(1))) {
        }
        for (const auto& f : (*server)->wait(std::chrono::milliseconds(0)))
            if (f != "the scripts did not finish in time") fmt::print("vorn-testserver: {}\n", f);
        fmt::print("vorn-testserver: client gone, {} frames received on the game line\n", (*server)->received().size());
        std::fflush(stdout);
    }
}
