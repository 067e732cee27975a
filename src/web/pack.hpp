// Content pack downloads for developer runs: web::pack fetches one file of a pack from the
// pack sources in order (passing over one that gave no answer within the last minute) and
// checks it against its SHA-256 from the pack's "files.txt"; web::pack_get (VORN_PACK_GET)
// fetches a set of listed files and logs the throughput. The bytes are counted and dropped.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace web {

// A base address; a hashed source serves base + "/h/" + hash, a plain one base + "/" + name.
struct Source {
    std::string base;
    bool hashed = false;
    friend bool operator==(const Source&, const Source&) = default;
};

// Comma-separated items, trimmed, empty ones dropped; "hash:" marks a hashed source.
std::vector<Source> parse_sources(std::string_view list);
// VORN_FRONT, else the game server's host and port 44480.
std::string front();
// VORN_PACK; else "http://{front()}/pack" with VORN_FRONT; else the build's three sources.
std::vector<Source> default_sources();

// A name as it goes into an address: bytes other than A-Z a-z 0-9 - . / _ as "%XX".
std::string escape_name(std::string_view name);
// A name a pack may list: not empty, no "." or ".." folder, not starting with "/".
bool safe_name(std::string_view name);
// 64 hexadecimal digits.
bool sha256_text(std::string_view hash);
std::string sha256_hex(std::string_view bytes);

// One entry of "files.txt": the name up to the first tab, the hash the rest, trimmed.
struct Listed {
    std::string name;
    std::string hash;
    friend bool operator==(const Listed&, const Listed&) = default;
};
// At most MOST_LISTED entries (the rest are dropped, logged): more than any pack lists.
std::vector<Listed> parse_files(std::string_view text);
inline constexpr std::size_t MOST_LISTED = 100'000;
inline constexpr std::uint64_t MOST_LIST = 16ull << 20;  // the most bytes files.txt may hold

using Progress = std::function<void(std::uint64_t)>;
using Bytes = std::string;

inline constexpr auto PASS_OVER = std::chrono::seconds(60);
inline constexpr std::uint64_t MOST_PACK_FILE = 512ull << 20;  // a larger answer is refused
inline constexpr std::string_view PASSED_OVER = "every place passed over for a minute";

// The sources and what is remembered of them: when each last gave no answer, whether each has
// been logged. web::pack uses one for the whole process; tests make their own.
class Packs {
public:
    explicit Packs(std::vector<Source> sources) : sources_(std::move(sources)) {}
    // The file's bytes, from the first source that delivers them whole (and, with a hash,
    // with that SHA-256); or the attempts' errors joined by "; ", or PASSED_OVER. More than
    // `most` bytes fail.
    std::expected<Bytes, std::string> get(std::string_view name, const std::optional<std::string>& hash,
                                          const Progress& progress, std::uint64_t most = MOST_PACK_FILE);
    // The same, but the bytes are only counted and hashed as they come, never held: the size.
    std::expected<std::uint64_t, std::string> count(std::string_view name, const std::optional<std::string>& hash,
                                                    const Progress& progress);
    const std::vector<Source>& sources() const { return sources_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Got {
        std::uint64_t size = 0;
        Bytes bytes;  // only when kept
    };
    std::expected<Got, std::string> fetch(std::string_view name, const std::optional<std::string>& hash,
                                          const Progress& progress, std::uint64_t most, bool keep);
    void log_first(std::size_t source, std::string_view name, const std::string& url, std::uint64_t size, Clock::time_point start);
    std::vector<Source> sources_;  // never changes
    std::mutex failed_lock_;
    std::vector<std::optional<Clock::time_point>> failed_;
    std::mutex logged_lock_;
    std::vector<bool> logged_;
};

// The process's sources, built at the first call.
Packs& packs();
std::expected<Bytes, std::string> pack(std::string_view name, const std::optional<std::string>& hash,
                                       const Progress& progress = {});

// Fetches the files `spec` names (comma-separated; an item ending in "/" stands for every
// listed name below it). Only files listed in "files.txt" with a SHA-256 are fetched, and each
// is checked against it. Blocking; logs what it did.
struct GetSummary {
    std::size_t ok = 0, entries = 0;
    std::uint64_t bytes = 0;
};
GetSummary pack_get(Packs& from, std::string_view spec);
// Runs pack_get on the process's sources on a thread of its own.
void start_pack_get(std::string spec);

}  // namespace web
