// The card's systems: opening a card, its requests and their answers, drawing the card and
// carrying out its buttons.
#include "player_info/systems.hpp"

#include <fmt/format.h>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "vocab/wiki/class.hpp"
#include "wiki/open.hpp"

namespace player_info {

using namespace engine::ecs;
using cmdwin::Cmd;

namespace {

constexpr chat::Colour BLUE = chat::Colour::linear(100 / 255.0f, 150 / 255.0f, 1, 1);
constexpr chat::Colour AMBER = chat::Colour::linear(1, 210 / 255.0f, 100 / 255.0f, 1);
constexpr engine::render::Color GREY_TEXT = engine::render::Color::linear(120 / 255.0f, 120 / 255.0f, 120 / 255.0f, 1);
constexpr engine::render::Color REASON = engine::render::Color::linear(200 / 255.0f, 150 / 255.0f, 90 / 255.0f, 1);
constexpr engine::render::Color GUILD_LINE = engine::render::Color::linear(200 / 255.0f, 200 / 255.0f, 220 / 255.0f, 1);

// Only the presence of the variable counts, not its value.
bool phone() { return env::present("VORN_PHONE"); }

void line(chat::ChatLog* log, std::string text, chat::Colour colour) {
    if (log) log->push(std::move(text), colour);
}

std::string result_text(const web::Result& r) {
    if (!r) return "error " + text::debug(r.error());
    return fmt::format("{} {}", r->status, text::debug_cut(r->body));
}

// The label of a command on the card: "Join party" for Join.
std::string card_label(Cmd c) {
    return c == Cmd::Join ? std::string(i18n::tr("player_info.join_party")) : cmdwin::name(c);
}

std::string profile_text(const Web& web, const Card& card) { return fmt::format("{}:{}", realm(web.offset()), card.name); }

}  // namespace

Facts Ctx::facts() const {
    static const hud::Stats no_stats;
    static const guild::Guild no_guild;
    static const party::Party no_party;
    return {st ? **st : no_stats, guild ? **guild : no_guild, party ? **party : no_party, store ? &**store : nullptr};
}

// None until there is a last login that carries credentials; player_info::send then logs and sends
// nothing.
std::optional<std::pair<std::string, std::string>> Web::account() const {
    if (!last || !(*last)->creds) return std::nullopt;
    return std::pair{(*last)->creds->account, (*last)->creds->password};
}

void Web::send(Pick pick, Op op, std::string name, std::string kind) const {
    player_info::send(*link, account(), offset(), pick, op, std::move(name), std::move(kind));
}

// Opens the card for another player or refreshes it for the same one. It sends nothing itself: it
// sets want, which ask picks up later in the same chain of systems.
void show(Card& card, ui::Panes& panes, std::uint16_t key, std::string name, std::string class_text,
          std::optional<std::string> guild, bool ours) {
    engine::log::info("player_info: card of {} ({}, guild {}{})", text::debug(name), text::debug(class_text),
                      guild ? text::debug(*guild) : "none", ours ? ", ours" : "");
    // Starting from an empty card drops the former player's profile, commendations and pending
    // pick, so none of them can show under the new name.
    card = Card{};
    card.name = std::move(name);
    card.class_text = std::move(class_text);
    card.guild_text = std::move(guild);
    card.key = key;
    card.ours = ours;
    card.want = true;
    // The equipment window and the picker draw on the card's state, so they may not stay open over
    // a change of player.
    panes.close(GEAR);
    panes.close(PICK);
    const std::optional<ui::Rect> now = panes.rect(CARD);
    // A card that is already open keeps its corner. The height of 200 given below is provisional:
    // card_window sets the real size from the layout.
    const glm::vec2 at = now ? now->min() : glm::vec2{130, 50};
    panes.open(CARD, at, {phone() ? 250.0f : 240.0f, 200.0f});
}

// Carries out one press. Wiki buttons need a chat log to open their link, commands go out as
// messages, and the remaining buttons open a window beside the card.
void act(const Btn& btn, Card& card, ui::Panes& panes, chat::ChatLog* log, const Ctx& ctx, MessageWriter<cmdwin::Command>& commands,
         const Web& web) {
    engine::log::info("player_info: {} pressed on {}", text(btn), text::debug(card.name));
    const std::optional<ui::Rect> at = panes.rect(CARD);
    const std::optional<Span> span = at ? std::optional(Span{at->x0, at->y0, at->x1}) : std::nullopt;
    if (std::holds_alternative<Btn::Profile>(btn.what)) {
        if (log) wiki::open({wiki::Thing::Profile{profile_text(web, card)}}, card.name, *log, web.tag());
    } else if (std::holds_alternative<Btn::Stall>(btn.what)) {
        std::string t = profile_text(web, card);
        // The stall address is the profile text with a slash in place of the colon: "1x:Name"
        // becomes "1x/Name".
        std::ranges::replace(t, ':', '/');
        if (log) wiki::open({wiki::Thing::Stall{t}}, card.name, *log, web.tag());
    } else if (const Cmd* c = std::get_if<Cmd>(&btn.what)) {
        // The verdicts are worked out afresh at the press, because the party, guild or stats may
        // have changed since the button was drawn. A command can thus be missing or greyed here
        // although the card showed it as usable.
        const std::vector<Entry> list = ctx.commands(card);
        const auto it = std::ranges::find(list, *c, &Entry::first);
        if (it == list.end()) {
            engine::log::info("lookup: {} is not on {}'s card", cmdwin::word(*c), text::debug(card.name));
        } else if (const auto* why = std::get_if<cmdwin::Why>(&it->second)) {
            engine::log::info("lookup: {} on {} greyed: {}", cmdwin::word(*c), text::debug(card.name), cmdwin::word(*why));
            line(log, fmt::format("{}: {}", cmdwin::name(*c), player_info::why(*why)), AMBER);
        } else {
            engine::log::info("lookup: {} -> {} ({})", cmdwin::name(*c), text::debug(card.name), card.key);
            // The command carries the key stored by show, not the name. The card closes only on
            // this path; a greyed command leaves it open.
            commands.write(cmdwin::Command{*c, card.key});
            panes.close(CARD);
        }
    } else if (std::holds_alternative<Btn::Gear>(btn.what)) {
        const float x = gear_x(span);
        // With a profile the height is 140 plus 30 for each worn item, counting at least one row:
        // none gives 170, three give 230. Before a profile arrives it is 170 as well.
        const float h = !card.public_ ? 170 : 140 + 30 * float(std::max<std::size_t>(card.public_->worn.size(), 1));
        panes.open(GEAR, {x, 30}, {250, h});
    } else {
        // Whatever is left is Commend or Report, and neither can be used on the player's own card.
        if (card.ours) return;
        const Pick pick = std::holds_alternative<Btn::Commend>(btn.what) ? Pick::Commend : Pick::Report;
        card.pick = pick;
        panes.open(PICK, {pick_x(span, phone()), span ? span->top : 90}, {190, pick == Pick::Commend ? 274.0f : 227.0f});
        if (pick == Pick::Commend) {
            // The counts are emptied and marked busy until the Read answer arrives. Until then it
            // is unknown which kinds the player has already given, so pick_kind could not choose
            // between Give and Undo.
            card.kudos = Kudos{};
            card.kudos.busy = true;
            web.send(Pick::Commend, Op::Read, card.name, "");
        }
    }
}

// Carries out a press in the picker according to the pick that act stored. A commendation works as
// a switch and leaves the picker open; a report is sent once and closes it.
void pick_kind(std::string_view kind, Card& card, ui::Panes& panes, const Web& web) {
    if (card.ours || !card.pick) return;
    if (*card.pick == Pick::Commend) {
        // One commendation request at a time: the choice below rests on card.kudos.mine, which is
        // out of date until the last answer has been taken in.
        if (card.kudos.busy) {
            engine::log::info("player_info: {} waits for the last answer", text::debug(kind));
            return;
        }
        // With "fair" in mine, pressing it again sends Undo and the body's last line becomes
        // "-fair"; otherwise it sends Give.
        const bool mine = std::ranges::find(card.kudos.mine, kind) != card.kudos.mine.end();
        const Op op = mine ? Op::Undo : Op::Give;
        engine::log::info("lookup: commend {} on {} ({})", text::debug(kind), text::debug(card.name), word(op));
        // Cleared by handle once an answer bearing this card's name arrives, whether it succeeded
        // or not. A request refused for lack of a free worker is answered as well.
        card.kudos.busy = true;
        web.send(Pick::Commend, op, card.name, std::string(kind));
        return;
    }
    // A report does not wait for its answer: the pick is cleared and the picker closed at once,
    // and the outcome appears later as a chat line.
    web.send(Pick::Report, Op::Give, card.name, std::string(kind));
    card.pick.reset();
    panes.close(PICK);
}

// Applies one answer from the request threads. Answers can arrive after the player has opened
// another card, so they are matched by name: a Sheet for another name is discarded, while a
// commend or report answer still gets its chat line but leaves the card alone.
void handle(Reply reply, Card& card, ui::Panes& panes, chat::ChatLog* log) {
    if (auto* s = std::get_if<ReplyKinds::Sheet>(&reply)) {
        if (s->name != card.name) return;
        if (s->dropped) {
            line(log, std::string(i18n::tr("player_info.card_not_asked")), AMBER);
        } else if (!s->public_) {
            engine::log::info("player_info: {} public: nothing", text::debug(s->name));
        } else {
            const Public& p = *s->public_;
            engine::log::info("player_info: {} public: profile {}, equipment {} ({} worn), stall {}", text::debug(s->name),
                              p.shows_profile, p.shows_equipment, p.worn.size(), text::debug(p.showcase));
        }
        // Reached for all three outcomes above, so a dropped or empty profile also counts as
        // answered, with public_ left empty.
        card.public_ = std::move(s->public_);
        card.answered = true;
        return;
    }
    auto& a = std::get<ReplyKinds::Answer>(reply);
    engine::log::info("player_info: {} {} {} to {}: {}", word(a.pick), word(a.op), text::debug(a.kind), text::debug(a.name),
                      result_text(a.result));
    const bool ok = a.result && a.result->status == 200;
    const chat::Colour colour = ok ? BLUE : AMBER;
    // Dereferences the result, so it may only be called once a failed request has been ruled out;
    // both callers do that first.
    auto body_rule = [&] {
        line(log, explanation(a.result->body).value_or(std::string(i18n::tr("player_info.not_sent"))), colour);
    };
    if (a.pick == Pick::Report) {
        if (!a.result) line(log, std::string(i18n::tr("player_info.not_sent")), colour);
        else if (ok)
            line(log, i18n::fill(i18n::tr("player_info.reported"), {{"name", a.name}, {"reason", kind_label(Pick::Report, a.kind)}}),
                 colour);
        else body_rule();
        return;
    }
    // The chat lines below appear whichever card is open; only changes to the card and the picker
    // depend on this.
    const bool this_card = a.name == card.name;
    if (this_card) {
        // Released on failure too, or the picker would refuse every further press. When no counts
        // could be read, the former ones stay.
        card.kudos.busy = false;
        if (ok)
            if (auto& k = a.kudos) {
                // Each successful answer carries the full counts, so they replace the old ones
                // instead of being adjusted by one after a Give or an Undo.
                card.kudos = Kudos{std::move(k->first), std::move(k->second), true, false};
                engine::log::info("lookup: kudos of {}: {}, ours {}", text::debug(a.name), card.kudos.counts.size(),
                                  text::debug(card.kudos.mine));
            }
    }
    if (!a.result) return line(log, std::string(i18n::tr("player_info.not_sent")), colour);
    const std::uint16_t status = a.result->status;
    // A successful Read writes no chat line; its effect is the counts stored above.
    if (status == 200) {
        if (a.op == Op::Give)
            line(log, i18n::fill(i18n::tr("player_info.commended"), {{"name", a.name}, {"kind", kudos_label(a.kind)}}), colour);
        else if (a.op == Op::Undo)
            line(log, i18n::fill(i18n::tr("player_info.kudos_taken_back"), {{"kind", kudos_label(a.kind)}, {"name", a.name}}),
                 colour);
    } else if (status == 404) {
        // With status 404 there is nothing to pick from for this name, so the picker closes, but
        // only if it still belongs to this card.
        if (this_card) {
            card.pick.reset();
            panes.close(PICK);
        }
        line(log, i18n::fill(i18n::tr("player_info.no_kudos"), {{"name", a.name}}), colour);
    } else {
        body_rule();
    }
}

// If several requests to show a card arrive together, each replaces the one before, and the last
// one stays.
void look(MessageReader<wiki::ShowCard> asked, ResMut<Card> card, ResMut<ui::Panes> panes) {
    for (const wiki::ShowCard& c : asked.read()) show(*card, *panes, c.key, c.name, c.class_name, c.guild, c.is_self);
}

// The flag is looked at through read(), so an idle pass does not mark the card as changed and
// cause a redraw. It is cleared before the request goes out, so each opening asks once.
void ask(ResMut<Card> card, Web web) {
    if (!card.read().want) return;
    card->want = false;
    ask_profile(*web.link, web.offset(), card.read().name);
}

// Drains the answers that have arrived, without ever waiting for them. If the inbox is locked
// elsewhere, they stay in the channel for a later pass.
void receive(Web web, ResMut<Card> card, ResMut<ui::Panes> panes, Log log) {
    Link::Inbox& in = *web.link->inbox;
    std::unique_lock lock(in.lock, std::try_to_lock);
    if (!lock) return;
    for (;;) {
        auto r = in.rx.try_recv();
        if (!r) return;
        // The answer is applied to copies, which are written back only if they differ, so an
        // answer that alters nothing triggers no redraw. The copies are taken anew for each
        // answer, so a later one builds on the changes of an earlier one.
        Card next = card.read();
        ui::Panes p = panes.read();
        handle(std::move(*r), next, p, log ? &**log : nullptr);
        if (next != card.read()) *card = std::move(next);
        if (p != panes.read()) *panes = std::move(p);
    }
}

// Redraws the card only when something it shows may have changed. The order matters: list the
// commands, lay them out, fit the pane to the layout, then read its rectangle and paint.
void card_window(ui::Canvas canvas, ResMut<ui::Panes> panes, Res<Card> card, Ctx ctx, Local<Drawn> drawn) {
    const bool open = panes.read().is_open(CARD);
    std::vector<Entry> list = open ? ctx.commands(*card) : std::vector<Entry>{};
    // The command list is compared by value because its verdicts depend on stats, guild, party and
    // store, which change without touching the card or the panes.
    if (drawn->once && !panes.is_changed() && !card.is_changed() && list == drawn->commands) return;
    if (list != drawn->commands) {
        std::string names;
        for (const auto& [c, v] : list) {
            if (!names.empty()) names += ", ";
            names += cmdwin::name(c);
            if (const auto* w = std::get_if<cmdwin::Why>(&v)) names += fmt::format(" ({})", cmdwin::word(*w));
        }
        engine::log::info("lookup: {} commands on {}: {}", list.size(), text::debug(card->name), names);
    }
    drawn->once = true;
    drawn->commands = list;
    const bool ph = phone();
    const Layout lay = lay_out(stack(card->ours, card->public_, list, ph ? 3 : 2), ph);
    // The size depends on the rows, which grow or shrink with the profile and the commands. The
    // pane keeps its corner and is reopened only when the size differs, so the panes are not
    // marked changed on every redraw.
    if (const auto r = panes.read().rect(CARD); r && (r->width() != lay.width || r->height() != lay.height))
        panes->open(CARD, r->min(), {lay.width, lay.height});
    ui::Paint p = canvas.paint(CARD);
    p.z = depth_of(panes.read().ids(), CARD);
    const std::optional<ui::Rect> r = panes.read().rect(CARD);
    if (!r) return;
    const float x0 = r->x0, y0 = r->y0, w = r->width();
    p.frame_on({x0, y0, w, r->height()}, i18n::tr("wiki.player"));
    p.bold(card->name, {x0, y0 + 40, w}, ui::WHITE, ui::CENTRE, 8);
    std::string cls = card->class_text;
    if (card->public_ && card->public_->level)
        cls = i18n::fill(i18n::tr("player_info.class_level"), {{"class", card->class_text}, {"level", std::to_string(*card->public_->level)}});
    const std::string guild = card->guild_text ? i18n::fill(i18n::tr("wiki.guild_g"), {{"g", *card->guild_text}})
                                               : std::string(i18n::tr("wiki.no_guild"));
    // On a phone, class and guild share one line; otherwise they take two, 15 units apart.
    if (ph) {
        p.text(fmt::format("{} · {}", cls, guild), {x0, y0 + 56, w}, AMBER, ui::CENTRE, 8);
    } else {
        p.text(cls, {x0, y0 + 56, w}, AMBER, ui::CENTRE, 8);
        p.text(guild, {x0, y0 + 71, w}, GUILD_LINE, ui::CENTRE, 8);
    }
    for (const Placed& b : lay.buttons) {
        const ui::Line at{x0 + b.x, y0 + b.y, b.w};
        std::optional<Entity> e;
        if (std::holds_alternative<Btn::Profile>(b.btn.what)) {
            // The button itself has no text; its caption is drawn separately, to get the bold face
            // and its own colour.
            e = p.text_button("", at, 7);
            p.bold(i18n::tr("player_info.player_wiki"), {at.x, at.y + 9, at.w}, AMBER, ui::CENTRE, 9);
        } else if (const Cmd* c = std::get_if<Cmd>(&b.btn.what)) {
            // A greyed command is a blank, tinted button with two texts over it, the label and the
            // smaller reason below. It still receives CardButton further down, so pressing it
            // reaches act, which repeats the reason in the chat.
            if (const auto* why = std::get_if<cmdwin::Why>(&b.verdict)) {
                e = p.text_button("", at, 7);
                if (e) p.tint(*e, engine::render::Color::srgb(0.45f, 0.45f, 0.45f, 1));
                p.text(card_label(*c), {at.x, at.y + 3, at.w}, GREY_TEXT, ui::CENTRE, 9);
                const Entity reason = p.text(player_info::why(*why), {at.x, at.y + 16, at.w}, REASON, ui::CENTRE, 9);
                p.entity(reason).insert(hud::FontScale{0.8f});
            } else {
                e = p.text_button(card_label(*c), at, 7);
            }
        } else if (std::holds_alternative<Btn::Gear>(b.btn.what)) {
            e = p.text_button(i18n::tr("player_info.equipment"), at, 7);
        } else if (const auto* s = std::get_if<Btn::Stall>(&b.btn.what)) {
            e = p.text_button(i18n::plural("player_info.stall_items", s->count), at, 7);
        } else if (std::holds_alternative<Btn::Commend>(b.btn.what)) {
            e = p.text_button(i18n::tr("player_info.commend"), at, 7);
        } else {
            e = p.text_button(i18n::tr("player_info.report"), at, 7);
        }
        // Attaching the Btn value lets card_press pass on what was pressed without knowing the
        // layout. A button that could not be made is skipped.
        if (e) p.entity(*e).insert(CardButton{b.btn}).insert(ui::Clicks{});
    }
    // Centred along the bottom edge: on a card 240 wide the 36-wide picture starts at 102.
    if (auto close = p.picture_button("newui_exit_00.OZT", {x0 + (w - 36) / 2, r->y1 - 37, 36, 29}, 8))
        p.entity(*close).insert(ui::Close{CARD}).insert(ui::Clicks{});
}

// Handles at most one press per pass, since act may close the card or change the state the other
// buttons were drawn from.
void card_press(CardButtons buttons, ResMut<Card> card, ResMut<ui::Panes> panes, Log log, Ctx ctx,
                MessageWriter<cmdwin::Command> commands, Web web) {
    for (auto [i, b] : buttons) {
        if (i != engine::ui::Interaction::Pressed) continue;
        act(b.btn, *card, *panes, log ? &**log : nullptr, ctx, commands, web);
        return;
    }
}

// Runs on leaving play, so no player's card carries over into the next session.
void reset(ResMut<Card> card, std::optional<ResMut<windows::Pictures>> pictures) {
    *card = Card{};
    if (!pictures) return;
    auto& list = (*pictures).read().entries;
    // The list is searched through read() first, so the pictures are marked changed only when the
    // equipment window really has entries to remove.
    if (std::ranges::any_of(list, [](const auto& e) { return e.source == GEAR; }))
        std::erase_if((*pictures)->entries, [](const auto& e) { return e.source == GEAR; });
}

}  // namespace player_info
