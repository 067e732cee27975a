// Downloads over libcurl and child processes over posix_spawnp.
#include "update/fetch.hpp"

#include "engine/base/text.hpp"
#include "web/web.hpp"

#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

// Moves bytes in from outside, from HTTPS servers through libcurl and from child processes through
// a pair of pipes, and holds both to byte caps. Requests that stay in memory go through perform(),
// which sets up one handle with common() and gathers bytes in a Sink. watched() instead streams
// into an open file through a FileSink. Libcurl reports back through plain callbacks given a user
// pointer, so those sink objects carry the state between the callbacks and the caller. Limits and
// cancellation arrive in Bounds, whose stop flag another thread may set while a transfer runs.
extern char** environ;

namespace fs = std::filesystem;

namespace update {
namespace {

using Clock = std::chrono::steady_clock;

constexpr long CONNECT_MS = 10'000;
// Retries after the first try, so fetch() makes at most three requests, pausing 1 s and then 2 s
// between them.
constexpr int RETRIES = 2;
constexpr auto PROGRESS_EVERY = std::chrono::milliseconds(150);

// Gathers a transfer in memory. too_large tells a refusal by the cap from other failures, since
// libcurl reports both kinds of aborted write with the same code.
struct Sink {
    std::string bytes;
    std::size_t cap = 0;
    bool too_large = false;
};

// Libcurl's callback for body or header data. Returning anything but the number of bytes offered
// makes libcurl abort with a write error, so the 0 stops the transfer as soon as the cap would be
// passed. With a cap of 100 and 90 bytes held, a chunk of 20 is refused whole and 90 stay.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    if (sink->bytes.size() + n > sink->cap) {
        sink->too_large = true;
        return 0;
    }
    sink->bytes.append(data, n);
    return n;
}

// Owns one libcurl handle and frees it on every way out of the scope. It must not be copied, or
// two destructors would clean up the same handle. c is null when libcurl cannot create one, so
// users test it first.
struct Easy {
    CURL* c = curl_easy_init();
    ~Easy() { if (c) curl_easy_cleanup(c); }
};

// A null pointer means the request cannot be cancelled.
bool stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_acquire); }

// libcurl calls it at least once a second, also while nothing comes: a set flag ends the transfer.
int stop_check(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return stopped(static_cast<const std::atomic<bool>*>(user)) ? 1 : 0;
}

// Sets what every request of the self-update shares: https only (also after redirects), the
// web front's certificate authorities, failures on HTTP errors, 10 s to connect, and the
// request's bounds: `total_ms` in all and the low-speed limit.
void common(CURL* c, const std::string& url, const char* protocols, char* detail, const Bounds& bounds, long total_ms) {
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Libcurl writes its message here while the transfer runs, so the caller's array must outlast
    // the request and hold CURL_ERROR_SIZE bytes.
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocols);
    // Stays https even when `protocols` allows more, so a redirect cannot lead to a local file in
    // the tests' "https,file" mode.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    // Without this an error page, such as the body of a 404, would come back as a successful
    // download.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl from using signals for its time-outs, which is unsuitable in a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // A request with 3 s left gets 3 s to connect, not the full 10.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, std::min(CONNECT_MS, total_ms));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, total_ms);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, bounds.slow_bytes);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, bounds.slow_secs);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (auto ca = web::internal::trusted_ca(url)) {
        curl_easy_setopt(c, CURLOPT_CAINFO, ca->c_str());
        // Clears the default certificate directory too, so that only the chosen file's authorities
        // count.
        curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
    }
}

// One exchange; `head` asks for the headers only (they are collected instead of the body).
CURLcode perform(std::string_view url, const char* protocols, bool head, Sink& sink, long& status, char* detail,
                 const Bounds& bounds, long total_ms) {
    Easy e;
    if (!e.c) return CURLE_FAILED_INIT;
    // Libcurl needs a terminated string, which a string_view does not promise.
    const std::string u{url};
    common(e.c, u, protocols, detail, bounds, total_ms);
    if (head) {
        curl_easy_setopt(e.c, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(e.c, CURLOPT_HEADERFUNCTION, &collect);
        curl_easy_setopt(e.c, CURLOPT_HEADERDATA, &sink);
    } else {
        curl_easy_setopt(e.c, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(e.c, CURLOPT_WRITEDATA, &sink);
    }
    if (bounds.stop) {
        // Libcurl leaves the progress callback uncalled unless this is switched off.
        curl_easy_setopt(e.c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e.c, CURLOPT_XFERINFOFUNCTION, &stop_check);
        curl_easy_setopt(e.c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(bounds.stop));
    }
    CURLcode rc = curl_easy_perform(e.c);
    // Read after failures as well: passing() needs the status to tell a 503 from a 404.
    curl_easy_getinfo(e.c, CURLINFO_RESPONSE_CODE, &status);
    return rc;
}

// When a request must end: its own limit from now, or the shared one when that comes first.
Clock::time_point deadline_of(const Bounds& bounds) {
    const auto own = Clock::now() + std::chrono::seconds(bounds.total_secs);
    return bounds.until ? std::min(own, *bounds.until) : own;
}

// What is left of a request's whole time; at least a millisecond (0 would mean no limit).
long left_ms(Clock::time_point deadline) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return std::max<long>(1, static_cast<long>(ms));
}

// Waits `pause` between tries unless the stop flag or the deadline comes first; whether to try again.
bool pause_before_retry(std::chrono::milliseconds pause, Clock::time_point deadline, const std::atomic<bool>* stop) {
    const auto until = Clock::now() + pause;
    // A pause that would use up the remaining time is not begun; the caller reports the failure at
    // once instead.
    if (until >= deadline) return false;
    while (Clock::now() < until) {
        if (stopped(stop)) return false;
        // Short naps instead of one long sleep, so a cancel during the pause is noticed within
        // about 50 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return !stopped(stop);
}

// Words a failed transfer for the caller. Only the stop flag makes the progress callbacks abort,
// so that code becomes exactly CANCELLED, without the address, and callers can compare against it.
// Otherwise libcurl's detailed message is preferred and the general text for the code stands in
// when it is empty.
std::string failure(std::string_view url, CURLcode rc, const char* detail) {
    if (rc == CURLE_ABORTED_BY_CALLBACK) return std::string{CANCELLED};
    return fmt::format("{}: {}", url, *detail ? detail : curl_easy_strerror(rc));
}

// Failures worth another try: the network, time-outs and the server's passing troubles.
bool passing(CURLcode rc, long status) {
    if (rc == CURLE_OPERATION_TIMEDOUT || rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST ||
        rc == CURLE_RECV_ERROR || rc == CURLE_SEND_ERROR || rc == CURLE_GOT_NOTHING || rc == CURLE_PARTIAL_FILE)
        return true;
    // Other statuses are final: a 404 would most likely be the same a second later.
    return rc == CURLE_HTTP_RETURNED_ERROR && (status == 408 || status == 429 || status == 500 || status == 502 ||
                                               status == 503 || status == 504);
}

// Reads both pipes to their ends; false when more than `cap` bytes came.
bool drain(int out, int err, std::string& o, std::string& e, std::size_t cap) {
    // Both pipes are watched together. Reading one to its end first could hang: a child that fills
    // the other pipe blocks on writing and never closes the first.
    std::array<pollfd, 2> fds{{{out, POLLIN, 0}, {err, POLLIN, 0}}};
    std::array<char, 8192> buf;
    int open = 2;
    while (open > 0) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t n = ::read(fds[i].fd, buf.data(), buf.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // poll() skips negative descriptors, so a finished pipe stays in the array without
                // waking the loop again. The descriptor itself is closed by spawn().
                fds[i].fd = -1;
                --open;
                continue;
            }
            std::string& to = i == 0 ? o : e;
            // The cap holds for each stream by itself, not for their sum.
            if (to.size() + static_cast<std::size_t>(n) > cap) return false;
            to.append(buf.data(), static_cast<std::size_t>(n));
        }
    }
    return true;
}

// A download into an open file, its size watched.
struct FileSink {
    std::FILE* out = nullptr;
    // Starts at the length of a resumed file, so the cap and the progress cover the whole file.
    // With 600 bytes on disk and a cap of 1000, a chunk of 500 is refused.
    std::uint64_t size = 0;  // bytes in the file
    std::uint64_t cap = 0;
    bool too_large = false;
    const std::function<void(std::uint64_t)>* progress = nullptr;
    const std::atomic<bool>* stop = nullptr;
    std::chrono::steady_clock::time_point told{};
};

std::size_t to_file(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<FileSink*>(user);
    const std::size_t n = size * count;
    if (sink->size + n > sink->cap) {
        sink->too_large = true;
        return 0;
    }
    // A short write, as on a full disk, returns fewer bytes than offered and so makes libcurl
    // abort, while size still counts what was accepted.
    const std::size_t put = std::fwrite(data, 1, n, sink->out);
    sink->size += put;
    return put;
}

// Libcurl's progress callback for watched(): ends the transfer once the stop flag is set, and
// otherwise passes on the file's size, at most once per PROGRESS_EVERY. It runs on the downloading
// thread, so a slow listener slows the download.
int watch(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* sink = static_cast<FileSink*>(user);
    if (stopped(sink->stop)) return 1;
    const auto now = std::chrono::steady_clock::now();
    if (now - sink->told >= PROGRESS_EVERY) {
        sink->told = now;
        if (*sink->progress) (*sink->progress)(sink->size);
    }
    return 0;
}

}  // namespace

// Starts the child with its output and error on two pipes, reads them until both close or one
// passes the cap, then waits for the exit. The order matters: waiting before reading could block
// forever on a child with a full pipe.
Ran spawn(const Command& command, std::size_t cap) {
    Ran ran;
    int out[2], err[2];
    // Close-on-exec keeps these descriptors out of the started program; the copies made by dup2 as
    // its 1 and 2 stay open.
    if (::pipe2(out, O_CLOEXEC) != 0) return ran.start_error = errno, ran;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ran.start_error = errno;
        ::close(out[0]), ::close(out[1]);
        return ran;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, command.input ? command.input->c_str() : "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_adddup2(&fa, err[1], 2);
    // The vector must be complete before pointers into its strings are taken, as growing it could
    // move them. By convention the first word is the program's own name.
    std::vector<std::string> words{command.program};
    words.insert(words.end(), command.args.begin(), command.args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The error number is the return value here, not errno.
    int rc = ::posix_spawnp(&pid, command.program.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(out[1]), ::close(err[1]);
    if (rc != 0) {
        ::close(out[0]), ::close(err[0]);
        ran.start_error = rc;
        return ran;
    }
    // The ends of file come only because the parent closed its own write ends above; otherwise
    // drain() would wait forever.
    ran.whole = drain(out[0], err[0], ran.out, ran.err, cap);
    ::close(out[0]), ::close(err[0]);  // a child still writing gets SIGPIPE
    int st = 0;
    // A signal can interrupt the wait, so it is repeated. Collecting the status also keeps the
    // ended child from staying a zombie.
    while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {}
    ran.ok = WIFEXITED(st) && WEXITSTATUS(st) == 0;
    if (!ran.ok) ran.ended = WIFEXITED(st) ? fmt::format("exit status {}", WEXITSTATUS(st)) : "killed by a signal";
    return ran;
}

// Reduces a Ran to output or one reason, checked in order: not started, too much output, bad end.
// The cap comes before the exit status because a child cut off at the cap may then die of SIGPIPE,
// which would hide the real cause.
std::expected<std::string, std::string> run(const Command& command, std::size_t cap) {
    Ran ran = spawn(command, cap);
    if (ran.start_error != 0) return std::unexpected(std::string{std::strerror(ran.start_error)});
    if (!ran.whole) return std::unexpected(fmt::format("{} wrote more than {} bytes", command.program, cap));
    if (!ran.ok) {
        std::string why{text::trim(text::lossy(ran.err))};
        return std::unexpected(why.empty() ? ran.ended : why);
    }
    return std::move(ran.out);
}

namespace internal {

// Redirects put several header blocks in a row. For a 302 with "Content-Length: 0" followed by a
// 200 with "Content-Length: 5000" the result is 5000. Lines without a colon, such as the status
// line, are skipped, and a value that does not parse leaves the earlier one standing.
std::optional<std::uint64_t> content_length(std::string_view headers) {
    std::optional<std::uint64_t> last;
    while (!headers.empty()) {
        auto nl = headers.find('\n');
        std::string_view line = headers.substr(0, nl);
        headers.remove_prefix(nl == std::string_view::npos ? headers.size() : nl + 1);
        auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view name = text::trim(line.substr(0, colon));
        // The length is compared first, so strncasecmp stays within the view and a longer name
        // with the same beginning does not match.
        if (name.size() != 14 || strncasecmp(name.data(), "content-length", 14) != 0) continue;
        if (auto v = text::parse_uint<std::uint64_t>(text::trim(line.substr(colon + 1)))) last = v;
    }
    return last;
}

std::expected<std::string, std::string> fetch(std::string_view url, const char* protocols, std::size_t cap,
                                              const Bounds& bounds) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    if (stopped(bounds.stop)) return std::unexpected(std::string{CANCELLED});
    // Fixed once before the loop, so that all tries and pauses share the same limit.
    const auto deadline = deadline_of(bounds);
    for (int attempt = 0;; ++attempt) {
        // A new sink for each try; bytes of a broken one must not end up in front of the next.
        Sink sink;
        sink.cap = cap;
        long status = 0;
        char detail[CURL_ERROR_SIZE] = {};
        CURLcode rc = perform(url, protocols, false, sink, status, detail, bounds, left_ms(deadline));
        if (rc == CURLE_OK) return std::move(sink.bytes);
        // Comes before the retry, as a file over the cap would be too large again.
        if (sink.too_large) return std::unexpected(fmt::format("{}: more than {} bytes", url, cap));
        if (attempt < RETRIES && passing(rc, status) && pause_before_retry(std::chrono::seconds(1 << attempt), deadline, bounds.stop))
            continue;
        return std::unexpected(failure(url, rc, detail));
    }
}

}  // namespace internal

std::expected<std::string, std::string> curl(std::string_view url, std::size_t cap, const Bounds& bounds) {
    return internal::fetch(url, "https", cap, bounds);
}

// Makes a single try and leaves the partial file in place on failure, so a later call with
// `resume` can go on from it. cache_part() in the job builds on this: it resumes first, then
// deletes the file and starts from zero.
std::expected<void, std::string> watched(std::string_view url, const std::filesystem::path& file,
                                         const std::function<void(std::uint64_t)>& progress, bool resume, std::uint64_t cap,
                                         const Bounds& bounds) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // A cancelled job starts no transfer and writes no file.
    if (stopped(bounds.stop)) return std::unexpected(std::string{CANCELLED});
    const std::string u{url};
    FileSink sink;
    sink.cap = cap;
    sink.progress = &progress;
    sink.stop = bounds.stop;
    std::error_code ec;
    if (resume && fs::is_regular_file(fs::symlink_status(file, ec))) sink.size = fs::file_size(file, ec);
    if (ec || !resume) sink.size = 0;
    // Appending keeps the bytes a resumed download builds on; with nothing to resume the file is
    // emptied.
    sink.out = std::fopen(file.c_str(), sink.size > 0 ? "ab" : "wb");
    if (!sink.out) return std::unexpected(fmt::format("{}: {}", file.string(), std::strerror(errno)));
    Easy e;
    char detail[CURL_ERROR_SIZE] = {};
    CURLcode rc = CURLE_FAILED_INIT;
    if (e.c) {
        common(e.c, u, "https", detail, bounds, left_ms(deadline_of(bounds)));
        // Asks for the rest from this offset. If an HTTP server ignores the range and sends the
        // whole file, libcurl fails rather than appending it to the partial one.
        if (sink.size > 0) curl_easy_setopt(e.c, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(sink.size));
        curl_easy_setopt(e.c, CURLOPT_WRITEFUNCTION, &to_file);
        curl_easy_setopt(e.c, CURLOPT_WRITEDATA, &sink);
        curl_easy_setopt(e.c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e.c, CURLOPT_XFERINFOFUNCTION, &watch);
        curl_easy_setopt(e.c, CURLOPT_XFERINFODATA, &sink);
        rc = curl_easy_perform(e.c);
    }
    // Closing writes out what stdio still buffers, so a full disk may show only here.
    const bool closed = std::fclose(sink.out) == 0;
    // The last regular report may be up to 150 ms old; this one gives the final size, also after a
    // failure.
    if (progress) progress(sink.size);
    if (sink.too_large) return std::unexpected(fmt::format("{}: more than {} bytes", url, cap));
    if (rc != CURLE_OK) return std::unexpected(failure(url, rc, detail));
    if (!closed) return std::unexpected(fmt::format("{}: {}", file.string(), std::strerror(errno)));
    return {};
}

// Makes one request without retries, since its caller can fall back on the size in the manifest.
// The sink holds header lines here, at most 1 MiB of them.
std::optional<std::uint64_t> length(std::string_view url, const Bounds& bounds) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    if (stopped(bounds.stop)) return std::nullopt;
    Sink sink;
    sink.cap = 1u << 20;
    long status = 0;
    char detail[CURL_ERROR_SIZE] = {};
    if (perform(url, "https", true, sink, status, detail, bounds, left_ms(deadline_of(bounds))) != CURLE_OK) return std::nullopt;
    return internal::content_length(sink.bytes);
}

}  // namespace update
