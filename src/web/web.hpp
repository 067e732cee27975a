// The web front client: web::http (one blocking request, called only from background
// threads), the web::Web handle whose jobs answer over a channel, and the login screen's two
// exchanges (registration, account status) delivered as web::Registered / web::AccountStatus.
// curl stays inside http.cpp; this header pulls in no network library.
#pragma once

#include "engine/app/fwd.hpp"
#include "engine/ecs/fwd.hpp"
#include "engine/sync/channel.hpp"
#include "engine/time/time.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace net {
struct LastLogin;
}  // namespace net

namespace online {
struct NetEvent;
}

namespace web {

struct News;

// [SECTION] Requests

// An answer of the front: any status (4xx and 5xx too) with the whole body as UTF-8 text.
struct Answer {
    std::uint16_t status = 0;
    std::string body;
};
using Result = std::expected<Answer, std::string>;

inline constexpr std::string_view NO_SECURE = "no secure connection to the server";
inline constexpr std::string_view NO_FRONT = "no front service";

// The most an answer may hold unless its caller says what its endpoint sensibly sends.
inline constexpr std::size_t MAX_ANSWER = 1u << 20;
inline constexpr std::string_view TOO_LARGE = "the answer is too large";

// Sends `method` ("POST" sends `body`, anything else is a GET) to `path` on the web front,
// trying the candidate bases in order. Blocks up to 10 s per candidate: never call it from a
// system. A password-bearing path never goes over plain HTTP except to a loopback host. An
// answer of more than `most` bytes is dropped as it arrives and fails with TOO_LARGE: each
// caller passes what its endpoint's answer can sensibly hold, so a front cannot make the
// client hold or parse a huge body.
Result http(std::string_view method, std::string_view path, std::string_view body, std::size_t most = MAX_ANSWER);

// Whose request a job is. The player's own (a report he sends, a price he asks for, a card he
// opens) run on workers of their own, which background work (news, telemetry, census, lists)
// can never fill, so a front that never answers the background still takes what he asked.
enum class Lane : std::uint8_t { background, player };

// Runs `job` (which calls http and hands its answer on) on one of the web client's few
// workers of its lane, and returns at once. Never blocks the caller. While that many jobs wait
// already, the job is dropped (logged with `name`) and false comes back: callers keep one
// job of a kind in flight, and say on screen when a request of the player's is dropped.
bool background(std::string_view name, std::function<void()> job, Lane lane = Lane::background);
inline constexpr std::size_t BACKGROUND_WORKERS = 4;
inline constexpr std::size_t BACKGROUND_WAITING = 64;
inline constexpr std::size_t PLAYER_WORKERS = 2;
inline constexpr std::size_t PLAYER_WAITING = 16;
// The jobs of `lane` running or waiting now.
std::size_t under_way(Lane lane);

// [SECTION] The plug-in's handle and messages

// What a background job of the module hands back to the game.
struct ReplyKinds {
    struct Registered { std::uint16_t status = 0; std::string body; };
    struct Status { std::string word; };
    struct News { std::string body; };      // a "/news" list
    struct Seen { std::uint32_t seen = 0; };  // the account's read mark at the front
};
struct Reply : ReplyKinds, std::variant<ReplyKinds::Registered, ReplyKinds::Status, ReplyKinds::News, ReplyKinds::Seen> {
    using variant::variant;
};

// Message: the front's answer to a registration. `created` only for status 201.
struct Registered {
    std::string text;  // the answer, trimmed
    bool created = false;
};

// Message: the status word of an account the game server refused as blocked.
struct AccountStatus {
    std::string word;
};

// Resource: the sending end every job clones and the receiving end web::receive drains.
class Web {
public:
    Web();
    // Starts the registration job (POST "/register") on a thread of its own; returns at once.
    // The answer arrives as web::Registered. `answer_a`/`answer_b` come trimmed by the caller.
    void register_(std::string account, std::string password, std::string email, std::string answer_a,
                   std::string answer_b) const;
    // Starts the account-status job (POST "/auth/status") for a refused login.
    void ask_status(std::string account, std::string password) const;

    engine::sync::Sender<Reply> tx;
    struct Inbox {
        std::mutex lock;
        engine::sync::Receiver<Reply> rx;
    };
    std::shared_ptr<Inbox> inbox;  // shared so the resource stays movable

private:
    explicit Web(std::pair<engine::sync::Sender<Reply>, engine::sync::Receiver<Reply>> ends);
};

// The status word of an "/auth/status" answer: the string value of the first "status" key,
// lower-case letters and "_" only; nothing otherwise.
std::optional<std::string> status_word(std::string_view body);

// The registration body: the five fields, one a line, no line break after the last.
std::string register_body(std::string_view account, std::string_view password, std::string_view email,
                          std::string_view answer_a, std::string_view answer_b);

// System: turns every waiting reply into its message, or for the news into web::News, in the
// order the jobs sent them.
void receive(engine::ecs::Res<Web> web, engine::ecs::MessageWriter<Registered> registered,
             engine::ecs::MessageWriter<AccountStatus> status, std::optional<engine::ecs::ResMut<News>> news,
             std::optional<engine::ecs::Res<engine::time::Time<>>> time);

// System, on the login screen: asks the front why a login was refused as blocked, with the
// credentials of that login (net::LastLogin, which the login shell keeps).
void ask_status(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::Res<Web> web,
                std::optional<engine::ecs::Res<net::LastLogin>> last);

// [SECTION] Base choice, exposed for tests
namespace internal {

// The build's HTTPS front and the product's web domain (overridable at configure time).
std::string_view builtin_front();
std::string_view product_domain();
inline constexpr std::uint16_t DERIVED_PORT = 44480;

// Paths whose body carries the account password: the whole path before any query, so that a
// password-free path under one of them (GET /wiki-sync/<realm>/<name>) is not one.
bool carries_password(std::string_view path);
// "localhost", 127.x.x.x or ::1 (brackets allowed).
bool is_loopback(std::string_view host);
// Loopback, 10/8, 172.16/12, 192.168/16.
bool is_local(std::string_view host);
// Host part of a "host:port/prefix" front value (IPv6 in brackets kept whole).
std::string front_host(std::string_view value);

struct Settings {
    std::optional<std::string> front;        // VORN_FRONT
    std::optional<std::string> front_https;  // VORN_FRONT_HTTPS
    std::string server_host;                 // host part of the game-server address
};
Settings settings();

// The candidate bases for `path`, or the refusal text NO_SECURE (with the host to log).
struct Refusal {
    std::string host;
};
[[nodiscard]] std::expected<std::vector<std::string>, Refusal> bases(std::string_view path, const Settings& s);

// Statuses that move on to the next candidate.
bool gateway(std::uint16_t status);

// One exchange with a full address (10 s limit, certificates checked against the
// authorities in the file `ca`, or the system's when none), its answer at most `most` bytes.
Result send(std::string_view method, const std::string& url, std::string_view body, const std::optional<std::string>& ca,
            std::size_t most = MAX_ANSWER);
// The file `ca` of an exchange with `url`: VORN_FRONT_CA's for HTTPS (read and logged once,
// at the first HTTPS exchange), none otherwise.
std::optional<std::string> trusted_ca(std::string_view url);

// A GET of a pack file through the shared client (10 s to connect, 330 s in all): the status,
// the bytes' count, the declared length. Each piece of the body goes to `take` as it comes
// (nothing is held here). `answered` false: no answer came (lookup, connection, TLS,
// time-out); true with an error: the body broke off or passed `most`.
struct Download {
    std::uint16_t status = 0;
    std::uint64_t size = 0;
    std::optional<std::uint64_t> declared;
};
struct DownloadError {
    bool answered = false;
    std::string text;
};
std::expected<Download, DownloadError> download(const std::string& url, std::uint64_t most,
                                                const std::function<void(std::uint64_t)>& progress,
                                                const std::function<void(std::string_view)>& take);

}  // namespace internal

}  // namespace web
