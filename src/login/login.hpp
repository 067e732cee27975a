// The login flow: the app state login::Screen, the screens' state login::Front, the reactions
// to the game server during the login (login::on_net), retries and redials, the way back to
// the server list, and the web front's registration, account status, restart notices,
// maintenance and world lines. Depends on net (the line), online (its resource) and web.
#pragma once

#include "engine/app/fwd.hpp"
#include "engine/ecs/fwd.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/login/worlds.hpp"
#include "net/addr.hpp"
#include "net/event.hpp"
#include "engine/sync/channel.hpp"

#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {
class Net;
struct LastLogin;
}
namespace web {
class Web;
struct Registered;
struct AccountStatus;
}  // namespace web
namespace online {
struct Setup;
}
namespace phone_app {
struct PutAway;
}

namespace login {

// [SECTION] State

// The login form's text fields, in their fixed order (0 to 8).
enum class Field : std::uint8_t { User, Pass, NewName, Code, Phrase, Repeat, Email, Name, Answer };

// Where the character-deletion dialogue stands.
struct DeleteStep {
    enum class Kind : std::uint8_t { None, Asked, Password, Phrase, Result };
    Kind kind = Kind::None;
    std::string text;  // the result text (Result), or why the typed phrase was refused (Phrase)
    bool operator==(const DeleteStep&) const = default;
};

inline constexpr double NEVER = std::numeric_limits<double>::infinity();

// Resource: everything the login and select screens show and edit. Times are the engine
// clock's elapsed seconds.
struct Front {
    std::optional<std::size_t> group;                    // chosen row of the server list
    std::optional<std::pair<double, double>> retry;      // (next attempt, give-up time)
    std::string user;                                    // account name (field User)
    std::string pass;                                    // password (field Pass, masked); never logged
    std::string new_name;                                // new character's name (NewName)
    std::string message;                                 // the screens' status line
    std::vector<net::CharInfo> chars;                    // the account's characters
    std::string code;                                    // deletion password (Code, masked)
    std::string phrase;                                  // deletion phrase (Phrase)
    std::string repeat;                                  // registration: password again (masked)
    std::string email;                                   // registration: e-mail
    std::string name;                                    // registration: "First name"
    std::string answer;                                  // registration: "First class"
    std::optional<std::string> gates;                    // the server closed its gates, with its text
    DeleteStep deleting;
    double redial_at = 0;                                // when a down server is dialled again
    double connecting_until = 0;                         // > 0: "Connecting..." after Refresh
    double answer_by = NEVER;                            // a sent login is given up on at this time
    std::size_t picked = 0;                              // highlighted character
    float hands = 0, create_slide = 0, box_slide = 0;    // panel animations, 0 to 1
    bool up = false;                                     // the server answered on this line
    bool down = false;                                   // the server is down; redial every 5 s
    bool back = false;                                   // the server came back after being down
    bool chosen = false;                                 // a character is picked
    bool form_open = false;                              // the account form is open
    bool create_open = false;                            // the create panel is open
    bool dirty = false;                                  // rebuild the screens
    bool menu_open = false;                              // select screen's menu box
    bool auto_char_done = false;                         // developer auto-enter used
    bool loading = false;                                // put the loading screen up next frame
    bool busy = false;                                   // an enter request is on its way
    bool awaiting = false;                               // a login was sent and is not answered yet
    bool auto_login_done = false;                        // developer auto-login tried
    bool auto_login_due = false;                         // it waits to go out until no update holds the login
    bool register_open = false;                          // registration form shown
    bool register_page2 = false;                         // registration form's second page
    Field focus = Field::User;
    std::uint8_t class_ = 0;                             // class code of a new character
    std::uint8_t unlocked = 0;                           // "unlocked" bits of the last list
    // Unix time (s) the server is expected back after an announced restart; 0: none. Both
    // resets keep it: the announcement outlives the form.
    std::uint64_t restart_back = 0;

    // Initial values with the account file's name and remembered password.
    static Front initial(std::string user = {}, std::string pass = {});
};

// The two recurring resets of the front.
void server_list_reset(Front& f);  // keeps user, restart_back; pass empty, focus User, dirty + auto flags set
void drop_out_reset(Front& f);     // keeps user, restart_back and the auto flags; pass empty

// Marker of every node of the login interface (despawned on entering the world).
struct FrontPart {};
// Marker of the select scene's name plates (despawned on entering the world).
struct Plate {};

// One row of the built-in server list.
struct ServerRow {
    std::string_view label;
    std::uint16_t world;  // port offset (net::World)
    std::string_view title;
};
inline constexpr ServerRow SERVERS[] = {
    {"Low XP (1x)", 1000, "Kessa Zuvivaz"},                   // 0
    {"High XP Playground (500x)", 0, "High XP Playground"},  // 1
};
static_assert(std::size(SERVERS) == 2, "two rows in the built-in server list");

// [SECTION] Free functions of the screens

// Picks row 0 or 1 of the server list: a new line when the world offset changes, dialled with
// the online plug-in's settings (`setup`, none: the built-in ones) as every other new line is;
// opens the form.
void pick_server(engine::ecs::Commands& commands, Front& front, net::World& world, std::size_t row,
                 const online::Setup* setup = nullptr);
// Whether the form holds an account and a password; when not, says so on the status line and
// focuses the empty field (a login without them would only be refused by the server).
bool login_ready(Front& front);
// Sends the login with the form's account and password, remembered in `last` when given;
// nothing when login_ready refuses.
void connect(Front& front, net::Net& net, net::LastLogin* last,
             engine::ecs::MessageWriter<phone_app::PutAway>& put_away);
// Sends `cmd` on the line; a login is remembered first in `last` (when given) for the web front.
void send(net::Net& net, net::Cmd cmd, net::LastLogin* last);

// [SECTION] Reactions to the server (pure parts, exposed for tests)

// Resource: developer switches read by the flow, read once when the plug-in is built.
struct DevEnv {
    std::optional<std::string> user;        // VORN_USER
    std::optional<std::string> pass;        // VORN_PASS
    std::optional<std::string> character;   // VORN_CHAR
    std::optional<std::string> class_text;  // VORN_CLASS
    std::optional<std::string> gates;       // VORN_GATES
    bool offscreen = false;                 // VORN_OFFSCREEN
    static DevEnv read();
};

// Name of the developer auto-created character when VORN_CHAR is unset.
inline constexpr std::string_view DEFAULT_CHAR = "Traveller";

// What one server event asks of the rest of the game besides the front's edits.
struct Outcome {
    std::optional<Screen> next;           // a state change
    std::vector<net::Cmd> sends;          // commands for the line
    bool ask_maintenance = false;         // start the maintenance question (if none is on its way)
    bool save_account = false;            // write the account file and remember the password
    std::optional<std::string> logged_in; // name for the bug reporter
};

struct Clock {
    double now = 0;          // engine clock, elapsed seconds
    std::uint64_t unix = 0;  // wall clock, Unix seconds
};

// Edits the front for one server event; `host` is the game server's host part.
Outcome react(Front& front, const net::Event& event, Screen state, Clock clock, const DevEnv& env,
              std::string_view host);
// Whether react looks at `host` for this event (only a line gone offline does): finding the
// host reads the server settings, so the flow does it only then.
bool needs_host(const net::Event& event);

// What login::retry asks for this frame.
struct RetryOutcome {
    std::optional<net::Cmd> send;
    bool redial = false;  // insert a new line to the same address
};
// `update_holds` (the updater asked again, forced after a Refresh click) answers whether an
// update holds the redial this frame; none: no updater. While `login_held` (an update holds
// the login screen) no login leaves: the developer auto-login and a retry wait for the hold.
RetryOutcome retry_step(Front& front, double now, const DevEnv& env,
                        const std::function<bool(bool refreshed)>& update_holds = {}, bool login_held = false);

// The plug-in's systems (on_net, to_server_list, retry, loading_up, clear) are declared in
// login/systems.hpp, which brings the online module's types.

// [SECTION] Registration, account status, notices and world list

// The registration form's button: checks the rules, then pages or sends. Whether it sent.
bool register_(Front& front, const web::Web& web);
// The checks of register_ without sending; true when the form is ready to send.
bool register_ready(Front& front);
bool email_valid(std::string_view email);

void registered(engine::ecs::MessageReader<web::Registered> answers, engine::ecs::ResMut<Front> front);
void account_status(engine::ecs::MessageReader<web::AccountStatus> answers, engine::ecs::ResMut<Front> front);

// A server notice that announces a restart sets front.restart_back; whether it did.
bool restart_notice(Front& front, std::string_view text);
// The Unix time the notice announces, given the time now; none when it is no notice.
std::optional<std::uint64_t> restart_back_of(std::string_view text, std::uint64_t unix_now);

// "Kessa Zuvivaz is updating..." for the seconds left.
std::string updating_text(std::uint64_t seconds_left);
// The line while the server is down for an announced restart; sets it when it changed.
void updating_line_step(Front& front, std::uint64_t unix_now, std::uint64_t restart_back);
void updating_line(engine::ecs::ResMut<Front> front);

// The first parsable value of a "/version" line beginning with `key` (tab included).
std::optional<std::uint64_t> maintenance_of(std::string_view text, std::string_view key);
// When the "/version" text says the server is back, from the time now.
std::optional<std::uint64_t> maintenance_back(std::string_view text, std::uint64_t unix_now);
// The world lines of a "/version" text as (first field, second field).
std::vector<std::pair<std::string, std::string>> world_lines(std::string_view text);

// What one "/version" question's thread found.
struct FrontAnswer {
    enum class Kind { Maintenance, Worlds } kind;
    std::optional<std::uint64_t> back{};                        // Maintenance
    bool answered = false;                                      // Worlds: the front gave its lines
    std::vector<std::pair<std::string, std::string>> worlds{};  // Worlds, when answered
};

// Resource: the questions to the web front. Each runs on its own thread, which hands its
// answer back on a channel; the game takes the answers on its own thread (drain).
class FrontAsks {
public:
    // Start a question unless the same one is on its way.
    void ask_maintenance();
    void ask_world();
    // Takes the answers that arrived: the restart time into the front, the world lines.
    // Whether the world lines were replaced.
    bool drain(Front& front, FrontWorlds& worlds);
    bool asking_maintenance() const { return maintenance_; }
    bool asking_world() const { return world_; }

private:
    std::pair<engine::sync::Sender<FrontAnswer>, engine::sync::Receiver<FrontAnswer>> line_ =
        engine::sync::channel<FrontAnswer>();
    bool maintenance_ = false;
    bool world_ = false;
};

// System on entering Login: starts the world question unless one is on its way.
void ask_world(engine::ecs::ResMut<FrontAsks> asks);
// System: takes the questions' answers.
void front_answers(engine::ecs::ResMut<FrontAsks> asks, engine::ecs::ResMut<Front> front,
                   engine::ecs::ResMut<FrontWorlds> worlds);

}  // namespace login
