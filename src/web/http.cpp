// web::http over libcurl: the candidate bases (developer front, HTTPS front, the address
// derived from the game server), the password rule, one shared connection cache, the
// authorities HTTPS trusts (VORN_FRONT_CA), and the log line of the first answer from each base.
#include "web/web.hpp"

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "net/addr.hpp"
#include "server_host/server_host.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>

#ifndef VORN_WEB_FRONT
// A build may define its own front. bases() offers this one for servers under the product domain
// when VORN_FRONT_HTTPS is unset.
#define VORN_WEB_FRONT "https://www.kessazuvivaz.net/front"
#endif
#ifndef VORN_WEB_DOMAIN
#define VORN_WEB_DOMAIN "kessazuvivaz.net"
#endif

namespace web {
namespace internal {
namespace {

// Used for the connect phase and for the whole exchange, so one base costs at most 10 s and a call
// with two bases about 20 s.
constexpr long ATTEMPT_MS = 10'000;

// carries_password compares these with the whole path. A new path that sends a password must be
// added here, or bases() will also offer plain HTTP for it.
constexpr std::string_view PASSWORD_PATHS[] = {"/register", "/wiki-sync", "/auth/status", "/kudos", "/report-player"};

// Accepts just the four-part dotted form. Names and short forms such as "127.1" give none, and no
// name is looked up. The copy is there because inet_pton needs a terminated string.
std::optional<std::array<std::uint8_t, 4>> ipv4(std::string_view host) {
    std::string h{host};
    in_addr a{};
    if (inet_pton(AF_INET, h.c_str(), &a) != 1) return std::nullopt;
    std::array<std::uint8_t, 4> b{};
    std::memcpy(b.data(), &a.s_addr, 4);  // network order: first byte first
    return b;
}

// The host that curl will connect to for `url`: a user part before "@" cannot disguise it.
std::optional<std::string> url_host(const std::string& url) {
    // The handle is released on each way out below. A URL that curl cannot parse gives none, which
    // bases() treats as a refusal when a password is involved.
    CURLU* u = curl_url();
    if (!u) return std::nullopt;
    std::optional<std::string> host;
    char* part = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK && part) {
        host = std::string{part};
        curl_free(part);
    }
    curl_url_cleanup(u);
    return host;
}

// curl returns an IPv6 host with its brackets, while the comparisons in is_loopback use the bare
// form: "[::1]" becomes "::1".
std::string_view unbracket(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') return host.substr(1, host.size() - 2);
    return host;
}

// One curl share for every thread: connections, DNS answers and TLS sessions are reused.
struct Shared {
    // Stays null when curl cannot create it; requests then run without sharing.
    CURLSH* share = nullptr;
    // One mutex per kind of shared data, so a thread busy with the DNS cache does not hold up one
    // that wants a connection.
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;

    Shared() {
        // Runs before the first curl_easy_init because send and download call agent() first. Keep
        // that order in any new request function.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        share = curl_share_init();
        if (!share) return;
        curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Shared::lock);
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Shared::unlock);
        // curl hands this pointer back to the lock callbacks, so the object must keep its address
        // for as long as the share is used.
        curl_share_setopt(share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
        // The remainder keeps the index inside the array. unlock must compute it the same way, or
        // it would release another mutex.
        static_cast<Shared*>(self)->locks[static_cast<std::size_t>(data) % CURL_LOCK_DATA_LAST].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* self) {
        static_cast<Shared*>(self)->locks[static_cast<std::size_t>(data) % CURL_LOCK_DATA_LAST].unlock();
    }
};

// Created once on first use, kept until exit (threads may still be using it at exit).
Shared& agent() {
    static Shared* s = new Shared();
    return *s;
}

struct Sink {
    std::string body;
    std::size_t most = MAX_ANSWER;
    bool too_large = false;
};

// curl calls this for each piece of the body. The limit is tested before the append, so the body
// never grows past it: with a limit of 10 and 8 bytes held, 2 more fit and 3 stop the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    std::size_t n = size * count;
    if (sink->body.size() + n > sink->most) {
        // Lets send tell this stop from other write errors, as curl's own code is the same for
        // both.
        sink->too_large = true;
        return 0;  // makes curl stop with a write error
    }
    sink->body.append(data, n);
    return n;
}

// VORN_FRONT_CA, read and logged once, at the first HTTPS attempt: a file of the authorities
// HTTPS then trusts instead of the system's (a test front's own CA). Unset, empty or not a
// file: the system's authorities, as always.
std::optional<std::string> read_front_ca() {
    const std::optional<std::string> file = env::text("VORN_FRONT_CA");
    if (!file || file->empty()) return std::nullopt;
    // With the error code, a path that cannot be examined counts as no file and throws nothing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*file, ec)) {
        engine::log::warn("web: VORN_FRONT_CA {} is no file; HTTPS keeps the system's certificate authorities",
                          text::debug(*file));
        return std::nullopt;
    }
    engine::log::info("web: VORN_FRONT_CA: HTTPS trusts only the certificate authorities in {}", text::debug(*file));
    return file;
}

const std::optional<std::string>& front_ca() {
    static const std::optional<std::string> ca = read_front_ca();
    return ca;
}

// The failure of an exchange: curl's text, and for certificates the detail curl gave.
std::string failure(CURLcode rc, const char* detail, const std::optional<std::string>& ca) {
    // The detail buffer starts empty and curl may leave it so; the general text for the code then
    // takes its place.
    if (rc == CURLE_PEER_FAILED_VERIFICATION)
        return fmt::format("the server's certificate is not trusted ({})", *detail ? detail : curl_easy_strerror(rc));
    if (rc == CURLE_SSL_CACERT_BADFILE)
        return fmt::format("the certificate authorities in {} cannot be read ({})", ca.value_or("the system's store"),
                           *detail ? detail : curl_easy_strerror(rc));
    return curl_easy_strerror(rc);
}

// Bases that have answered at least once in this run. Never freed: a request still running
// on its thread when the process exits must not find it destroyed.
struct Answered {
    // Guards the list, since requests on several threads can finish at the same time.
    std::mutex lock;
    std::vector<std::string> bases;
};
Answered& answered() {
    static Answered* a = new Answered();
    return *a;
}

}  // namespace

std::string_view builtin_front() { return VORN_WEB_FRONT; }
std::string_view product_domain() { return VORN_WEB_DOMAIN; }

bool carries_password(std::string_view path) {
    // Cuts the query and the fragment, so "/register?x=1" still counts as "/register". The
    // comparison is exact: "/register/x" does not match.
    const std::string_view bare = path.substr(0, path.find_first_of("?#"));
    return std::ranges::any_of(PASSWORD_PATHS, [&](std::string_view p) { return bare == p; });
}

// Any IPv4 address whose first number is 127 counts, as do "localhost" and "::1". Other names are
// not resolved and count as remote, even if they point to this machine.
bool is_loopback(std::string_view host) {
    host = unbracket(host);
    if (host == "localhost" || host == "::1") return true;
    auto b = ipv4(host);
    return b && (*b)[0] == 127;
}

bool is_local(std::string_view host) {
    if (is_loopback(host)) return true;
    auto b = ipv4(host);
    if (!b) return false;
    auto [a0, a1, a2, a3] = *b;
    (void)a2, (void)a3;
    // The private IPv4 ranges: 10.x, 192.168.x and 172.16.x to 172.31.x, so 172.32.x is outside.
    // Of the IPv6 addresses, only the loopback one passes, through the test above.
    return a0 == 10 || (a0 == 192 && a1 == 168) || (a0 == 172 && a1 >= 16 && a1 <= 31);
}

// The host as it is shown in a refusal when curl could not parse the URL: "box:8080/x" gives "box"
// and "[::1]:8080" gives "[::1]". A bracket that is never closed returns the whole text.
std::string front_host(std::string_view value) {
    if (value.starts_with('[')) {
        auto close = value.find(']');
        return std::string{value.substr(0, close == std::string_view::npos ? value.size() : close + 1)};
    }
    return std::string{value.substr(0, value.find_first_of(":/"))};
}

// Read anew for each http() call, so a changed server host or variable applies from the next
// request.
Settings settings() {
    Settings s;
    s.front = env::text("VORN_FRONT");
    s.front_https = env::text("VORN_FRONT_HTTPS");
    s.server_host = net::addr(unshifted_server_host()).first;
    return s;
}

// Returns the bases in the order http() tries them, or the host that must not get a password.
// VORN_FRONT outranks the rest and stands alone; without it come the HTTPS front and the address
// derived from the game server. This is where the password rule is decided, so a request that
// skips this function skips the rule.
std::expected<std::vector<std::string>, Refusal> bases(std::string_view path, const Settings& s) {
    const bool secret = carries_password(path);
    if (s.front) {
        std::string base = "http://" + *s.front;
        if (secret) {
            // The host is taken from base and path joined, the same string http() sends, so the
            // check and the connection agree on it.
            auto host = url_host(base + std::string{path});
            if (!host || !is_loopback(*host)) return std::unexpected(Refusal{host.value_or(front_host(*s.front))});
        }
        return std::vector<std::string>{base};
    }
    const std::string& h = s.server_host;
    // A bare IPv6 address needs brackets, or its colons would run into the port: "fe80::1" becomes
    // "[fe80::1]" before ":" and the port are added.
    const bool v6 = h.find(':') != std::string::npos && !h.starts_with('[');
    std::string derived = fmt::format("http://{}:{}", v6 ? "[" + h + "]" : h, DERIVED_PORT);
    // A local game server is asked directly, before VORN_FRONT_HTTPS is looked at. Passwords may
    // go this way because they do not leave the machine.
    if (h == "localhost") return std::vector<std::string>{derived};
    std::string_view domain = product_domain();
    // The host must be the domain itself or end in a dot and the domain. The dot test turns away a
    // longer name that merely ends in the same letters, and the size test, made first, keeps the
    // index from wrapping below 0.
    const bool ours = h == domain || (h.size() > domain.size() && h.ends_with(domain) &&
                                      h[h.size() - domain.size() - 1] == '.');
    // An explicit HTTPS front is always tried first; the built-in one only for our own servers.
    if (s.front_https || ours) {
        std::string https = s.front_https ? *s.front_https : std::string{builtin_front()};
        if (secret) {
            // The override is a setting like any other: plain HTTP in it is no HTTPS.
            std::string_view url{https};
            auto scheme = url.find("://");
            auto host = url_host(https + std::string{path});
            // Plain HTTP in the override is accepted for a password only when curl would connect
            // to this machine.
            bool plain_local = url.starts_with("http://") && host && is_loopback(*host);
            if (!url.starts_with("https://") && !plain_local)
                return std::unexpected(Refusal{host.value_or(front_host(scheme == std::string_view::npos ? url : url.substr(scheme + 3)))});
            // The derived address is left out: if HTTPS fails, a password must not follow over
            // plain HTTP.
            return std::vector<std::string>{https};
        }
        // Without a password the derived plain HTTP address serves as a fallback when the HTTPS
        // front fails or answers with a gateway status.
        return std::vector<std::string>{https, derived};
    }
    // Plain HTTP with a password only on this machine: a LAN can be listened to too.
    if (secret && !is_loopback(h)) return std::unexpected(Refusal{h});
    return std::vector<std::string>{derived};
}

// Statuses with which a proxy says that the service behind it did not answer properly. A 500 is
// not among them: it counts as the service's own answer and ends the search.
bool gateway(std::uint16_t status) {
    return status == 502 || status == 503 || status == 504 || (status >= 520 && status <= 526);
}

std::optional<std::string> trusted_ca(std::string_view url) {
    // front_ca is called for HTTPS only, which is what delays its reading and its log line until
    // the first such URL.
    return url.starts_with("https://") ? front_ca() : std::nullopt;
}

// Makes one exchange with one base. Any HTTP status, an error status too, is an Answer; the error
// side is for exchanges that failed, bodies over the limit and bodies that are not text.
Result send(std::string_view method, const std::string& url, std::string_view body, const std::optional<std::string>& ca,
            std::size_t most) {
    Shared& shared = agent();
    CURL* c = curl_easy_init();
    if (!c) return std::unexpected(std::string{"the HTTP client could not start"});
    Sink sink;
    sink.most = most;
    // curl writes here during the transfer, so the buffer must live until failure() has read it.
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    if (ca) {
        curl_easy_setopt(c, CURLOPT_CAINFO, ca->c_str());
        // Clears the certificate directory too; otherwise authorities found there would be trusted
        // beside those in the file.
        curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
    }
    curl_slist* headers = nullptr;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    if (shared.share) curl_easy_setopt(c, CURLOPT_SHARE, shared.share);
    // Keeps curl to the web protocols, whatever scheme a configured front names.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Timeouts must not rely on signals, which do not work well with requests on several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, ATTEMPT_MS);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, ATTEMPT_MS);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // A redirect comes back as an answer with its 3xx status. Following it would lead to a host
    // that bases() has not checked, perhaps with a password in the request.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    if (method == "POST") {
        // Replaces the form content type that curl puts on a POST by default.
        headers = curl_slist_append(headers, "Content-Type: text/plain");
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // The size has to be set before COPYPOSTFIELDS, which copies that many bytes; without it
        // the copy would end at the first zero byte. Copying is needed because the temporary
        // string is gone after the statement.
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(c, CURLOPT_COPYPOSTFIELDS, std::string{body}.c_str());
    } else {
        // Any method other than "POST" is sent as a GET, without the body.
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }
    CURLcode rc = curl_easy_perform(c);
    long status = 0;
    // Stays 0 when no response came. It must be read before the cleanup, which destroys the
    // handle.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(c);
    curl_slist_free_all(headers);
    // Tested before rc, because stopping in collect also makes curl report a write error.
    if (sink.too_large) return std::unexpected(std::string{TOO_LARGE});
    if (rc != CURLE_OK) return std::unexpected(failure(rc, detail, ca));
    // http() recognises this failure by its exact text and then stops trying other bases, so the
    // wording must be changed in both places.
    if (!text::is_utf8(sink.body)) return std::unexpected(std::string{"the answer is not UTF-8 text"});
    return Answer{static_cast<std::uint16_t>(std::clamp<long>(status, 0, 65535)), std::move(sink.body)};
}

namespace {

// Counts the bytes and hands them on without keeping them, so a large download takes little
// memory. The two pointers refer to the arguments of download, which does not return before the
// transfer is over.
struct PackSink {
    std::uint64_t size = 0;
    std::uint64_t most = 0;
    bool too_large = false;
    const std::function<void(std::uint64_t)>* progress = nullptr;
    const std::function<void(std::string_view)>* take = nullptr;
};

std::size_t collect_pack(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<PackSink*>(user);
    const std::size_t n = size * count;
    // The piece that would pass the limit is not handed on, but the earlier ones have been, so a
    // caller can hold part of a body when the download fails.
    if (sink->size + n > sink->most) {
        sink->too_large = true;
        return 0;
    }
    sink->size += n;
    // The view points into curl's buffer and is valid during this call only, so a receiver that
    // needs the bytes later must copy them. An empty function is skipped.
    if (*sink->take) (*sink->take)(std::string_view(data, n));
    if (*sink->progress) (*sink->progress)(sink->size);
    return n;
}

}  // namespace

// Fetches one URL without trying other bases. The body goes to take piece by piece, whatever the
// status, so the caller must check the status before using what it received.
std::expected<Download, DownloadError> download(const std::string& url, std::uint64_t most,
                                                const std::function<void(std::uint64_t)>& progress,
                                                const std::function<void(std::string_view)>& take) {
    Shared& shared = agent();
    CURL* c = curl_easy_init();
    if (!c) return std::unexpected(DownloadError{false, "the HTTP client could not start"});
    const std::optional<std::string> ca = trusted_ca(url);
    PackSink sink;
    sink.most = most;
    sink.progress = &progress;
    sink.take = &take;
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    if (ca) {
        curl_easy_setopt(c, CURLOPT_CAINFO, ca->c_str());
        curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    if (shared.share) curl_easy_setopt(c, CURLOPT_SHARE, shared.share);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, 10'000L);
    // The whole transfer may take 330 s, against 10 s for connecting.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 330'000L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &collect_pack);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // A negative length means that the server declared none, as with a chunked answer; declared
    // then stays unset.
    curl_off_t length = -1;
    curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    curl_easy_cleanup(c);
    // Comes before the check of rc, since here too the stop shows up as a write error.
    if (sink.too_large) return std::unexpected(DownloadError{true, fmt::format("more than {} bytes", most)});
    // A body that broke off is an answer: the caller compares it with the declared length.
    if (rc != CURLE_OK && rc != CURLE_PARTIAL_FILE) return std::unexpected(DownloadError{status != 0, failure(rc, detail, ca)});
    Download d;
    d.status = static_cast<std::uint16_t>(std::clamp<long>(status, 0, 65535));
    // The bytes that arrived. If 1000 were declared and the connection broke after 600, size is
    // 600 and declared 1000, and no error is returned.
    d.size = sink.size;
    if (length >= 0) d.declared = std::uint64_t(length);
    return d;
}

}  // namespace internal

// Tries the bases in order and returns the first usable answer. Failures on the way are collected
// for the log; the caller sees NO_SECURE, NO_FRONT, or the reason why a body was rejected.
Result http(std::string_view method, std::string_view path, std::string_view body, std::size_t most) {
    using namespace internal;
    auto candidates = bases(path, settings());
    if (!candidates) {
        engine::log::warn("web: {} not sent: no HTTPS to {}, and it carries a password", path, candidates.error().host);
        return std::unexpected(std::string{NO_SECURE});
    }
    std::vector<std::string> errors;
    for (const std::string& base : *candidates) {
        std::string url = base + std::string{path};
        // Taken anew for each base, so the time in the log leaves out the failed attempts before
        // it.
        auto start = std::chrono::steady_clock::now();
        Result got = send(method, url, body, trusted_ca(url), most);
        if (!got) {
            // A body that arrived but is not text ends the call; a failed exchange moves on.
            if (got.error() == "the answer is not UTF-8 text" || got.error() == TOO_LARGE) {
                engine::log::warn("web: {}: {} (more than {} bytes, or not text)", url, got.error(), most);
                return got;
            }
            errors.push_back(fmt::format("{}: {}", url, got.error()));
            continue;
        }
        // A gateway status moves on only while another base is left. From the last one it is
        // returned as it is, so callers must be ready for a 502.
        if (gateway(got->status) && base != candidates->back()) {
            errors.push_back(fmt::format("{}: {}", url, got->status));
            continue;
        }
        {
            Answered& seen = answered();
            std::lock_guard g(seen.lock);
            bool known = std::ranges::find(seen.bases, base) != seen.bases.end();
            // Logs the first answer from a base, and later ones only when another base failed
            // before it in the same call, so normal traffic stays out of the log.
            if (!known || !errors.empty()) {
                if (!known) seen.bases.push_back(base);
                auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
                std::string tail;
                if (!errors.empty()) tail = fmt::format(" (after {})", fmt::join(errors, "; "));
                engine::log::info("web: front {}: {} in {} ms{}", url, got->status, ms.count(), tail);
            }
        }
        return got;
    }
    // Reached when the exchange failed with every base. The reasons go to the log, and the caller
    // gets just the fixed text.
    engine::log::info("web: no front service for {} ({})", path, fmt::join(errors, "; "));
    return std::unexpected(std::string{NO_FRONT});
}

}  // namespace web
