// The cash shop's systems: the Shop key, the server's frames, the catalogue fetch and its
// answer, the developer purchases of VORN_SHOP, the watch that closes the shop where the hero
// may not shop, and the reset on leaving the game.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "cashshop/systems.hpp"
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "net/net.hpp"
#include "tooltip/texts.hpp"
#include "vocab/friends/rooms.hpp"
#include "web/web.hpp"

namespace cashshop {

namespace log = engine::log;
using engine::input::KeyCode;

namespace {

net::Net* line_of(const Wire& w) { return w && (*w)->line ? (*w)->line.get() : nullptr; }

// Panes that may stay open beside the shop: its own two and the friends' rooms. other_window
// counts the rest as a reason to close.
bool ignored_pane(std::string_view id) { return id == WINDOW || id == BOX || friends::is_room(id); }

// Kinds whose sizes the catalogue log leaves out: the timed goods.
bool sized_log(const Row& r) { return !timed(r.item); }

}  // namespace

// [SECTION] The catalogue

std::optional<std::string> catalog_file(std::string_view path, bool developer) {
    // Runs inside the background task of ask_catalog. Each refusal is logged and returns none,
    // upon which the task asks the web front instead.
    if (!developer) {
        log::info("cashshop: VORN_CATALOG is read only in a developer run (VORN_USER); the web front's catalog is used");
        return std::nullopt;
    }
    // With an error code the file calls report failure through it rather than by throwing.
    std::error_code ec;
    const std::filesystem::path p{std::string(path)};
    if (!std::filesystem::is_regular_file(p, ec)) {
        log::info("cashshop: VORN_CATALOG {} is not a regular file; the web front's catalog is used", text::debug_cut(path));
        return std::nullopt;
    }
    // The size is checked before the buffer is allocated, so a huge file is not read into memory.
    const auto size = std::filesystem::file_size(p, ec);
    if (ec || size > CATALOG_BYTES) {
        log::info("cashshop: VORN_CATALOG {} is larger than {} bytes; the web front's catalog is used", text::debug_cut(path), CATALOG_BYTES);
        return std::nullopt;
    }
    std::ifstream in(p, std::ios::binary);
    std::string text(std::size_t(size), '\0');
    // read fails unless it gets the full size, so a file that shrank since the size was taken is
    // refused and not used in part.
    if (!in.read(text.data(), std::streamsize(size))) {
        log::info("cashshop: VORN_CATALOG {} cannot be read; the web front's catalog is used", text::debug_cut(path));
        return std::nullopt;
    }
    return text;
}

// Starts at most one fetch at a time and none once a catalogue is there. take_catalog clears asked
// on success and on failure, so a failed fetch can be asked for again.
void ask_catalog(Shop& shop, const Fetch& fetch) {
    if (shop.catalog || shop.asked) return;
    shop.asked = true;
    const std::optional<std::string> file = env::text("VORN_CATALOG");
    const bool developer = env::present("VORN_USER");
    // The task owns copies of the sender and both settings and does not touch the shop; its answer
    // comes back through the channel that receive drains.
    web::background("shop", [tx = fetch.tx, file, developer] {
        if (file)
            if (std::optional<std::string> text = catalog_file(*file, developer)) {
                tx.send(Fetched{std::move(*text)});
                return;
            }
        const web::Result r = web::http("GET", SHOP_PATH, "", CATALOG_BYTES);
        if (!r) tx.send(std::unexpected(r.error()));
        else if (r->status == 200) tx.send(Fetched{r->body});
        else tx.send(std::unexpected(fmt::format("HTTP {}", r->status)));
    });
}

// Puts an answer into the shop and returns the item kinds for the tooltips. On failure the list is
// empty and an earlier deal stays as it was; the player gets a notice only while the shop is open.
std::vector<std::pair<std::uint8_t, std::uint16_t>> take_catalog(Shop& shop, Fetched answer) {
    shop.asked = false;
    if (!answer) {
        log::info("cashshop: no catalog: {}", text::debug_cut(answer.error()));
        if (shop.open) shop.notice(tooltip::gt(3028), std::string(i18n::tr("cashshop.the_shop_s_item_list")));
        return {};
    }
    Catalog c = parse_catalog(*answer);
    log::info("cashshop: catalog of {} products, first purchase {}% off", c.lines.size(), c.deal);
    shop.deal = c.deal;
    log::debug("cashshop: {} products sell for Kessa Gold (P) (hidden wallet: it shows as a category only if one does)",
              std::ranges::count(c.lines, std::size_t{1}, &Line::coin));
    // Kinds come from wallets 0 and 1 only, one entry per line, so a kind sold twice is listed
    // twice.
    std::vector<std::pair<std::uint8_t, std::uint16_t>> kinds;
    for (const Line& l : c.lines)
        if (l.coin <= 1) kinds.emplace_back(l.item.group, l.item.number);
    // This pass only logs, building the same rows as the window to tell which goods share one box.
    for (std::size_t w = 0; w < WALLETS; ++w)
        for (const Row& r : rows(c.lines, w)) {
            if (r.opts.size() < 2 || !sized_log(r)) continue;
            std::vector<std::string> sizes;
            for (const Opt& o : r.opts) sizes.push_back(fmt::format("{} for {} (package {})", o.count, o.price, o.package));
            log::debug("cashshop: {} sold in {} sizes, one box: {}", text::debug_cut(r.name), r.opts.size(), fmt::join(sizes, ", "));
        }
    // The move comes last because everything above still reads c.lines.
    shop.catalog = std::move(c.lines);
    return kinds;
}

void receive(ecs::ResMut<Shop> shop, ecs::Res<Fetch> fetch, std::optional<ecs::ResMut<Kinds>> kinds) {
    for (Fetched& a : fetch->drain()) {
        // Noted before the answer is moved away; a failed fetch must not replace the kinds with
        // its empty list.
        const bool text = a.has_value();
        auto k = take_catalog(*shop, std::move(a));
        // An equal list is not written again, so the resource is not marked changed for nothing.
        if (text && kinds && (*kinds)->list != k) (*kinds)->list = std::move(k);
    }
}

void ask_catalog_system(ecs::ResMut<Shop> shop, ecs::Res<Fetch> fetch) {
    // Looks through read() first, as *shop below would mark the shop changed even if ask_catalog
    // then did nothing.
    if (shop.read().catalog || shop.read().asked) return;
    ask_catalog(*shop, *fetch);
}

// [SECTION] The key

void key(ecs::ResMut<Shop> shop, ecs::ResMut<ui::Panes> panes, Keys keys, std::optional<ecs::Res<hud::Typing>> typing,
         std::optional<ecs::Res<menu::Menu>> menu, std::optional<ecs::ResMut<Toggle>> toggle, Wire line) {
    // Typing and the open game menu hold back the X key only; a request through Toggle passes
    // them.
    const bool typed = typing && ((*typing)->field || (*typing)->chat || (*typing)->held);
    const bool x = keys && (*keys)->just_pressed(KeyCode::KeyX) && !typed && !(menu && (*menu)->game_open);
    const bool asked = toggle && toggle->read().asked;
    // Cleared before the checks below, so a request made while a box is open is dropped and does
    // not fire later.
    if (asked) (*toggle)->asked = false;
    if (!x && !asked) return;
    if ((typing && (*typing)->npc) || !shop.read().boxes.empty()) return;
    if (panes.read().is_open(WINDOW)) {
        // Closing the pane is enough: watch finds it gone while the shop is still open, clears the
        // state and tells the server.
        panes->close(WINDOW);
        return;
    }
    // Only asks. The pane opens in packets, once the server's frame reports the shop opened.
    send(line_of(line), "open", open_packet());
}

// [SECTION] The server's frames

void packets(ecs::MessageReader<online::NetEvent> events, ecs::ResMut<Shop> shop, ecs::ResMut<ui::Panes> panes,
             ecs::ResMut<Fetch> fetch, std::optional<ecs::ResMut<windows::Open>> open,
             std::optional<ecs::ResMut<windows::Hero>> hero, std::optional<ecs::ResMut<chat::ChatLog>> log, Wire line) {
    for (const online::NetEvent& e : events.read()) {
        const auto* raw = std::get_if<net::Event::Raw>(&e.event);
        if (!raw || !ours(raw->frame)) continue;
        // handle updates the shop and returns what else is to be done, so that panes, chat, hero
        // and line are touched only here.
        Effects fx = handle(raw->frame, *shop);
        if (fx.refused && log) (*log)->push(std::move(*fx.refused), chat::Colour::linear8(255, 30, 0));
        // Other windows are shut before the shop opens, since watch runs later in the same chain
        // and would close the shop again on finding one.
        if (fx.opened) {
            if (open && (open->read().inventory || open->read().character)) {
                (*open)->inventory = false;
                (*open)->character = false;
            }
            for (std::string_view id : panes.read().ids())
                if (id != BOX && !friends::is_room(id)) panes->close(id);
            panes->open(WINDOW, {0, 0}, {640, 429});
        }
        if (fx.vault && hero) (*hero)->vault_ext = true;
        for (auto& [label, packet] : fx.send) send(line_of(line), label, std::move(packet));
        if (fx.ask_catalog) ask_catalog(*shop, *fetch);
    }
}

// [SECTION] The developer purchases

std::vector<DevCommand> dev_commands(std::string_view value) {
    // Splits at commas and skips empty pieces: "buy:1200, take" gives buy with 1200 and take
    // without a number.
    std::vector<DevCommand> out;
    for (std::string_view piece : text::split(value, ',')) {
        const std::string_view c = text::trim(piece);
        if (c.empty()) continue;
        const std::size_t colon = c.find(':');
        DevCommand d{std::string(text::trim(c.substr(0, colon))), std::nullopt};
        if (colon != std::string_view::npos) d.n = text::parse_uint<std::uint32_t>(text::trim(c.substr(colon + 1)));
        out.push_back(std::move(d));
    }
    return out;
}

namespace {

const DevCommand* first(const std::vector<DevCommand>& cs, std::string_view word) {
    const auto it = std::ranges::find(cs, word, &DevCommand::word);
    return it == cs.end() ? nullptr : &*it;
}

// Needs catalogue and balances, which dev_step checks first. A number is looked up as a price id
// and then as a package; without one the choice is the cheapest line that its own wallet can pay
// for, the earlier one on a tie.
std::optional<Line> dev_line(const DevCommand& c, const Shop& shop) {
    const std::vector<Line>& lines = *shop.catalog;
    if (c.n) {
        auto it = std::ranges::find(lines, *c.n, &Line::price_id);
        if (it == lines.end()) it = std::ranges::find(lines, *c.n, &Line::package);
        return it == lines.end() ? std::nullopt : std::optional(*it);
    }
    const Line* best = nullptr;
    for (const Line& l : lines)
        if (l.coin < WALLETS && (*shop.points)[l.coin] >= double(l.price) && (!best || l.price < best->price)) best = &l;
    return best ? std::optional(*best) : std::nullopt;
}

// Goes through the same rows as the window, so the purchase matches what a click would buy.
// Options are compared first because a merged row holds options of other packages than its own.
std::optional<Row> dev_row(const Line& l, const std::vector<Line>& lines) {
    for (const Row& r : rows(lines, l.coin)) {
        const auto opt = std::ranges::find_if(r.opts, [&](const Opt& o) { return o.package == l.package && o.price_id == l.price_id; });
        if (opt != r.opts.end()) return r.with(std::size_t(opt - r.opts.begin()));
        if (r.package == l.package) return r.with(0);
    }
    return std::nullopt;
}

}  // namespace

// Decides what is due this frame and notes it in dev, while the caller does the sending. Nothing
// happens until the shop is open with catalogue and balances; then buying, taking and using each
// wait for their own condition.
DevStep dev_step(Dev& dev, const Shop& shop, const inventory::Inventory* inv) {
    DevStep out;
    if (!shop.open || !shop.catalog || !shop.points) return out;
    std::vector<const DevCommand*> buys;
    for (const DevCommand& c : dev.commands)
        if (c.word == "buy") buys.push_back(&c);
    // The first buy goes at once, and each later one waits until as many purchases are confirmed
    // as were tried: the third needs bought to be at least 2.
    if (dev.steps < buys.size() && (dev.steps == 0 || shop.bought >= dev.steps)) {
        // The step counts even if no row is found, so each buy command is tried once.
        const DevCommand& c = *buys[dev.steps++];
        const std::optional<Line> l = dev_line(c, shop);
        std::optional<Row> r = l ? dev_row(*l, *shop.catalog) : std::nullopt;
        if (l) dev.line = l;
        if (r) out.buy = std::move(r);
        else out.nothing = true;
    }
    // With buy commands present, the take waits for a confirmed purchase. It is looked for again
    // each frame until the entry shows up in the listed storage page, and only then marked as
    // done.
    if (const DevCommand* t = first(dev.commands, "take"); t && !dev.took && (buys.empty() || shop.bought > 0)) {
        std::optional<Stored> e;
        if (t->n) {
            if (const auto it = std::ranges::find(shop.stored, *t->n, &Stored::serial); it != shop.stored.end()) e = *it;
        } else if (dev.line) {
            // Without a serial, the entry is the one matching product and price id of the line
            // last chosen for buying.
            const auto it = std::ranges::find_if(shop.stored, [&](const Stored& s) { return s.product == dev.line->product && s.price_id == dev.line->price_id; });
            if (it != shop.stored.end()) e = *it;
        }
        if (e) {
            dev.took = true;
            out.take = e;
        }
    }
    // Needs a line from a buy command and a finished take. It then waits for the item to turn up
    // in slots 12 to 203 and uses the first match of group, number and level, once.
    if (first(dev.commands, "use") && dev.line && dev.took && !dev.used && inv) {
        const items::Item& want = dev.line->item;
        for (const auto& [slot, item] : inv->items) {
            if (slot < 12 || slot > 203) continue;
            if (item.group == want.group && item.number == want.number && item.level == want.level) {
                dev.used = true;
                out.use = slot;
                break;
            }
        }
    }
    return out;
}

void dev(ecs::ResMut<Shop> shop, std::optional<ecs::Res<inventory::Inventory>> inv, ecs::Local<Dev> state, Wire line) {
    Dev& d = *state;
    // The variable is read on the first run only; the parsed commands and the progress live in the
    // system's local state.
    if (!d.read) {
        d.read = true;
        if (const auto v = env::text("VORN_SHOP")) d.commands = dev_commands(*v);
    }
    if (d.commands.empty()) return;
    const DevStep step = dev_step(d, shop.read(), inv ? &**inv : nullptr);
    net::Net* n = line_of(line);
    if (step.nothing) log::info("cashshop: VORN_SHOP finds nothing to buy");
    if (step.buy) {
        // Premium currency is never spent without a line saying so.
        log::info("cashshop: VORN_SHOP buys {} for {}", text::debug_cut(step.buy->name), price_text(step.buy->price, step.buy->coin));
        buy(n, *step.buy);
    }
    if (step.take) {
        // The shop is written only in this branch, so frames without a take leave it unmarked.
        shop->taking = step.take;
        take(n, *step.take);
    }
    if (step.use) {
        log::info("cashshop: VORN_SHOP uses {} from bag slot {}", text::debug_cut(d.line->name), *step.use);
        if (n && n->in_world()) n->consume(*step.use);
    }
}

// [SECTION] The watch

bool safe_tile(const world::Map& map, player::Tile t) {
    // The map is 256 tiles wide and stored row by row: x 10, y 2 is index 522. Tiles outside it,
    // or past the end of a shorter attribute table, count as not safe; otherwise bit 0 decides.
    if (t.x < 0 || t.y < 0 || t.x > 255 || t.y > 255) return false;
    const std::size_t i = std::size_t(t.x) + 256 * std::size_t(t.y);
    return i < map.terrain.attr.size() && (map.terrain.attr[i] & 1) != 0;
}

bool other_window(const ui::Panes& panes, const windows::Open& open, bool npc) {
    if (open.inventory || open.character || npc) return true;
    return std::ranges::any_of(panes.entries, [](const ui::Pane& p) { return !ignored_pane(p.id); });
}

// Works in three steps whose order matters: close the pane where shopping is not allowed, turn a
// closed pane into a closed shop, then bring the box layer in line with the stack. A shop closed
// in the first step is thus fully wound up in the same run.
void watch(ecs::ResMut<Shop> shop, ecs::ResMut<ui::Panes> panes, std::optional<ecs::Res<windows::Open>> open,
           std::optional<ecs::Res<hud::Typing>> typing, std::optional<ecs::Res<world::Map>> map,
           ecs::Query<const player::Player> hero, ecs::Local<bool> boxed, Wire line) {
    if (shop.read().open && panes.read().is_open(WINDOW)) {
        const player::Player* p = nullptr;
        for (const player::Player& h : hero) {
            p = &h;
            break;
        }
        Watch w;
        w.other = other_window(panes.read(), open ? **open : windows::Open{}, typing && (*typing)->npc);
        w.dead = p && p->dead;
        // Without a hero or a map this is false, so the shop closes.
        w.safe = p && map && safe_tile(**map, p->tile);
        if (w.other || w.dead || !w.safe) {
            log::info("cashshop: no shop here (another window {}, dead {}, safe zone {})", w.other, w.dead, w.safe);
            if (w.dead || !w.safe) panes->close_countdown = 4;
            panes->close(WINDOW);
        }
    }
    // Catches each way the pane can go, be it the key, the check above or something else. Clearing
    // open makes sure the server is told once.
    if (shop.read().open && !panes.read().is_open(WINDOW)) {
        shop->open = false;
        shop->boxes.clear();
        send(line_of(line), "closed", closed_packet());
    }
    // The box layer was wanted after the last run and is gone now, so it was closed from outside
    // and the top box goes with it. Without the remembered flag, a box pushed this frame, whose
    // pane is not open yet, would be taken for a closed one.
    if (*boxed && !panes.read().is_open(BOX) && !shop.read().boxes.empty()) shop->boxes.pop_back();
    const bool remain = !shop.read().boxes.empty();
    *boxed = remain;
    // The rectangle is given by its corners and open takes corner and size: -2000 + 7000 = 5000.
    // Comparing first avoids opening the layer anew each frame.
    const ui::Rect catcher{-2000, -2000, 5000, 5000};
    if (remain && panes.read().rect(BOX) != catcher) panes->open(BOX, {-2000, -2000}, {7000, 7000});
    if (!remain && panes.read().is_open(BOX)) panes->close(BOX);
}

// [SECTION] Leaving the game

void reset(ecs::ResMut<Shop> shop, std::optional<ecs::ResMut<windows::Pictures>> pictures) {
    // Compared first, so that a shop already at its start values is not marked changed; the
    // pictures below are treated the same way.
    if (!(shop.read() == Shop{})) *shop = Shop{};
    if (!pictures) return;
    const auto ours = [](const windows::Pictures::Entry& e) { return e.source == WINDOW || e.source == BOX; };
    if (std::ranges::any_of(pictures->read().entries, ours)) std::erase_if((*pictures)->entries, ours);
}

}  // namespace cashshop
