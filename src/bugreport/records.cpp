// The run records of the user folder (install id, run marker, saved log, signal note), the
// machine facts every report names, and the session record the reports read.
#include "bugreport/bugreport.hpp"
#include "bugreport/send.hpp"

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "vorn/files.hpp"

#include <fmt/core.h>
#include <sys/utsname.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

#ifndef VORN_COMMIT
#define VORN_COMMIT "unknown"
#endif

namespace bugreport {
namespace {

// -1 stands for no map yet, and run_pairs then leaves the "map" pair out. Both values are atomics
// because they are read and written outside the session lock.
std::atomic<std::int32_t> MAP{-1};
std::atomic<std::uint16_t> WORLD{0};

// `lock` guards every access to `s` after its start time is set; readers get a copy through
// session_record.
struct Session {
    std::mutex lock;
    Sess s;
};

Session& session() {
    static Session s;
    // The comma expression fills started_at in place exactly once, at the first call of session()
    // from any thread, so the start time is that of the first use.
    static const bool started = (s.s.started_at = vorn::unix_now().secs, true);
    (void)started;
    return s;
}

std::uint64_t now_secs() { return vorn::unix_now().secs; }

// A small text file, or empty when it is missing or larger than any real one.
std::string small_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return {};
    std::string s(4096, '\0');
    in.read(s.data(), std::streamsize(s.size()));
    // A file shorter than the buffer ends the read early, so gcount gives the true length; a
    // longer one yields its first 4096 bytes.
    s.resize(std::size_t(in.gcount()));
    return text::lossy(s);
}

// The value of `key` in os-release, quotes removed.
std::string os_release(std::string_view file, std::string_view key) {
    std::istringstream in{std::string(file)};
    for (std::string line; std::getline(in, line);) {
        std::string_view l = line;
        // The "=" check keeps a longer key with the same beginning from matching. With key
        // VERSION_ID, the line VERSION_ID="12" gives 12.
        if (!l.starts_with(key) || l.substr(key.size(), 1) != "=") continue;
        std::string_view v = text::trim(l.substr(key.size() + 1));
        // The size test comes first because a lone quote is both front and back, and size() - 2
        // would wrap around.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
        return std::string(v);
    }
    return {};
}

std::string arch() {
    utsname u{};
    if (::uname(&u) != 0) return {};
    return text::lossy(std::string_view(u.machine));
}

}  // namespace

// [SECTION] Store

std::filesystem::path store_dir() {
    // The variable replaces the user folder for every store_ function below, since each asks here
    // on every call.
    if (auto s = env::raw("VORN_STORE")) return *s;
    return vorn::user_dir();
}

std::optional<std::string> store_get(std::string_view name) {
    auto bytes = vorn::read(store_dir() / name, vorn::SETTINGS_LIMIT);
    // A file that cannot be read and one that is not UTF-8 look the same to the caller: no value.
    if (!bytes || !text::is_utf8(*bytes)) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

void store_put(std::string_view name, std::string_view text) {
    std::error_code ec;
    const auto dir = store_dir();
    // An empty folder path is skipped, and the name is then written relative to the working
    // directory. Errors here and in the write are dropped, so callers never learn of a failure.
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    (void)vorn::write_file(dir / name, text);
}

void store_del(std::string_view name) {
    std::error_code ec;
    // The error_code form does not throw, and a file that is already gone is no error.
    std::filesystem::remove(store_dir() / name, ec);
}

std::string install_id() {
    if (auto kept = store_get("install.txt")) {
        std::string_view t = text::trim(*kept);
        // Only the length is checked; any other length leads to a new id that overwrites the file.
        if (t.size() == 32) return std::string(t);
    }
    std::random_device rd;
    std::uniform_int_distribution<std::uint64_t> any;
    // Zero padding makes each half 16 digits even for a small number, so the id has the 32
    // characters the check above asks for.
    std::string id = fmt::format("{:016x}{:016x}", any(rd), any(rd));
    store_put("install.txt", id);
    return id;
}

// [SECTION] Machine facts

std::string_view commit() { return VORN_COMMIT; }

// The paths joined to `root` must stay relative: an absolute right-hand side would replace `root`.
// The architecture comes from the running kernel, whatever `root` is.
Device device_at(const std::filesystem::path& root) {
    const std::string rel = small_file(root / "etc/os-release");
    std::string version = os_release(rel, "PRETTY_NAME");
    if (version.empty()) version = os_release(rel, "VERSION_ID");
    const auto dmi = root / "sys/class/dmi/id";
    return {std::string(OS_FAMILY), version, std::string(text::trim(small_file(dmi / "sys_vendor"))),
            std::string(text::trim(small_file(dmi / "product_name"))), arch()};
}

Device device() { return device_at("/"); }

std::string machine() {
    std::string gpu = gpu_text();
    return fmt::format("vorn-client {}, commit {}; {} {}; {}", BUILD, commit(), OS_FAMILY, arch(),
                       gpu.empty() ? "no graphics card yet" : gpu);
}

// An adapter text with name: "Card 5" and backend: Vulkan gives "Card 5 (Vulkan)". Without a name
// the result is empty; without a backend it is the bare name.
std::string gpu_name(std::string_view adapter) {
    static constexpr std::string_view NAME = "name: \"", BACKEND = "backend: ";
    auto at = adapter.find(NAME);
    if (at == std::string_view::npos) return {};
    std::string_view name = adapter.substr(at + NAME.size());
    name = name.substr(0, name.find('"'));
    if (name.empty()) return {};
    std::string backend;
    if (auto b = adapter.find(BACKEND); b != std::string_view::npos) {
        std::string_view rest = adapter.substr(b + BACKEND.size());
        // Letters and numbers of any script, decoded: a dash or a no-break space ends it too.
        std::size_t n = 0;
        // next_char moves `i` past the character it reads, so `n` trails behind as the end of the
        // last accepted one. "Vulkan, x" stops at the comma with n = 6.
        for (std::size_t i = 0; i < rest.size();) {
            if (!text::is_alphanumeric(text::next_char(rest, i))) break;
            n = i;
        }
        backend = rest.substr(0, n);
    }
    return backend.empty() ? std::string(name) : fmt::format("{} ({})", name, backend);
}

std::string gpu() { return gpu_name(gpu_text()); }

void set_map(std::int32_t map) { MAP.store(map); }
void set_world(std::uint16_t offset) { WORLD.store(offset); }

Pairs run_pairs() {
    const Device d = device();
    Pairs p{{"build", std::string(BUILD)},
            {"version", std::string(VERSION)},
            {"platform", d.os},
            {"os", d.os_version},
            {"model", std::string(text::trim(fmt::format("{} {}", d.vendor, d.model)))},
            {"gpu", gpu()}};
    if (auto m = MAP.load(); m != -1) p.emplace_back("map", std::to_string(m));
    // Any offset but 1000, the starting 0 included, is written as "500x".
    p.emplace_back("server", WORLD.load() == 1000 ? "1x" : "500x");
    p.emplace_back("install", install_id());
    return p;
}

std::vector<std::string> device_lines(std::string_view a, std::string_view b, std::string_view c) {
    std::vector<std::string> out;
    // Blank texts are dropped and the rest keep their order, so the result holds none to three
    // lines.
    for (std::string_view t : {a, b, c})
        if (auto x = text::trim(t); !x.empty()) out.emplace_back(x);
    return out;
}

// Five lines: start time, state, machine text, tab-separated pairs ending in send=, and alive=
// with the time of this call.
std::string marker(std::string_view state, std::uint64_t started) {
    std::string pairs;
    for (const auto& [k, v] : run_pairs()) pairs += fmt::format("{}={}\t", k, v);
    pairs += fmt::format("send={}", SEND.load() ? 1 : 0);
    return fmt::format("{}\n{}\n{}\n{}\nalive={}", started, state, machine(), pairs, now_secs());
}

// [SECTION] Session

Sess session_record() {
    // The mutex is not recursive: nothing that holds the session lock may call this or account().
    std::lock_guard g(session().lock);
    return session().s;
}

void logged_in(std::string_view account) {
    std::lock_guard g(session().lock);
    Sess& s = session().s;
    s.account = std::string(account);
    // A repeated login without server_back between them updates only the account. Login, login,
    // server_back, login counts two logins.
    if (!s.logged_in_at) {
        s.logged_in_at = now_secs();
        ++s.logins;
    }
}

std::string account() { return session_record().account; }

void server_back() {
    std::lock_guard g(session().lock);
    // Clearing the time lets the next logged_in count again; the account name and world entries
    // stay.
    session().s.logged_in_at.reset();
}

void entered_world() {
    std::lock_guard g(session().lock);
    // Every entry overwrites the time, so it is that of the latest one, while the counter keeps
    // the total.
    session().s.in_world_at = now_secs();
    ++session().s.world_entries;
}

}  // namespace bugreport
