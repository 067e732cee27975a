// The companion windows of the trade module: the trade window, the own store and a visited
// store (trade::draw), their buttons (trade::buttons), the number prompt's confirmation
// (trade::submits), the closing of windows by other means (trade::closed), the accept tint and
// the blinking warning (trade::tint), and the accept switched off when the hero touches the
// offer (trade::uncheck_first).
//
// Index: [SECTION] Drawing, [SECTION] Buttons, [SECTION] Prompt, [SECTION] Closing,
// [SECTION] Tint and accept-off
#include <cmath>

#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "items/item_info/price.hpp"
#include "tooltip/names.hpp"
#include "tooltip/texts.hpp"
#include "trade/systems.hpp"
#include "vocab/windows/grids.hpp"
#include "windows/pointer.hpp"

namespace trade {

using namespace engine::ecs;

namespace {

constexpr Color NAME_BLUE = Color::linear8(210, 230, 255);
constexpr Color TITLE_GREY = Color::linear8(216, 216, 216);
constexpr Color WARN_RED = Color::linear8(210, 0, 0);
constexpr Color WARN_BEIGE = Color::linear8(255, 220, 150);
constexpr Color STORE_ORANGE = Color::linear8(255, 176, 73);
constexpr Color NOTICE_AMBER = Color::linear8(215, 138, 0);
constexpr Color RULE_YELLOW = Color::linear8(247, 206, 77);
constexpr Color STORE_RED = Color::linear8(255, 45, 47);
constexpr Color SELLER_GREEN = Color::linear8(0, 255, 0);
constexpr Color DIM = Color::linear8(100, 100, 100);
constexpr float BW = 41.4f, BH = 33.35f, BUTTON_Y = 394.325f;  // docked buttons: 1.15 x the 36 x 29 frame
// The store drawing loops run over exactly five entries, so this list and RULES_VISITED must keep
// that length. They differ in the fourth entry alone, 1113 for the own store and 1114 for a
// visited one.
constexpr std::uint32_t RULES_OWN[] = {1109, 1111, 1112, 1113, 1115};
constexpr std::uint32_t RULES_VISITED[] = {1109, 1111, 1112, 1114, 1115};

// [SECTION] Drawing

struct Kit {
    // Kit holds references and a string view into the resources of the running `draw` call, so it
    // must not be kept beyond that call.
    ui::Paint& p;
    const windows::Open& open;
    const Trade& trade;
    const Store& store;
    std::string_view hero;
    tooltip::Currency money;
};

// Hands the same entity back, so a call can wrap p.text or p.bold directly.
Entity scaled(ui::Paint& p, Entity e, float f) {
    p.entity(e).insert(hud::FontScale{f});
    return e;
}

// A two-picture button: the top 36 x 29 frame, the pressed one below.
void two_button(ui::Paint& p, std::string_view picture, ui::Box at, std::uint8_t n, std::int32_t z = 7) {
    // The entity becomes a button only when the crop yields one. The number in Btn is what the
    // switch in `buttons` goes by, so the two have to change together.
    if (auto b = p.crop(picture, at, {0, 0, 36, 29}, z))
        p.entity(*b).insert(Btn{n}).insert(engine::ui::Button{}).insert(windows::TwoFrames{36, 29}).insert(ui::Clicks{});
}

// The frame shows the accept state, not the press: off cuts rows 0 to 29 and on cuts 29 to 58,
// which is why TwoFrames is absent. The partner's picture gets no Btn and cannot be clicked.
void accept_picture(ui::Paint& p, ui::Box at, bool on, bool mine) {
    const float y = on ? 29 : 0;
    auto e = p.crop("newui_Bt_accept.OZT", at, {0, y, 36, y + 29}, mine ? 7 : 6);
    if (e && mine) p.entity(*e).insert(Btn{2}).insert(MyAccept{}).insert(engine::ui::Button{}).insert(ui::Clicks{});
}

std::string band_text(std::uint16_t b) { return tooltip::fmt(369, b); }

void warning_one(ui::Paint& p, ui::Line at) {
    const Entity w = p.bold(tooltip::gt(370), at, WARN_RED, ui::LEFT, 7);
    scaled(p, w, 0.85f);
    p.entity(w).insert(Blink{});
    // The second half is a child span so that it follows the red word on the same line in its own
    // beige. Blink sits on the parent entity alone.
    const Entity span = p.commands()
                            .spawn(engine::ui::TextSpan{" " + tooltip::gt(365)}, engine::ui::TextFont{{}, 9},
                                   engine::ui::TextColor{WARN_BEIGE})
                            .id();
    p.commands().entity(span).insert(ChildOf{w});
}

// Where the accept lock's seconds show (filled by `tint`): the window goes with the trade, so
// the words never outlive it as a chat line would.
void lock_line(ui::Paint& p, ui::Line at) {
    const Entity e = p.bold("", at, WARN_RED, ui::RIGHT, 7);
    scaled(p, e, 0.85f);
    p.entity(e).insert(LockLine{});
}

// The partner's half stands above the line at y 220 and the hero's below it. Name bars and money
// boxes repeat 206 lower: 37 becomes 243, and 150 becomes 356. Move both halves by the same
// amount.
void classic_trade(const Kit& k, float x) {
    ui::Paint& p = k.p;
    p.frame_on({x, 0, 190, 429}, "");
    p.bold(tooltip::gt(226), {x, 11, 190}, TITLE_GREY, ui::CENTRE, 6);
    p.img("newui_myquest_Line.OZT", {x + 1, 220, 188, 21}, 6);
    p.stretch("newui_Account_title.OZT", {x + 11, 37, 171, 26}, 6);
    p.stretch("newui_Account_title.OZT", {x + 11, 243, 171, 26}, 6);
    p.img("newui_item_money.OZT", {x + 11, 150, 170, 26}, 6);
    p.img("newui_item_money.OZT", {x + 11, 356, 170, 26}, 6);
    scaled(p, p.text(k.trade.partner, {x + 32, 41, 100}, NAME_BLUE, ui::LEFT, 7), 1.3f);
    const Band b = band(k.trade.level);
    p.bold(i18n::tr("trade.lv"), {x + 134, 48, 20}, b.colour, ui::LEFT, 7);
    p.bold(b.band == 400 ? std::string("400") : band_text(b.band), {x + 148, 48, 40}, b.colour, ui::LEFT, 7);
    p.bold(thousands(k.trade.their_zen), {x + 20, 158, 150}, zen_colour(k.trade.their_zen), ui::RIGHT, 7);
    p.bold(k.hero, {x + 20, 253, 150}, NAME_BLUE, ui::LEFT, 7);
    lock_line(p, {x + 20, 254, 155});
    p.bold(thousands(k.trade.my_zen), {x + 20, 364, 150}, zen_colour(k.trade.my_zen), ui::RIGHT, 7);
    warning_one(p, {x + 20, 185, 125});
    scaled(p, p.bold(tooltip::gt(366), {x + 20, 200, 125}, WARN_BEIGE, ui::LEFT, 7), 0.85f);
    scaled(p, p.bold(tooltip::gt(367), {x + 20, 215, 125}, WARN_BEIGE, ui::LEFT, 7), 0.85f);
    accept_picture(p, {x + 146, 186, 36, 29}, k.trade.their_ok, false);
    accept_picture(p, {x + 144, 390, 36, 29}, k.trade.my_ok, true);
    two_button(p, "newui_exit_00.OZT", {x + 13, 390, 36, 29}, 0);
    two_button(p, "newui_Bt_money01.OZT", {x + 104, 390, 36, 29}, 1);
    // A fully transparent quad near the top right corner, from x + 169 to x + 182, carries Btn 0
    // and so cancels just like the exit button.
    const Entity area = p.quad({x + 169, 7, 13, 12}, Color::linear(0, 0, 0, 0), 7);
    p.entity(area).insert(Btn{0}).insert(engine::ui::Button{}).insert(ui::Clicks{});
}

// The name bar of the docked layout in three slices.
void name_bar(ui::Paint& p, float l, float w, float y) {
    // The cap is 8 picture pixels scaled by the bar's height, 8 x 26 / 28 = 7.428571, so the
    // rounded ends keep their shape while the middle slice alone stretches.
    constexpr float CAP = 7.428571f;
    // The bar reaches 4 beyond the column on both sides. With w = 232 the middle is 240 - 14.857 =
    // 225.143 wide; the max keeps a very narrow column from giving a negative width.
    const float mid = std::max(0.0f, w + 8 - 2 * CAP);
    p.crop("newui_Account_title.OZT", {l - 4, y, CAP, 26}, {0, 0, 8, 28}, 6);
    p.crop("newui_Account_title.OZT", {l - 4 + CAP, y, mid, 26}, {8, 0, 162, 28}, 6);
    p.crop("newui_Account_title.OZT", {l - 4 + CAP + mid, y, CAP, 26}, {162, 0, 170, 28}, 6);
}

struct Dock {
    // x0 and x1 are the panel's edges, c the cell size, l the left edge of the eight-cell column
    // centred in the panel, and w its width, 8 x c. `draw` fills them.
    float x0 = 0, x1 = 0, c = 0, l = 0, w = 0;
};

void docked_trade(const Kit& k, const Dock& d) {
    ui::Paint& p = k.p;
    // Everything between the two name bars hangs on the cell size. With c = 29, t is 4 x 29 + 70 =
    // 186 and the hero's bar starts at b = 242.
    const float l = d.l, w = d.w, t = 4 * d.c + 70, b = t + 56;
    name_bar(p, l, w, 39);
    name_bar(p, l, w, b);
    scaled(p, p.text(k.trade.partner, {l + 18, 43, w - 80}, NAME_BLUE, ui::LEFT, 7), 1.3f);
    const Band bd = band(k.trade.level);
    const std::string lv = bd.band == 400 ? std::string(i18n::tr("trade.lv_400"))
                                          : i18n::fill(i18n::tr("trade.lv_band"), {{"band", band_text(bd.band)}});
    p.bold(lv, {l + w - 70, 48, 64}, bd.colour, ui::RIGHT, 7);
    p.img("newui_item_money.OZT", {l, t + 2, 170, 26}, 6);
    p.bold(thousands(k.trade.their_zen), {l + 9, t + 10, 150}, zen_colour(k.trade.their_zen), ui::RIGHT, 7);
    accept_picture(p, {l + w - BW, t, BW, BH}, k.trade.their_ok, false);
    warning_one(p, {l, t + 30, w});
    scaled(p, p.bold(tooltip::gt(366) + " " + tooltip::gt(367), {l, t + 42, w}, WARN_BEIGE, ui::LEFT, 7), 0.85f);
    p.bold(k.hero, {l + 18, b + 9, w - 30}, NAME_BLUE, ui::LEFT, 7);
    lock_line(p, {l + 18, b + 10, w - 24});
    two_button(p, "newui_exit_00.OZT", {d.x0 + 10, BUTTON_Y, BW, BH}, 0);
    two_button(p, "newui_Bt_money01.OZT", {d.x0 + 10 + BW + 4, BUTTON_Y, BW, BH}, 1);
    // The money box fills what the buttons leave: 100.8 is the margin of 10 plus two buttons with
    // their gaps of 4, and 55.4 is the accept button with its margin and gap. A panel 300 wide
    // gives 143.8; from 326.2 on the cap of 170 holds.
    const float bar = std::min(d.x1 - 55.4f - (d.x0 + 100.8f), 170.0f);
    p.img("newui_item_money.OZT", {d.x0 + 100.8f, 398.325f, bar, 26}, 6);
    p.bold(thousands(k.trade.my_zen), {d.x0 + 109.8f, 406.325f, bar - 20}, zen_colour(k.trade.my_zen), ui::RIGHT, 7);
    accept_picture(p, {d.x1 - 10 - BW, BUTTON_Y, BW, BH}, k.trade.my_ok, true);
}

// Zen has a finished game text, while any other currency has its name filled into a translated
// sentence.
std::string closing_two(const tooltip::Currency& c) {
    if (c.kind == tooltip::Currency::Zen) return tooltip::gt(1135);
    return i18n::fill(i18n::tr("trade.is_done_in_c"), {{"c", c.name()}});
}

// With the store closed the picture is still drawn but dimmed and without a Btn, so it takes no
// clicks.
void close_store_button(ui::Paint& p, ui::Box at, bool open) {
    if (open) return two_button(p, "newui_Bt_closeshop.OZT", at, 5);
    if (auto e = p.crop("newui_Bt_closeshop.OZT", at, {0, 0, 36, 29}, 7)) p.tint(*e, DIM);
}

void classic_store(const Kit& k, float x, bool own) {
    ui::Paint& p = k.p;
    p.frame_on({x, 0, 190, 429}, "");
    p.text(tooltip::gt(1102), {x, 15, 190}, STORE_ORANGE, ui::CENTRE, 6);
    p.stretch("newui_Box_openTitle.OZT", {x + 12, 49, 169, 26}, 6);
    // The own store has an editable title, which `store_button` reads back under the same WINDOW
    // and TITLE_FIELD. A visited store shows the seller's title as plain text instead.
    if (own) p.field(TITLE_FIELD, {x + 50, 56, 128, 14}, 25, false, 7);
    if (own && k.store.is_open) p.bold(tooltip::gt(1103), {x, 200, 190}, NOTICE_AMBER, ui::CENTRE, 7);
    if (!own && k.store.seller) p.bold(k.store.seller->title, {x, 58, 190}, SELLER_GREEN, ui::CENTRE, 7);
    p.bold(i18n::fill(i18n::tr("trade.prices_in_currency"), {{"currency", k.money.name()}}), {x, 178, 190}, RULE_YELLOW,
           ui::CENTRE, 7);
    p.bold(tooltip::gt(370), {x + 30, 230, 150}, STORE_RED, ui::LEFT, 7);
    const auto& rules = own ? RULES_OWN : RULES_VISITED;
    for (std::size_t i = 0; i < 5; ++i)
        scaled(p, p.text(tooltip::gt(rules[i]), {x + 30, 250 + 12.0f * float(i), 150}, RULE_YELLOW, ui::LEFT, 7), 0.9f);
    p.bold(tooltip::gt(1134), {x + 30, 320, 150}, STORE_RED, ui::LEFT, 7);
    p.bold(closing_two(k.money), {x + 30, 332, 150}, STORE_RED, ui::LEFT, 7);
    two_button(p, "newui_exit_00.OZT", {x + 13, 391, 36, 29}, 3);
    // A visitor gets the exit button alone; opening and closing belong to the own store.
    if (!own) return;
    two_button(p, "newui_Bt_openshop.OZT", {x + 53, 391, 36, 29}, 4);
    close_store_button(p, {x + 93, 391, 36, 29}, k.store.is_open);
}

void docked_store(const Kit& k, const Dock& d, bool own) {
    ui::Paint& p = k.p;
    const float l = d.l, w = d.w, c4 = 4 * d.c;
    p.crop("newui_Box_openTitle.OZT", {l, 41, 33, 26}, {0, 0, 33, 26}, 6);
    // The middle slice takes what the fixed ends of 33 and 6 leave, so the three add up to w: for
    // w = 232 that is 33 + 193 + 6.
    p.crop("newui_Box_openTitle.OZT", {l + 33, 41, std::max(0.0f, w - 39), 26}, {33, 0, 163, 26}, 6);
    p.crop("newui_Box_openTitle.OZT", {l + w - 6, 41, 6, 26}, {163, 0, 169, 26}, 6);
    if (own) p.field(TITLE_FIELD, {l + 38, 48, w - 44, 14}, 25, false, 7);
    if (!own && k.store.seller) p.bold(k.store.seller->title, {l, 49, w}, SELLER_GREEN, ui::CENTRE, 7);
    scaled(p,
           p.bold(i18n::fill(i18n::tr("trade.prices_in_currency"), {{"currency", k.money.name()}}), {l, c4 + 78, w}, RULE_YELLOW,
                  ui::CENTRE, 7),
           1.2f);
    if (own && k.store.is_open) p.bold(tooltip::gt(1103), {l, c4 + 93, w}, NOTICE_AMBER, ui::CENTRE, 7);
    p.bold(tooltip::gt(370), {l, c4 + 108, w}, STORE_RED, ui::LEFT, 7);
    const auto& rules = own ? RULES_OWN : RULES_VISITED;
    // The lines sit 14 apart, from c4 + 122 to c4 + 178, which leaves the closing text at c4 + 198
    // clear of them.
    for (std::size_t i = 0; i < 5; ++i)
        scaled(p, p.text(tooltip::gt(rules[i]), {l, c4 + 122 + 14.0f * float(i), w}, RULE_YELLOW, ui::LEFT, 7), 1.05f);
    p.bold(tooltip::gt(1134) + " " + closing_two(k.money), {l, c4 + 198, w}, STORE_RED, ui::LEFT, 7);
    two_button(p, "newui_exit_00.OZT", {l, BUTTON_Y, BW, BH}, 3);
    if (!own) return;
    two_button(p, "newui_Bt_openshop.OZT", {l + 47.4f, BUTTON_Y, BW, BH}, 4);
    close_store_button(p, {l + 94.8f, BUTTON_Y, BW, BH}, k.store.is_open);
}

// Without a dock classic_x is dereferenced unchecked, so the caller must pass at least one of the
// two. `draw` does so by returning early when d.shop is empty. Any other shop name draws nothing
// here.
void draw_kind(const Kit& k, std::optional<float> classic_x, const std::optional<Dock>& dock) {
    const std::string_view kind = k.open.shop->name;
    if (kind == "trade") {
        if (dock) docked_trade(k, *dock);
        else classic_trade(k, *classic_x);
    } else if (kind == "store" || kind == "purchase") {
        if (dock) docked_store(k, *dock, kind == "store");
        else classic_store(k, *classic_x, kind == "store");
    }
}

}  // namespace

void draw(ui::Canvas canvas, Res<windows::Open> open, Res<Trade> trade, Res<Store> store, std::optional<Res<hud::Stats>> stats,
          MapRes map, Zen zen, Local<std::optional<Drawn>> drawn) {
    // Redrawing hangs on these three resources. A change in the stats, the map or the zen alone
    // does not trigger it, although all of them feed the picture.
    if (!open.is_changed() && !trade.is_changed() && !store.is_changed()) return;
    // The paint is taken before the returns below, so a change that leaves no shop window still
    // reaches the canvas, with nothing drawn on it.
    ui::Paint p = canvas.paint(WINDOW);
    if (!open->shop) return;
    const windows::Docks d = windows::docks(*open);
    if (!d.shop) return;
    p.z = -1;  // the window's frame stays under the grids' cell boxes
    const Kit k{p, *open, *trade, *store, stats ? std::string_view((*stats)->name) : std::string_view(), currency(map, zen)};
    std::optional<Dock> dock;
    if (d.two) {
        if (const auto i = d.two->showing(windows::Pane::Kind::Dock)) {
            const windows::Rect& r = d.two->panels[*i];
            // The trade's cell is capped at 29, so the offsets in `docked_trade` that grow with 4
            // x c stop at t = 186, above the fixed button row.
            const float c = open->shop->name == "trade" ? std::min(d.two->cell, 29.0f) : d.two->cell;
            // The column of eight cells is centred and rounded to a whole position. A panel from
            // 320 to 640 with c = 29 gives l = 480 - 116 = 364 and w = 232.
            dock = Dock{r.x0, r.x1, c, std::round((r.x0 + r.x1) / 2 - 4 * c), 8 * c};
        }
        // In the two-panel layout with no dock pane showing, nothing is drawn; the classic window
        // is not a fallback.
        if (!dock) return;
    }
    draw_kind(k, d.shop, dock);
    if (dock) {
        const Drawn now{open->shop->name, {dock->x0, 0, dock->x1, 429}};
        // Logs when the kind or the panel's place differs from the last logged one, not at each
        // redraw. The cell size is printed but is not part of the comparison.
        if (*drawn != now) {
            engine::log::info("trade: {} drawn as a panel at ({}, {})-({}, {}), cell {}", now.kind, dock->x0, 0, dock->x1, 429,
                              dock->c);
            *drawn = now;
        }
    }
}

// [SECTION] Buttons

namespace {

void store_button(std::uint8_t n, Core& core, Screen& screen, Hero& hero, Log& log) {
    Store& s = *core.store;
    if (n == 3) {
        engine::log::info("store: window closed by its button");
        // Only the window goes. An own store stays open for sale, and for a visited one `closed`
        // finds the seller still set without a purchase window and sends the leave packet.
        screen.open->shop.reset();
        screen.open->held.reset();
    } else if (n == 4) {
        const std::string title(text::trim(screen.fields.read().get(WINDOW, TITLE_FIELD)));
        // all_of is true for an empty stock, which is why the test below asks for a non-empty
        // stock as well.
        const bool priced = std::ranges::all_of(s.stock, [&](const auto& kv) { return s.prices.contains(kv.first); });
        if (!title.empty() && !s.stock.empty() && priced) {
            // A store that is already open is sent again at once with its current title. Opening a
            // closed one goes through a question first, under the asker name "store open".
            if (s.is_open) open_store(hero.line, s, *screen.open, screen.fields.read());
            else screen.asks->ask("store open", 0, tooltip::gt(1131));
            return;
        }
        engine::log::info("store: no title or price");
        say(log, tooltip::gt(1119), RED);
        // Marks just the slots without a price: with stock in slots 3 and 4 and a price for 3,
        // slot 4 is added. When only the title is missing, nothing is marked.
        for (const auto& [slot, item] : s.stock)
            if (!s.prices.contains(slot)) s.unpriced.insert(slot);
    } else if (n == 5) {
        if (!s.is_open) return;
        engine::log::info("store: close");
        send(hero.line, close_store_packet());
        // The flag drops as soon as the packet is sent, without waiting for a reply, so a second
        // press ends at the check above.
        s.is_open = false;
        screen.open->inventory = false;
        screen.open->held.reset();
    }
}

}  // namespace

void buttons(Buttons pressed, Core core, Screen screen, Hero hero, Log log, MessageWriter<ui::Submit> submit) {
    const float now = hero.now();
    for (auto [state, btn] : pressed) {
        if (state != engine::ui::Interaction::Pressed) continue;
        const bool holding = screen.open.read().held.has_value();
        switch (btn.n) {
            case 0:
                // An item held on the pointer blocks both cancel and accept until it is put down.
                if (holding) break;
                engine::log::info("trade: cancel");
                send(hero.line, cancel_packet());
                core.ledger->cancel("its cancel button", hero.items(), now);
                *core.trade = Trade{};
                if (shop_is(screen.open.read(), "trade")) {
                    // The shop entry is not reset here: a countdown is set for it, while the
                    // inventory and the held item go at once.
                    screen.panes->close_countdown = 4;
                    screen.open->inventory = false;
                    screen.open->held.reset();
                }
                break;
            case 1:
                // A prompt already waiting is left alone, so asking for zen cannot replace an
                // unanswered price prompt.
                if (!core.prompt.read().ask) show_prompt(*core.prompt, *screen.panes, *screen.fields, Ask{Ask::Zen{}});
                break;
            case 2: {
                if (holding) break;
                // The lock refuses the press in both directions, on and off. At exactly lock_until
                // the press counts again, the same border that `tint` uses for the red picture.
                if (now < core.trade.read().lock_until) {
                    // The window's lock line says how long (see tint).
                    engine::log::info("trade: accept refused, {} s left of the lock",
                                      accept_wait(core.trade.read().lock_until, now));
                    break;
                }
                const bool on = !core.trade.read().my_ok;
                core.trade->my_ok = on;
                engine::log::info("trade: accept {}", on);
                send(hero.line, button_packet(on));
                break;
            }
            case 3:
            case 4:
            case 5: store_button(btn.n, core, screen, hero, log); break;
            // The button checks nothing itself: it writes the submit message that `submits` reads,
            // where the amount is tested.
            case 6: submit.write(ui::Submit{PROMPT, AMOUNT}); break;
            // Closing the pane leaves the ask set, and by that `closed` recognises a prompt given
            // up and tidies up after it.
            case 7: screen.panes->close(PROMPT); break;
            case 8:
            case 9: {
                // The challenger is taken out before the box closes. Otherwise `closed` would find
                // a challenger without a box and send a refusal on top of this answer.
                auto c = std::exchange(core.duel->challenger, std::nullopt);
                if (c) duel_answer(hero.line, btn.n == 8, c->key, c->name);
                screen.panes->close(DUEL_BOX);
                break;
            }
            default: break;
        }
    }
}

// [SECTION] Prompt

void submits(MessageReader<ui::Submit> submitted, Core core, Screen screen, Hero hero) {
    for (const ui::Submit& s : submitted.read()) {
        if (s.window != PROMPT || s.field != AMOUNT) continue;
        const std::uint32_t n = digits(screen.fields.read().get(PROMPT, AMOUNT));
        // A copy, because the ask in the resource is reset below while its slot is still needed
        // afterwards.
        const std::optional<Ask> ask = core.prompt.read().ask;
        // An amount of 0 is ignored before anything is cleared, so the prompt stays up with its
        // field as it was.
        if (!ask || n == 0) continue;
        screen.fields->take(PROMPT, AMOUNT);
        // The ask goes before the pane, so `closed` finds no ask and does not treat a confirmed
        // prompt as one given up.
        core.prompt->ask.reset();
        screen.panes->close(PROMPT);
        if (const auto* price = std::get_if<Ask::Price>(&ask->what)) {
            Store& st = *core.store;
            st.pending_price = {true, price->slot, n};
            // The minimum stays 0 when there is no store window, grid or item for the slot, and
            // then any price is sent without a question.
            std::int64_t minimum = 0;
            if (shop_is(screen.open.read(), "store"))
                if (const windows::Grid* g = screen.open.read().shop->grid(GRID_STORE); g && price->slot >= STORE_FIRST) {
                    const auto it = g->items.find(std::uint8_t(price->slot - STORE_FIRST));
                    if (it != g->items.end()) minimum = item_info::value(it->second, 2);
                }
            const bool jewels = currency(hero.map, hero.zen).kind != tooltip::Currency::Zen;
            // A price in another currency skips the minimum. In zen, with a minimum of 5000, a
            // price of 5000 is sent at once and 4999 asks first; pending_price already holds slot
            // and amount for the answer.
            if (jewels || std::int64_t(n) >= minimum) send_price(hero.line, price->slot, n);
            else screen.asks->ask("store cheap", price->slot, tooltip::fmt(1132, thousands(n)) + "\n" + tooltip::gt(1133));
            continue;
        }
        const Trade& t = core.trade.read();
        const std::uint32_t bag = hero.stats ? (*hero.stats)->zen : 0;
        // Zen already offered counts as available, since the new amount is measured against offer
        // and bag together: 300 offered and 700 in the bag allow 1000 but not 1001. The sum is
        // made in 64 bits so that it cannot wrap.
        if (std::uint64_t(t.my_zen) + bag < n) {
            screen.asks->tell(tooltip::gt(423));
            continue;
        }
        // An accept given for the old offer is withdrawn first, and its packet leaves before the
        // one with the new amount.
        if (t.my_ok) {
            core.trade->my_ok = false;
            send(hero.line, button_packet(false));
        }
        // Only changing an existing offer starts the lock; the first amount put in does not.
        if (t.my_zen != 0) core.trade->lock_until = hero.now() + LOCK_SECONDS;
        engine::log::info("trade: zen {}", n);
        // Notes the requested amount only; my_zen is not changed here.
        core.trade->zen_asked = n;
        send(hero.line, zen_packet(n));
    }
}

// [SECTION] Closing

void closed(Core core, Screen screen, Hero hero) {
    // A duel box shut without pressing either answer counts as a refusal.
    if (core.duel.read().challenger && !screen.panes.read().is_open(DUEL_BOX)) {
        auto c = std::exchange(core.duel->challenger, std::nullopt);
        duel_answer(hero.line, false, c->key, c->name);
    }
    if (core.trade.read().active) {
        if (screen.open.read().npc) {
            engine::log::info("trade: the talk with {} is dropped unsent: no NPC close during a trade",
                              shown(screen.open.read().npc->name));
            screen.open->npc.reset();
        }
        if (!shop_is(screen.open.read(), "trade")) {
            engine::log::info("trade: cancel (window closed)");
            *core.trade = Trade{};
            send(hero.line, cancel_packet());
            core.ledger->cancel("window closed", hero.items(), hero.now());
        }
    }
    if (core.store.read().seller && !shop_is(screen.open.read(), "purchase")) {
        // Moves the seller out and empties the field in one step, so the leave packet is sent once
        // and still has key and name.
        const Seller s = *std::exchange(core.store->seller, std::nullopt);
        engine::log::info("store: stop browsing {}", shown(s.name));
        send(hero.line, leave_packet(s.key, s.name));
    }
    const Prompt& pr = core.prompt.read();
    if (!pr.ask) return;
    const bool pane = screen.panes.read().is_open(PROMPT);
    // Restores the price that stood before the prompt. Clearing `on` makes it work once, so a
    // later call cannot overwrite a newer price.
    const auto put_back = [&] {
        if (!core.store.read().previous_price.on) return;
        const SlotPrice p = core.store.read().previous_price;
        core.store->previous_price.on = false;
        core.store->prices[p.slot] = p.price;
    };
    if (pr.kind() == 0) {
        // A zen prompt lasts while the trade runs and its pane is open. Losing either one drops
        // the ask.
        if (core.trade.read().active && pane) return;
        if (!core.trade.read().active) put_back();
        core.prompt->ask.reset();
        return;
    }
    if (pane) return;
    const std::uint8_t slot = std::get<Ask::Price>(pr.ask->what).slot;
    // The price prompt was given up. With the store window still there the slot goes to take_back,
    // with a null inventory when there is none; without the window just the earlier price is
    // restored.
    if (shop_is(screen.open.read(), "store")) take_back(*screen.open, hero.inv ? &**hero.inv : nullptr, *core.store, hero.line, slot);
    else put_back();
    core.prompt->ask.reset();
}

// [SECTION] Tint and accept-off

void tint(Clock clock, Res<Trade> trade, AcceptPics pictures, BlinkTexts texts, LockTexts locks) {
    const float now = now_of(clock);
    const bool locked = trade->lock_until > now;
    const Color want = locked ? Color::linear8(255, 0, 0) : Color::linear8(255, 255, 255);
    for (auto image : pictures)
        if (image.read().color != want) image->color = want;
    const std::string lock =
        locked ? i18n::fill(i18n::tr("trade.accept_again_in_left_s"), {{"left", fmt::format("{}", accept_wait(trade->lock_until, now))}})
               : std::string();
    // Texts are written only when they differ. Once the lock has run out the string is empty,
    // which wipes the line.
    for (auto text : locks)
        if (text.read().text != lock) {
            // Logged when the line goes from empty to filled, not at each second counted down.
            if (text.read().text.empty()) engine::log::info("trade: the window says \"{}\"", lock);
            text->text = lock;
        }
    // The wave runs from 75 to 475 and is cut at 255, so alpha swings between about 0.29 and 1 and
    // rests at full for over half of each 1.26 second cycle.
    const float a = std::min(200.0f * std::sin(now * 1000.0f / 200.0f) + 275.0f, 255.0f) / 255.0f;
    for (auto colour : texts)
        if (colour.read().color.a != a) {
            Color c = colour.read().color;
            c.a = a;
            colour->color = c;
        }
}

void uncheck_first(Mouse mouse, PrimaryWindow window, std::optional<Res<hud::Display>> display, Res<windows::Open> open,
                   Res<ui::Asks> asks, ResMut<Trade> trade, Clock clock, Line line) {
    // A waiting message box keeps its clicks to itself: while one is up, a press over the offer
    // changes nothing here.
    if (!trade.read().active || asks->busy() || !mouse) return;
    const bool right = (*mouse)->just_pressed(engine::input::MouseButton::Right);
    const bool left = (*mouse)->just_pressed(engine::input::MouseButton::Left);
    if (!right && !left) return;
    const engine::window::Window* w = nullptr;
    for (const engine::window::Window& win : window) w = &win;
    if (!w || !display) return;
    const auto p = windows::cursor_virt(*w, **display);
    if (!p || !shop_is(*open, "trade")) return;
    const auto r = open->grid_rect(GRID_MINE);
    if (!r || !r->contains(*p)) return;
    // Any left or right press inside the hero's own grid takes the accept back, even before an
    // item has moved.
    if (trade.read().my_ok) {
        engine::log::info("trade: accept off (moving)");
        trade->my_ok = false;
        send(line, button_packet(false));
    }
    // Only the right button starts the lock here, and only over a grid of the hero's own offer.
    if (right) {
        const auto hit = open->grid_at(*p);
        if (hit && hit->kind == GRID_MINE) trade->lock_until = now_of(clock) + LOCK_SECONDS;
    }
}

}  // namespace trade
