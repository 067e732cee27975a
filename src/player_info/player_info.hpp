// The player card: its state (player_info::Card), its buttons, the link that brings the web
// front's answers back from the request threads, and the pure rules of the card: its command
// list, its rows and their layout, the realm label and the request bodies.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cmdwin/rules.hpp"
#include "engine/sync/channel.hpp"
#include "player_info/json.hpp"
#include "vocab/guild/guild.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/party/party.hpp"
#include "web/web.hpp"

namespace trade {
struct Store;
}

namespace player_info {

inline constexpr std::string_view CARD = "playercard";
inline constexpr std::string_view GEAR = "playergear";
inline constexpr std::string_view PICK = "playerpick";

enum class Pick : std::uint8_t { Commend = 0, Report };
enum class Op : std::uint8_t { Read = 0, Give, Undo };
std::string_view word(Pick p);
std::string_view word(Op o);

struct ReplyKinds {
    struct Sheet {
        std::string name;
        std::optional<Public> public_;
        bool dropped = false;  // never asked: the player's web workers were all taken
    };
    struct Answer {
        web::Result result;
        std::string name, kind;
        Pick pick = Pick::Commend;
        Op op = Op::Read;
        // A commendation answer's counts, read on the request's thread (see answered).
        std::optional<std::pair<decltype(Kudos::counts), decltype(Kudos::mine)>> kudos;
    };
};
struct Reply : ReplyKinds, std::variant<ReplyKinds::Sheet, ReplyKinds::Answer> {
    using variant::variant;
};

// Resource: the sending end every request clones and the receiving end only receive drains.
struct Link {
    Link();
    engine::sync::Sender<Reply> tx;
    struct Inbox {
        std::mutex lock;
        engine::sync::Receiver<Reply> rx;
    };
    std::shared_ptr<Inbox> inbox;

private:
    explicit Link(std::pair<engine::sync::Sender<Reply>, engine::sync::Receiver<Reply>> ends);
};

// Resource: the one card.
struct Card {
    std::string name;
    std::string class_text;
    Kudos kudos;
    std::optional<std::string> guild_text;
    std::optional<Public> public_;
    std::uint16_t key = 0;
    bool ours = false;
    bool want = false;
    bool answered = false;
    std::optional<Pick> pick;
    friend bool operator==(const Card&, const Card&) = default;
};

struct Btn {
    struct Profile {
        friend bool operator==(Profile, Profile) = default;
    };
    struct Gear {
        friend bool operator==(Gear, Gear) = default;
    };
    struct Stall {
        std::uint32_t count = 0;
        friend bool operator==(Stall, Stall) = default;
    };
    struct Commend {
        friend bool operator==(Commend, Commend) = default;
    };
    struct Report {
        friend bool operator==(Report, Report) = default;
    };
    std::variant<Profile, cmdwin::Cmd, Gear, Stall, Commend, Report> what;
    friend bool operator==(const Btn&, const Btn&) = default;
};
// "Profile", "Cmd(Trade)", "Stall(3)".
std::string text(const Btn& b);

// Component of a card button.
struct CardButton {
    Btn btn;
};
// Component of the equipment window's wiki button.
struct FullDetails {};
// Component of a picker button: the kind text.
struct PickButton {
    std::string_view kind;
};

using Entry = std::pair<cmdwin::Cmd, cmdwin::Verdict>;
struct Row {
    std::vector<std::pair<Btn, cmdwin::Verdict>> buttons;
    std::size_t columns = 1;
};

// The card's commands and their verdicts: none on the hero's own card.
struct Facts {
    const hud::Stats& stats;
    const guild::Guild& guild;
    const party::Party& party;
    const trade::Store* store;
};
std::vector<Entry> commands(const Card& card, const Facts& facts);
std::vector<Row> stack(bool ours, const std::optional<Public>& profile, const std::vector<Entry>& commands, std::size_t columns);
std::vector<Btn> buttons(bool ours, const std::optional<Public>& profile);
std::string why(cmdwin::Why w);

// The card's geometry: every button's place (relative to the card's top-left) and the card's size.
struct Placed {
    Btn btn;
    cmdwin::Verdict verdict;
    float x = 0, y = 0, w = 0;
};
struct Layout {
    std::vector<Placed> buttons;
    float width = 240, height = 0;
};
Layout lay_out(const std::vector<Row>& rows, bool phone);
// Where the equipment window and the picker open beside a card spanning `left` to `right`
// (none: no card open).
struct Span {
    float left = 0, top = 0, right = 0;
};
float gear_x(const std::optional<Span>& card);
float pick_x(const std::optional<Span>& card, bool phone);
// The painting depth of one of the card's windows: the later opened above the earlier, as the
// equipment window and the picker may overlap beside the card.
std::int32_t depth_of(std::span<const std::string_view> open, std::string_view id);

// [SECTION] Web requests

// "50x" below port offset 1000, else "1x".
std::string_view realm(std::uint16_t world_offset);
// One RFC 3986 path segment.
std::string segment(std::string_view name);
// The five lines of a commend or report request; the kind line is "-kind" for Undo, empty for Read.
std::string body(std::string_view account, std::string_view password, std::string_view realm, std::string_view name,
                 Op op, std::string_view kind);
// The body-text rule: the front's short explanation, or none.
std::optional<std::string> explanation(std::string_view body);

struct KindRow {
    Pick pick;
    std::string_view kind, key, english;
};
inline constexpr std::array<KindRow, 9> KINDS = {{
    {Pick::Commend, "helpful", "player_info.k_helpful", "Helpful"},
    {Pick::Commend, "fair", "player_info.k_fair", "Fair trader"},
    {Pick::Commend, "party", "player_info.k_party", "Great party member"},
    {Pick::Commend, "fighter", "player_info.k_fighter", "Strong fighter"},
    {Pick::Commend, "funny", "player_info.k_funny", "Funny"},
    {Pick::Report, "cheating", "player_info.r_cheating", "Cheating or botting"},
    {Pick::Report, "scam", "player_info.r_scam", "Scam"},
    {Pick::Report, "harassment", "player_info.r_harassment", "Harassment"},
    {Pick::Report, "name", "player_info.r_name", "Offensive name"},
}};
// The display text of a kind of that pick; the kind text itself when unknown.
std::string kind_label(Pick pick, std::string_view kind);
inline std::string kudos_label(std::string_view kind) { return kind_label(Pick::Commend, kind); }

// Bytes the front's answers may hold: a commend or report answer (counts or a short text), a
// profile (a dozen worn items and a few facts), a showcase count.
inline constexpr std::size_t KUDOS_ANSWER = 16u << 10, PROFILE_ANSWER = 64u << 10, STALL_ANSWER = 16u << 10;

// A commend or report request's answer with its commendation counts read (a commendation with
// status 200), as the request's thread hands it on.
ReplyKinds::Answer answered(web::Result result, std::string name, std::string kind, Pick pick, Op op);
// Starts one commend or report request on its own thread; without an account nothing is sent.
void send(const Link& link, const std::optional<std::pair<std::string, std::string>>& account, std::uint16_t world_offset,
          Pick pick, Op op, std::string name, std::string kind);
// Starts the profile request (and the showcase request when the profile shows the stall).
void ask_profile(const Link& link, std::uint16_t world_offset, std::string name);

}  // namespace player_info
