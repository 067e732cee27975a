// The cash shop's input: the actions of its buttons and Enter (cashshop::clicks) and the
// wheel over a product box's description and options (cashshop::wheel). The shop is marked
// changed only when an action changes it; requests that only go to the server leave it be.
#include <algorithm>

#include <fmt/format.h>

#include "cashshop/window.hpp"
#include "engine/log/log.hpp"
#include "tooltip/texts.hpp"
#include "ui/panes.hpp"

namespace cashshop {

namespace log = engine::log;
using K = ClickKinds;
using B = Boxed;

namespace {

// Null when there is no wire or it holds no line; send then still logs the request but sends
// nothing.
net::Net* line_of(const Wire& w) { return w && (*w)->line ? (*w)->line.get() : nullptr; }

// The stored index may lie past a shorter new listing, so it is cut on reading: index 5 of 3
// entries reads as 2. An empty list gives 0 too, so a caller has to check for entries before
// indexing with it.
std::size_t selected(const Shop& shop) { return std::min(shop.stored_at, shop.stored.empty() ? 0 : shop.stored.size() - 1); }

// The last product page of the shown wallet.
std::size_t last_page(const Shop& shop) {
    // Without a catalogue or a wallet to show, page 0 is the last. The subtraction is unsigned, so
    // it relies on pages_of giving at least 1 even for no rows.
    const auto w = shop.shown();
    if (!w || !shop.catalog) return 0;
    return pages_of(rows(*shop.catalog, *w).size()) - 1;
}

// What a buy box shows it will charge, as it shows it.
void log_asked(const Shop& shop, const Boxed& box) {
    // Stays null for the info, use and notice boxes, which ask no price, and then nothing is
    // logged.
    const Row* row = nullptr;
    if (const auto* p = std::get_if<B::Package>(&box)) row = &p->row;
    else if (const auto* c = std::get_if<B::Confirm>(&box)) row = &c->row;
    if (!row) return;
    const Row pick = row->with(shop.opt);
    log::info("cashshop: the {} box asks {} for {}", box.word(), charged_text(shop, pick), pick.name);
}

// Takes the top box off and does what its answer calls for: package leads to confirm and confirm
// to the buy request, info leads to use and use to the take request; a notice just closes. The
// stack must not be empty, which act checks. The result is true on both paths because a box has
// gone either way.
bool answer(Shop& shop, bool ok, net::Net* line) {
    // Moved out before the pop, which destroys the element; the branches below still read its row
    // or entry.
    const Boxed top = std::move(shop.boxes.back());
    shop.boxes.pop_back();
    if (!ok) {
        log::info("cashshop: box {} cancelled", top.word());
        return true;
    }
    log::info("cashshop: box {} answered OK", top.word());
    if (const auto* b = std::get_if<B::Package>(&top)) {
        // The choice is fixed here: the confirm box carries the row reduced to the chosen option,
        // and that row is what buy sends.
        shop.boxes.emplace_back(B::Confirm{b->row.with(shop.opt)});
        log_asked(shop, shop.boxes.back());
    } else if (const auto* c = std::get_if<B::Confirm>(&top)) {
        buy(line, c->row);
    } else if (const auto* i = std::get_if<B::Info>(&top)) {
        shop.boxes.emplace_back(B::Use{i->stored});
    } else if (const auto* u = std::get_if<B::Use>(&top)) {
        shop.taking = u->stored;
        take(line, u->stored);
        send(line, "points request", points_packet());
    }
    return true;
}

// A step of p within 0..most: up (+1) moves towards the top.
std::size_t stepped(std::size_t p, std::size_t most, int step) {
    // Worked out signed, so that 0 with step +1 becomes -1 and is clamped to 0 instead of
    // wrapping. With p 2, most 5 and step -1 the result is 3.
    return std::size_t(std::clamp<std::int64_t>(std::int64_t(p) - step, 0, std::int64_t(most)));
}

bool inside(glm::vec2 v, float x, float y, float w, float h) { return v.x >= x && v.x <= x + w && v.y >= y && v.y <= y + h; }

}  // namespace

// Applies one action and tells whether the shop changed, which decides in clicks whether the copy
// is written back. An open box is modal: OK, Cancel and an option pick need one, and the other
// actions are ignored until the stack is empty.
bool act(Shop& shop, const Click& click, net::Net* line) {
    const bool boxed = !shop.boxes.empty();
    if (std::holds_alternative<K::Ok>(click)) return boxed && answer(shop, true, line);
    if (std::holds_alternative<K::Cancel>(click)) return boxed && answer(shop, false, line);
    if (const auto* o = std::get_if<K::Opt>(&click)) {
        const auto* pack = boxed ? std::get_if<B::Package>(&shop.boxes.back()) : nullptr;
        // Only a package box on top offers options, and picking the current one again is no
        // change.
        if (!pack || shop.opt == o->index) return false;
        const Row pick = pack->row.with(o->index);
        log::info("cashshop: picked {} ({})", pick.name, price_text(pick.price, pick.coin));
        shop.opt = o->index;
        // Another option can have a description of another length, so its list starts from the top
        // again.
        shop.about_top = 0;
        return true;
    }
    if (boxed) return false;
    return std::visit(
        [&](const auto& a) -> bool {
            using T = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<T, K::Coin>) {
                // Compared with shown() and not with coin, which may name a wallet without lines
                // while the window shows the first one that has some.
                if (shop.shown() == a.wallet) return false;
                log::info("cashshop: category {}", WALLET[std::min(a.wallet, WALLETS - 1)].log);
                shop.coin = a.wallet;
                shop.page = 0;
                return true;
            } else if constexpr (std::is_same_v<T, K::Buy>) {
                log::info("cashshop: buy box for {}", a.row.name);
                // Scroll positions and choice are shared by all product boxes, so they are cleared
                // for the new one. This has to come before log_asked, which prices the row by
                // shop.opt.
                shop.about_top = shop.opt = shop.opt_top = 0;
                shop.boxes.emplace_back(B::Package{a.row});
                log_asked(shop, shop.boxes.back());
                return true;
            } else if constexpr (std::is_same_v<T, K::Page>) {
                const std::size_t last = last_page(shop);
                // The kept page can lie past the end of a shorter list, so the step counts from
                // the last real page: page 7 with last page 3 and step -1 goes to 2.
                const std::size_t now = std::min(shop.page, last);
                const std::size_t next = std::size_t(std::clamp<std::int64_t>(std::int64_t(now) + a.step, 0, std::int64_t(last)));
                // Compared with the kept page and not with the clamped one, so a page past the end
                // is put right even when the step itself leads nowhere.
                if (next == shop.page) return false;
                log::info("cashshop: page {} of {}", next + 1, last + 1);
                shop.page = next;
                return true;
            } else if constexpr (std::is_same_v<T, K::StorePage>) {
                // Storage pages count from 1. Before a listing both numbers are 0: the count is
                // then taken as 1, and a step of +1 asks for page 1.
                const std::int64_t pages = std::max<std::int64_t>(shop.store_pages, 1);
                const std::int64_t next = std::clamp<std::int64_t>(std::int64_t(shop.store_page) + a.step, 1, pages);
                if (next != shop.store_page) send(line, fmt::format("storage page {}", next), storage_packet(std::uint32_t(next)));
                // Nothing in the shop is touched here: store_page is the page last listed, not the
                // page asked for.
                return false;
            } else if constexpr (std::is_same_v<T, K::Stored>) {
                if (selected(shop) == a.index) return false;
                shop.stored_at = a.index;
                return true;
            } else if constexpr (std::is_same_v<T, K::Take>) {
                // The empty case has to be caught first, since selected gives 0 there and no entry
                // 0 exists.
                if (shop.stored.empty()) shop.notice(tooltip::gt(3028), tooltip::gt(3033));
                else shop.boxes.emplace_back(B::Info{shop.stored[selected(shop)]});
                return true;
            } else if constexpr (std::is_same_v<T, K::Points>) {
                send(line, "points request", points_packet());
                return false;
            } else {
                // OK, Cancel and option picks have returned above, but the visitor must still
                // yield a bool for their types.
                return false;
            }
        },
        static_cast<const Click::variant&>(click));
}

// Moves one of the product box's lists by a line if the pointer is over it, and returns true only
// if it moved. Without options there is one description area of 7 lines; with them there are 3
// visible options and a description of 4 lines.
bool scroll(Shop& shop, glm::vec2 v, int step, const hud::Stats& stats) {
    if (step == 0 || shop.boxes.empty()) return false;
    const auto* pack = std::get_if<B::Package>(&shop.boxes.back());
    if (!pack) return false;
    const auto [x, y] = box_corner(shop.boxes.back());
    auto about_step = [&](const Row& row, std::size_t shown) {
        // The first line goes no further than a full view allows: 10 lines with 7 shown stop at 3.
        // A shorter list stays at 0, and the test avoids an unsigned underflow.
        const std::size_t l = about(row, stats).size();
        const std::size_t next = stepped(shop.about_top, l > shown ? l - shown : 0, step);
        if (next == shop.about_top) return false;
        shop.about_top = next;
        log::info("cashshop: list from line {}", next);
        return true;
    };
    const Row& row = pack->row;
    if (row.opts.empty()) return inside(v, x + 17, y + 124, 164, 91) && about_step(row, 7);
    if (inside(v, x + 17, y + 177, 180, 100)) {
        const std::size_t n = row.opts.size();
        const std::size_t next = stepped(shop.opt_top, n > 3 ? n - 3 : 0, step);
        if (next == shop.opt_top) return false;
        shop.opt_top = next;
        log::info("cashshop: choices from {}", next);
        return true;
    }
    // The row is reduced to the chosen option first, so the line count is that of the description
    // for this choice.
    return inside(v, x + 15, y + 118, 185, 52) && about_step(row.with(shop.opt), 4);
}

// [SECTION] Systems

void clicks(Clicked pressed, Keys keys, ecs::ResMut<Shop> shop, Wire line) {
    net::Net* l = line_of(line);
    const bool enter = keys && ((*keys)->just_pressed(engine::input::KeyCode::Enter) ||
                                (*keys)->just_pressed(engine::input::KeyCode::NumpadEnter));
    std::vector<Click> acts;
    // Enter counts as OK only with a box open, and it is handled ahead of the clicks of the same
    // frame.
    if (enter && !shop.read().boxes.empty()) acts.emplace_back(K::Ok{});
    for (auto [i, c] : pressed)
        if (i == engine::ui::Interaction::Pressed) acts.push_back(c);
    if (acts.empty()) return;
    // The actions run one after another on a copy, each seeing what the one before did; assigning
    // through *shop is what marks the resource changed.
    Shop next = shop.read();
    bool changed = false;
    // act stands left of the || on purpose: the other way round, an earlier change would keep the
    // later actions from running.
    for (const Click& c : acts) changed = act(next, c, l) || changed;
    if (changed) *shop = std::move(next);
}

void wheel(ecs::MessageReader<engine::input::MouseWheel> wheels, PrimaryWindow windows, std::optional<ecs::Res<hud::Display>> display,
           ecs::ResMut<Shop> shop, std::optional<ecs::Res<hud::Stats>> stats) {
    // All wheel events of a frame are added up and give one step by their sign, so opposite turns
    // cancel out.
    float dy = 0;
    for (const engine::input::MouseWheel& e : wheels.read()) dy += e.y;
    if (dy == 0 || shop.read().boxes.empty()) return;
    const hud::Stats none;
    for (const engine::window::Window& w : windows) {
        const auto v = ui::pointer(w, display ? **display : hud::Display{});
        // The shop's pane is 429 high, so a pointer at or below that is outside it.
        if (!v || v->y >= 429) return;
        Shop next = shop.read();
        if (scroll(next, *v, dy > 0 ? 1 : -1, stats ? **stats : none)) *shop = std::move(next);
        return;
    }
}

}  // namespace cashshop
