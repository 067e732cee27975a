// The server's guild frames read into guild::Guild: member, assignment and alliance lists,
// notices, join and relationship questions and results, the master dialog, guild infos with
// their marks and the guild war. Pure over the guild state; guild::on_server carries out the
// rest (Out).
#include <algorithm>

#include "engine/base/text.hpp"
#include "engine/base/bytes.hpp"
#include "engine/log/log.hpp"
#include "guild/guild.hpp"
#include "net/ids.hpp"
#include "net/parse.hpp"
#include "tooltip/texts.hpp"

namespace guild {

namespace {

using Frame = std::span<const std::uint8_t>;

constexpr std::uint8_t C1 = 0xC1, C3 = 0xC3;
// Measured against the same clock as Ctx::now, which stamps each request in Guild::asked.
constexpr float ASK_EVERY = 5.0f;
// Counts the first request too, so a guild that never answers is asked for five times in all.
constexpr std::uint8_t MOST_ASKS = 5;
// Row sizes in bytes. An alliance row is 1 byte, a 32-byte mark and an 8-byte name, 41 together.
constexpr std::size_t MEMBER_ROW = 13, ASSIGN_ROW = 12, ALLY_ROW = 41, MOST_NOTICE = 256;
// Far above what a game world holds; a server naming ever new guilds or notices stops here.
constexpr std::size_t MOST_GUILDS = 1024, MOST_NOTICES = 64;
// The three RESULTS values are bases to which the server's result code is added: join result 1
// shows text 504. CREATE_FAILED and JOIN_ASK are used as they are.
constexpr std::uint32_t JOIN_RESULTS = 503, KICK_RESULTS = 511, CREATE_FAILED = 516, JOIN_ASK = 429;
constexpr std::uint32_t WAR_RESULTS = 519, WAR_ENDS = 527, WAR_STOPPED = 480;

// Tolerates short frames: a start at or past the end gives an empty string, and a field cut off by
// the end is read as far as it goes.
std::string text_at(Frame f, std::size_t at, std::size_t width) {
    if (at >= f.size()) return {};
    return net::cstr(f.subspan(at, std::min(width, f.size() - at)));
}
std::uint16_t id_at(Frame f, std::size_t at) { return net::id_be(f, at); }
// Gives 0 when the four bytes are not all there, so a caller cannot tell a missing number from a
// real zero.
std::uint32_t le32(Frame f, std::size_t at) {
    return bytes::le<std::uint32_t>(f, at).value_or(0);
}
// Has no bounds check of its own: the caller must have made sure that 32 bytes follow `at`. The
// 57-byte minimum for guild_info and the fixed 41-byte rows of alliance do that.
std::span<const std::uint8_t, 32> mark_at(Frame f, std::size_t at) { return f.subspan(at).first<32>(); }

void say(Out& out, std::uint32_t text, bool good) { out.chat.push_back({tooltip::gt(text), good ? BLUE : RED}); }

// [SECTION] Lists

void members(Frame f, Guild& g) {
    std::vector<Member> rows;
    const std::size_t n = f[5];
    // The count in the frame is only an upper limit; a row is read if it fits whole. With a count
    // of 5 in a 50-byte frame, rows end at 37, 50 and 63, so two are taken.
    for (std::size_t i = 0; i < n && 24 + MEMBER_ROW * (i + 1) <= f.size(); ++i) {
        const Frame r = f.subspan(24 + MEMBER_ROW * i, MEMBER_ROW);
        // Byte 11 holds two values, a flag in the top bit and a number in the other seven: 0x83
        // reads as true and 3.
        rows.push_back({net::cstr(r.first(10)), (r[11] & 0x80) != 0, std::uint8_t(r[11] & 0x7F), r[12]});
    }
    sort_members(rows);
    List l{text_at(f, 13, 8), std::move(rows), le32(f, 8), f[4] != 0};
    engine::log::info("guild: list of {} (score {}, rival {})", l.members.size(), l.score, text::debug(l.rival));
    g.list = std::move(l);
    // The pick belonged to the replaced list, whose rows may have been others or in another order.
    g.picked_member.reset();
}

// Records which guild and role each listed player has, and requests the info of guilds not met
// before. The answers arrive as 66 frames and end up in guild_info.
void assignments(Frame f, Guild& g, const Ctx& ctx, Out& out) {
    const std::size_t n = f[4];
    bool ours = false;
    for (std::size_t i = 0; i < n && 5 + ASSIGN_ROW * (i + 1) <= f.size(); ++i) {
        const Frame r = f.subspan(5 + ASSIGN_ROW * i, ASSIGN_ROW);
        const Place p{le32(r, 0), r[4]};
        const std::uint16_t id = id_at(r, 7);
        if (id == HERO_KEY) {
            g.own = p;
            if (const Known* k = g.known_of(p.number)) engine::log::info("guild: me {} role {}", text::debug(k->name), p.role);
        } else {
            engine::log::debug("guild: {} is in guild {} role {}{}", id, p.number, p.role, (r[7] & 0x80) ? " (new)" : "");
            // Stored before the checks below, so a player's place is known even when its guild's
            // info is not requested.
            g.assigned.insert_or_assign(id, p);
        }
        // Tested after `g.own` may have been set from this same row, so the hero's own row always
        // counts as ours.
        ours |= g.own && g.own->number == p.number;
        // Twenty players of one new guild lead to a single request: the first row enters it in
        // `asked` and the others stop here. Repeats are left to ask_again.
        if (g.known.contains(p.number) || g.asked.contains(p.number)) continue;
        if (g.asked.size() >= MOST_GUILDS) {
            engine::log::warn("guild: {} guilds asked about already; guild {} is not asked", g.asked.size(), p.number);
            continue;
        }
        engine::log::debug("guild: 66 request {}", p.number);
        // The request counts as try 1, and its time starts the ASK_EVERY wait.
        g.asked.insert_or_assign(p.number, Asked{ctx.now, 1});
        out.send.push_back(info_request(p.number));
    }
    // Sent once after the loop, however many rows concerned our guild, and only while the window
    // is there to show the list.
    if (ours && ctx.window_open) out.send.push_back(list_request());
}

void alliance(Frame f, Guild& g, const Ctx& ctx) {
    const std::size_t n = f[4];
    std::vector<Ally> rows;
    for (std::size_t i = 0; i < n && 8 + ALLY_ROW * (i + 1) <= f.size(); ++i) {
        const Frame r = f.subspan(8 + ALLY_ROW * i, ALLY_ROW);
        // ctx.picture is optional; without it the ally gets a default Picture and keeps its name.
        rows.push_back({r[0], ctx.picture ? ctx.picture(unpack_mark(mark_at(r, 1))) : Picture{}, text_at(r, 33, 8)});
    }
    engine::log::info("guild: alliance of {}", rows.size());
    g.allies = std::move(rows);
    // As with members, a pick does not carry over to the new list.
    g.picked_ally.reset();
}

void guild_info(Frame f, Guild& g, const Ctx& ctx) {
    const std::uint32_t number = le32(f, 4);
    Known k{text_at(f, 9, 8), text_at(f, 17, 8), {}};
    engine::log::debug("guild: info {} {} alliance {}", number, text::debug(k.name), text::debug(k.alliance));
    if (g.own && g.own->number == number) engine::log::info("guild: me {} role {}", text::debug(k.name), g.own->role);
    // The cap stops new guilds only; one already known can still be updated when the table is
    // full.
    if (!g.known.contains(number) && g.known.size() >= MOST_GUILDS) {
        engine::log::warn("guild: {} guilds known already; the info of {} is dropped", g.known.size(), number);
        return;
    }
    // Made after the cap check, so a dropped info creates no picture.
    if (ctx.picture) k.mark = ctx.picture(unpack_mark(mark_at(f, 25)));
    g.known.insert_or_assign(number, std::move(k));
}

// [SECTION] Questions and results

void join_request(Frame f, const Ctx& ctx, Out& out) {
    const std::uint16_t id = id_at(f, 3);
    // Without a name lookup the player is shown by number, such as "#513".
    const std::string name = ctx.name_of ? ctx.name_of(id) : "#" + std::to_string(id);
    engine::log::info("guild: join request from {}", text::debug(name));
    out.asks.push_back({"guild.join", id, name + "\n" + tooltip::gt(JOIN_ASK)});
}

void relation_request(Frame f, const Guild& g, const Ctx& ctx, Out& out) {
    const std::uint8_t t = f[3], k = f[4];
    const std::uint16_t id = id_at(f, 5);
    engine::log::info("guild: relationship request {}/{} from {}", t, k, id);
    const std::optional<Place> p = g.place_of(id);
    // The asker is named by its guild if both its place and that guild's info are known, otherwise
    // by player name, and failing that by number.
    const Known* known = p ? g.known_of(p->number) : nullptr;
    const std::string name = known ? known->name : ctx.name_of ? ctx.name_of(id) : "#" + std::to_string(id);
    const std::uint32_t second = t == 1 ? (k == 1 ? 1281 : 1282) : (k == 1 ? 1286 : 1285);
    std::string text = tooltip::fmt(t == 1 ? 1280 : 1284, name) + "\n" + tooltip::gt(second) + "\n" + tooltip::gt(1283);
    // Type, kind and id are packed into one number for the answer to be built from: type 1, kind
    // 2, id 0x0123 gives 0x01020123.
    out.asks.push_back({"guild.rel", std::uint32_t(t) << 24 | std::uint32_t(k) << 16 | id, std::move(text)});
}

void relation_result(Frame f, Guild& g, const Ctx& ctx, Out& out) {
    const std::uint8_t t = f[3], k = f[4], r = f[5];
    engine::log::info("guild: relationship result {}/{} = {}", t, k, r);
    say(out, relation_text(t, k, r), r == 1);
    // Only result 1 changes anything; for the others the chat line is all.
    if (r != 1) return;
    out.send.push_back(list_request());
    // The alliance list is now out of date. With its tab in view it is requested at once and
    // marked as asked; otherwise the cleared flag leaves the request open for later.
    g.allies_asked = false;
    if (ctx.window_open && g.tab == 2) {
        g.allies_asked = true;
        out.send.push_back(alliance_request());
    }
}

void left(Frame f, Guild& g, const Ctx& ctx, Out& out) {
    const std::uint16_t id = id_at(f, 3);
    // The top bit of the first id byte is a flag of its own, used here only for the log.
    engine::log::info("guild: {} left (master {})", id, (f[3] & 0x80) != 0);
    // When the hero is the one who left, its own guild state goes and the window closes; there is
    // no list left to refresh.
    if (id == HERO_KEY) {
        g.forget_mine();
        out.close_window = true;
        return;
    }
    g.assigned.erase(id);
    if (ctx.window_open) out.send.push_back(list_request());
}

// [SECTION] War

void war_result(Frame f, Guild& g, Out& out) {
    const std::uint8_t r = f[3];
    engine::log::info("guild: war request result {}", r);
    // Results 0 to 6 have texts 519 to 525, and only 1 is shown as good. Higher values are logged
    // without a chat line.
    if (r < 7) say(out, WAR_RESULTS + r, r == 1);
    // Result 1 leaves the war state alone; the war itself is set up by war_start.
    if (r != 1) g.war.reset();
}

void challenge(Frame f, Out& out) {
    const std::string name = text_at(f, 3, 8);
    // The kind byte is optional: a frame that ends before it counts as kind 0 and asks with text
    // 431.
    const std::uint8_t kind = f.size() >= 12 ? f[11] : 0;
    engine::log::info("guild: {} challenges us ({})", text::debug(name), kind);
    out.asks.push_back({"guild.war", 0, tooltip::fmt(430, name) + "\n" + tooltip::gt(kind == 1 ? 432 : 431)});
}

// Reads bytes 11 and 12 directly, relying on short_frame to pass on only frames of 13 bytes or
// more.
void war_start(Frame f, Guild& g, Out& out) {
    const std::string name = text_at(f, 3, 8);
    const std::uint8_t kind = f[11], team = f[12];
    engine::log::info("guild: war on {} kind {} team {}", text::debug(name), kind, team);
    out.notices.push_back(tooltip::fmt(kind == 1 ? 533 : 526, name));
    // Replaces any earlier war, with both scores back at 0.
    g.war = War{name, 0, 0, kind == 1, team};
    out.poses.push_back({false, 228, 148});
}

void war_end(Frame f, Guild& g, const Ctx& ctx, Out& out) {
    const std::uint8_t r = f[3];
    engine::log::info("guild: war with {} over ({})", text::debug(text_at(f, 4, 8)), r);
    // Results 0 to 5 map to texts 527 to 532. Result 6 has its own text and no pose, while
    // anything above 6 has a pose but no notice.
    if (r < 6) out.notices.push_back(tooltip::gt(WAR_ENDS + r));
    if (r == 6) out.notices.push_back(tooltip::gt(WAR_STOPPED));
    if (r != 6) {
        const auto it = std::ranges::find(END_POSES, r, &EndPose::result);
        const EndPose p = it == END_POSES.end() ? OTHER_END_POSE : *it;
        // The action is one higher for hero kind 3; results not in END_POSES use OTHER_END_POSE.
        out.poses.push_back({true, std::uint64_t(p.action + (ctx.hero_kind == 3 ? 1 : 0)), p.code});
    }
    g.war.reset();
}

void score(Frame f, Guild& g) {
    engine::log::info("guild: score {}:{}", f[3], f[4]);
    // A score arriving with no war under way is ignored, so it cannot create one.
    if (!g.war) return;
    g.war->ours = f[3];
    g.war->theirs = f[4];
}

// [SECTION] Frames by head code

void short_frame(Frame f, std::uint8_t code, Guild& g, const Ctx& ctx, Out& out) {
    // Each case checks the length against the highest byte it or its handler reads without a
    // check. A new field in a handler therefore needs its minimum raised here; frames that are too
    // short are dropped silently.
    const std::size_t n = f.size();
    switch (code) {
        case 0x0D:
            if (n < 13 || f[3] != 2) return;
            // The text starts at byte 13 and is cut to MOST_NOTICE bytes; a frame of exactly 13
            // bytes gives an empty notice.
            g.notices.push_back(net::cstr(f.subspan(13, std::min(MOST_NOTICE, n - 13))));
            // One notice is added per frame, so removing the single oldest is enough to hold the
            // limit.
            if (g.notices.size() > MOST_NOTICES) g.notices.erase(g.notices.begin());
            engine::log::info("guild: notice {}", text::debug(g.notices.back()));
            return;
        case 0x50:
            if (n >= 5) join_request(f, ctx, out);
            return;
        case 0x51:
            if (n < 4) return;
            engine::log::info("guild: join result {}", f[3]);
            // Codes 0 to 7 cover texts 503 to 510; 8 would run into the kick texts that start at
            // 511.
            if (f[3] < 8) say(out, JOIN_RESULTS + f[3], f[3] == 1);
            return;
        case 0x53:
            if (n < 4) return;
            engine::log::info("guild: kick result {}", f[3]);
            if (f[3] < 5) say(out, KICK_RESULTS + f[3], false);
            // These two results also end the hero's own membership here, just as left does for the
            // hero.
            if (f[3] == 1 || f[3] == 4) {
                g.forget_mine();
                out.close_window = true;
            }
            return;
        case 0x54:
            engine::log::info("guild: master dialog");
            out.open_maker = true;
            return;
        case 0x56: {
            if (n < 4) return;
            // The reason byte is optional and goes only to the log.
            const std::uint8_t why = n > 4 ? f[4] : 0;
            engine::log::info("guild: 56 success {} ({})", f[3], why);
            if (f[3] != 0) out.close_maker = true;
            else say(out, CREATE_FAILED, false);
            return;
        }
        case 0x5D:
            if (n >= 5) left(f, g, ctx, out);
            return;
        case 0x60:
            if (n >= 4) war_result(f, g, out);
            return;
        case 0x61:
            // Needs no minimum here, since challenge itself copes with missing bytes.
            challenge(f, out);
            return;
        case 0x62:
            if (n >= 13) war_start(f, g, out);
            return;
        case 0x63:
            if (n >= 4) war_end(f, g, ctx, out);
            return;
        case 0x64:
            if (n >= 5) score(f, g);
            return;
        case 0x66:
            // The mark begins at byte 25 and takes 32 bytes, hence 57.
            if (n >= 57) guild_info(f, g, ctx);
            return;
        case 0xE5:
            if (n >= 7) relation_request(f, g, ctx, out);
            return;
        case 0xE6:
            if (n >= 8) relation_result(f, g, ctx, out);
            return;
        case 0xEB:
            if (n < 5 || f[3] != 1) return;
            engine::log::info("guild: alliance removal {}", f[4]);
            if (f[4] == 0) return;
            // Emptied at once, so the old allies are not shown while the requested list is on its
            // way.
            g.allies.clear();
            out.send.push_back(alliance_request());
            return;
        default: return;
    }
}

}  // namespace

void sort_members(std::vector<Member>& rows) {
    auto rank = [](const Member& m) {
        switch (m.role) {
            case MASTER: return 0;
            case ASSISTANT: return 1;
            case BATTLE_MASTER: return 2;
            default: return 3;
        }
    };
    // Ordered by rank, lowest first, with all other roles last. The sort is stable, so members of
    // equal rank stay in the order the server sent.
    std::ranges::stable_sort(rows, {}, rank);
}

std::uint32_t relation_text(std::uint8_t t, std::uint8_t k, std::uint8_t r) {
    // Four success texts, chosen by type and kind: type 2 with kind 1 gives 1383, type 1 with kind
    // 2 gives 1382.
    if (r == 1) return 1381 + (t == 2 ? 2u : 0u) + (k == 2 ? 1u : 0u);
    // A continuous block: results 21 to 26 become texts 1250 to 1255.
    if (r >= 21 && r <= 26) return 1229u + r;
    // The remaining codes are looked up one by one, with 1328 for those not listed.
    const auto it = std::ranges::find(RESULT_TEXTS, r, &ResultText::result);
    return it == RESULT_TEXTS.end() ? 1328 : it->text;
}

namespace {

bool holds_mark(const Guild& g, const Picture& mark) {
    return std::ranges::any_of(g.known, [&](const auto& k) { return k.second.mark == mark; }) ||
           std::ranges::any_of(g.allies, [&](const Ally& a) { return a.mark == mark; });
}

// The guild numbers the hero's view waits on: every assigned player's and the hero's own.
template <class F>
void each_owed(const Guild& g, F&& f) {
    // A guild comes up once for each of its assigned players, so callbacks must cope with repeats.
    for (const auto& [key, p] : g.assigned) f(p.number);
    if (g.own) f(g.own->number);
}

// Whether guild `n`, still unknown, was asked for long enough ago to be asked again.
bool ask_due(const Guild& g, std::uint32_t n, float now) {
    if (g.known.contains(n)) return false;
    // A guild missing from `asked`, such as one turned away at the MOST_GUILDS limit, is never
    // due.
    const auto it = g.asked.find(n);
    // Asked at 10.0, a guild is due again from 15.0 on, until its count reaches MOST_ASKS.
    return it != g.asked.end() && now - it->second.at >= ASK_EVERY && it->second.count < MOST_ASKS;
}

}  // namespace

// Searched rather than hashed: a steady frame compares two like guilds and must not allocate.
std::vector<Picture> dropped_pictures(const Guild& before, const Guild& after) {
    std::vector<Picture> gone;
    const auto drop = [&](const Picture& mark) {
        // A picture is listed only if it is a real one, no guild or ally in `after` still uses it,
        // and it is not listed yet; two guilds sharing a mark therefore yield one entry.
        if (!mark.is_default() && !holds_mark(after, mark) && std::ranges::find(gone, mark) == gone.end())
            gone.push_back(mark);
    };
    for (const auto& [n, k] : before.known) drop(k.mark);
    for (const Ally& a : before.allies) drop(a.mark);
    return gone;
}

// Takes the guild as const, so a caller can find out whether ask_again has work without touching
// the state.
bool asks_due(const Guild& g, float now) {
    bool due = false;
    each_owed(g, [&](std::uint32_t n) { due |= ask_due(g, n, now); });
    return due;
}

void ask_again(Guild& g, float now, std::vector<Bytes>& send) {
    each_owed(g, [&](std::uint32_t n) {
        if (!ask_due(g, n, now)) return;
        const auto it = g.asked.find(n);
        // Stamping the time at once makes the guild no longer due, so further players of the same
        // guild in this pass send no second request.
        it->second = {now, std::uint8_t(it->second.count + 1)};
        engine::log::info("guild: 66 request {} again, no answer yet (try {})", n, it->second.count);
        send.push_back(info_request(n));
    });
}

void read_frame(Frame f, Guild& g, const Ctx& ctx, Out& out) {
    if (f.empty()) return;
    const std::uint8_t head = f[0];
    // The code follows the length: at byte 2 after heads C1 and C3, at byte 3 after any other.
    const std::size_t at = head == C1 || head == C3 ? 2 : 3;
    // Guarantees that the code byte exists before it is read, here and in short_frame.
    if (f.size() <= at) return;
    const std::uint8_t code = f[at];
    if (head == C1 || head == C3) {
        short_frame(f, code, g, ctx, out);
        return;
    }
    // The three lists are read only from the longer-headed frames; the same codes under C1 or C3
    // end in short_frame's default case.
    if (code == 0x52 && f.size() >= 13) members(f, g);
    else if (code == 0x65 && f.size() >= 5) assignments(f, g, ctx, out);
    else if (code == 0xE9 && f.size() >= 5) alliance(f, g, ctx);
}

}  // namespace guild
