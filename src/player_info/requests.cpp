// The card's conversation with the web front: the profile and showcase requests, commend and
// report requests on the web client's workers, and their paths and bodies.
#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "player_info/player_info.hpp"
#include "web/web.hpp"

namespace player_info {

// The delegating constructor lets a single channel call supply both ends, so the sender and the
// receiver are sure to belong together.
Link::Link() : Link(engine::sync::channel<Reply>()) {}
// Inbox holds a mutex and so cannot be moved; it is built in place on the heap. Copies of a Link
// share that one inbox, so there is only ever one receiving end per channel.
Link::Link(std::pair<engine::sync::Sender<Reply>, engine::sync::Receiver<Reply>> ends)
    : tx(std::move(ends.first)), inbox(new Inbox{{}, std::move(ends.second)}) {}

namespace {
constexpr std::string_view BUSY = "too many requests under way";
}  // namespace

std::string_view word(Pick p) { return p == Pick::Commend ? "Commend" : "Report"; }
std::string_view word(Op o) { return o == Op::Read ? "Read" : o == Op::Give ? "Give" : "Undo"; }

std::string_view realm(std::uint16_t world_offset) { return world_offset < 1000 ? "50x" : "1x"; }

// Bytes outside the plain set become % and two upper-case hex digits: "a b" gives "a%20b", and a
// two-byte UTF-8 letter gives two such groups. A slash in a name is escaped too, so it cannot
// split the path.
std::string segment(std::string_view name) {
    std::string out;
    for (const char ch : name) {
        // Through unsigned char, bytes from 0x80 up format as two hex digits; a signed char could
        // print as a negative number.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) out.push_back(ch);
        else out += fmt::format("%{:02X}", c);
    }
    return out;
}

std::string body(std::string_view account, std::string_view password, std::string_view realm, std::string_view name, Op op,
                 std::string_view kind) {
    // For "fair", Give yields "fair" and Undo "-fair". With Read the line is empty but still
    // there, so the body ends in the newline after the name.
    const std::string line = op == Op::Give ? std::string(kind) : op == Op::Undo ? "-" + std::string(kind) : std::string{};
    return fmt::format("{}\n{}\n{}\n{}\n{}", account, password, realm, name, line);
}

std::optional<std::string> explanation(std::string_view body) {
    const std::string_view t = text::trim(body);
    // The limit counts the untrimmed bytes: 159 pass, 160 do not, even if trimming would shorten
    // them. A body of nothing but blanks also counts as no explanation.
    if (t.empty() || body.size() > 159) return std::nullopt;
    return std::string(t);
}

std::string kind_label(Pick pick, std::string_view kind) {
    for (const KindRow& k : KINDS)
        if (k.pick == pick && k.kind == kind) return std::string(i18n::tr(k.key));
    return std::string(kind);
}

ReplyKinds::Answer answered(web::Result result, std::string name, std::string kind, Pick pick, Op op) {
    ReplyKinds::Answer a{std::move(result), std::move(name), std::move(kind), pick, op, std::nullopt};
    // The result is tested before it is dereferenced, since a failed request carries an error and
    // no status or body. Everything else leaves kudos empty.
    if (pick == Pick::Commend && a.result && a.result->status == 200) a.kudos = kudos_of(a.result->body);
    return a;
}

void send(const Link& link, const std::optional<std::pair<std::string, std::string>>& account, std::uint16_t world_offset,
          Pick pick, Op op, std::string name, std::string kind) {
    if (!account) {
        engine::log::info("player_info: no account to send {} with", text::debug(kind));
        return;
    }
    const std::string_view path = pick == Pick::Commend ? "/kudos" : "/report-player";
    std::string b = body(account->first, account->second, realm(world_offset), name, op, kind);
    engine::log::info("player_info: sending {} {} {} for {}", word(pick), word(op), text::debug(kind), text::debug(name));
    // The lambda owns what it uses, as it outlives this call; path may stay a view because it
    // points at a literal. The name and kind are copied, not moved, because the refusal branch
    // below still needs them.
    const bool queued = web::background(
        "a player card's request",
        [tx = link.tx, path, b = std::move(b), name, kind, pick, op] {
            web::Result r = web::http("POST", path, b, KUDOS_ANSWER);
            (void)tx.send(Reply{answered(std::move(r), name, kind, pick, op)});
        },
        web::Lane::player);
    // Answered at once, so the card does not wait for a request that never went.
    if (!queued) (void)link.tx.send(Reply{answered(std::unexpected(std::string(BUSY)), std::move(name), std::move(kind), pick, op)});
}

// Both requests run one after the other on the same worker and end in a single Sheet. A failed
// profile request still sends its Sheet, with no profile in it, so the card learns that the
// question is settled.
void ask_profile(const Link& link, std::uint16_t world_offset, std::string name) {
    const std::string_view label = realm(world_offset);
    engine::log::info("player_info: asking the front what {} made public on {}", text::debug(name), label);
    const bool queued = web::background(
        "a player card's profile",
        [tx = link.tx, label, name] {
            std::optional<Public> profile;
            if (web::Result r = web::http("GET", fmt::format("/wiki-sync/{}/{}", label, segment(name)), "", PROFILE_ANSWER))
                profile = sheet(r->status, r->body);
            if (profile && profile->shows_stall)
                if (web::Result s = web::http("GET", fmt::format("/stall/{}/{}", label, segment(name)), "", STALL_ANSWER))
                    profile->showcase = stall_items(s->status, s->body);
            (void)tx.send(Reply{ReplyKinds::Sheet{name, std::move(profile)}});
        },
        web::Lane::player);
    // The dropped flag tells a request that never ran from one that found nothing public; handle
    // words the two differently.
    if (!queued) (void)link.tx.send(Reply{ReplyKinds::Sheet{std::move(name), std::nullopt, true}});
}

}  // namespace player_info
