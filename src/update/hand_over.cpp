// The start-up hand-over. Logging does not exist yet: every line goes to standard error.
// Nothing of a release folder runs or is copied before verified() has checked it.
#include "update/plugin.hpp"

#include "update/release.hpp"
#include "update/verify.hpp"
#include "vorn/files.hpp"

#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace update {
namespace {

template <class... A>
void say(fmt::format_string<A...> f, A&&... a) {
    std::fputs((fmt::format(f, std::forward<A>(a)...) + "\n").c_str(), stderr);
}

// The release signer, saying where a developer's comes from.
std::expected<Signer, std::string> signer_said() {
    auto s = signer();
    if (s && s->from_env) say("update: the release signer comes from VORN_UPDATE_SIGNER (a developer run)");
    if (s && s->env_ignored) say("update: VORN_UPDATE_SIGNER is ignored outside developer runs (VORN_OFFSCREEN, VORN_USER)");
    return s;
}

std::optional<fs::path> resolved(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::canonical(p, ec);
    if (ec) return std::nullopt;
    return c;
}

// Replaces this process by `program` with `args`; returns the system's error when it cannot.
std::string exec(const fs::path& program, std::span<char* const> args) {
    std::vector<char*> argv;
    std::string name = program.string();
    argv.push_back(name.data());
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(nullptr);
    ::execv(name.c_str(), argv.data());
    return std::strerror(errno);
}

std::expected<void, std::string> copy_into(const fs::path& from, const fs::path& next, const Manifest& m) {
    for (const auto& [path, part] : m.parts) {
        const fs::path dest = next / path;
        std::error_code ec;
        fs::create_directories(dest.parent_path(), ec);
        if (ec) return std::unexpected(ec.message());
        fs::copy_file(from / path, dest, fs::copy_options::overwrite_existing, ec);
        if (ec) return std::unexpected(fmt::format("{}: {}", path, ec.message()));
    }
    // The manifest and its signature go along, so the installed folder can be checked again.
    for (std::string_view own : {MANIFEST, SIGNATURE}) {
        std::error_code ec;
        fs::create_directories((next / own).parent_path(), ec);
        fs::copy_file(from / own, next / own, fs::copy_options::overwrite_existing, ec);
        if (ec) return std::unexpected(ec.message());
    }
    return runnable(next);
}

// Step 4: this program is a newer copy than the installed folder; it moves in there.
// Returns when it stays this program.
void install_in_place(const fs::path& mine_root, std::uint64_t mine, const fs::path& installed, std::span<char* const> args) {
    auto fail = [&](const std::string& why) {
        say("update: couldn't move into {} ({}), running this copy", installed.string(), why);
    };
    auto key = signer_said();
    if (!key) return fail(key.error());
    auto m = verified(mine_root, key->line);
    if (!m) return fail(m.error());
    const fs::path next = sibling(installed, "next");
    std::error_code ec;
    fs::remove_all(next, ec);
    if (auto copied = copy_into(mine_root, next, *m); !copied) return fail(copied.error());
    if (auto swapped = swap_in_place(installed, next); !swapped) return fail(swapped.error());
    say("update: release {} moved into {}", mine, installed.string());
    ::unsetenv("VORN_ORIGIN");
    say("update: the installed app didn't start ({}), running this copy", exec(installed / PROGRAM, args));
}

// Step 5: the installed folder runs; user copies that are not newer go.
void clear_older(std::uint64_t mine) {
    for (const fs::path& dir : {old_copy_dir(), copy_dir()}) {
        std::error_code ec;
        if (!fs::is_directory(fs::symlink_status(dir, ec))) continue;
        if (release(dir) > mine) continue;
        say("update: {} is older than this app, removed", dir.string());
        fs::remove_all(dir, ec);
    }
}

// Points the user copy's game data at this program's.
void link_data(const fs::path& copy, const fs::path& mine_root) {
    const fs::path link = copy / DATA;
    const fs::path data = mine_root / DATA;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(link, ec)) && fs::read_symlink(link, ec) == data) return;
    fs::remove(link, ec);  // a file or a link; a real folder stays (and the link is not made)
    fs::create_directories(link.parent_path(), ec);
    fs::create_directory_symlink(data, link, ec);
}

// Step 6: a newer, verified user copy is started in place of this program.
void to_user_copy(const fs::path& mine_root, std::uint64_t mine, std::span<char* const> args) {
    auto copy = resolved(copy_dir());
    if (!copy || mine == 0) return;
    if (resolved(mine_root) == copy) return;
    const std::uint64_t theirs = release(*copy);
    if (theirs <= mine) return;
    auto key = signer_said();
    auto m = key ? verified(*copy, key->line) : std::unexpected(key.error());
    if (!m) {
        say("update: release {} in {} is not the signed release ({}); running this one", theirs, copy->string(), m.error());
        return;
    }
    link_data(*copy, mine_root);
    say("update: handing over to release {} in {}", theirs, copy->string());
    const std::optional<std::string> before = [] -> std::optional<std::string> {
        const char* v = std::getenv("VORN_ORIGIN");
        return v ? std::optional<std::string>{v} : std::nullopt;
    }();
    ::setenv("VORN_ORIGIN", mine_root.c_str(), 1);
    std::string why = exec(*copy / PROGRAM, args);
    if (before) ::setenv("VORN_ORIGIN", before->c_str(), 1);
    else ::unsetenv("VORN_ORIGIN");
    say("update: the updated copy didn't start ({}), running the bundle", why);
}

}  // namespace

std::expected<void, std::string> swap_in_place(const fs::path& target, const fs::path& next) {
    const fs::path old = sibling(target, "old");
    std::error_code ec, ignored;
    fs::remove_all(old, ignored);
    fs::rename(target, old, ec);
    if (ec) return std::unexpected(ec.message());
    fs::rename(next, target, ec);
    if (ec) {
        fs::rename(old, target, ignored);
        return std::unexpected(ec.message());
    }
    // The data belongs to the installed folder: it moves, it is never copied or dropped. A link
    // in the new release's place goes first (rename does not replace a folder by a folder).
    fs::remove(target / DATA, ignored);
    fs::rename(old / DATA, target / DATA, ec);
    if (ec) {
        fs::rename(target, next, ignored);
        fs::rename(old, target, ignored);
        return std::unexpected(fmt::format("the game data didn't move: {}", ec.message()));
    }
    fs::remove_all(old, ignored);
    return {};
}

void hand_over(std::span<char* const> args) {
    const std::optional<fs::path> mine_root = running_root();
    if (!mine_root) return;
    const std::uint64_t mine = release(*mine_root);
    const std::optional<fs::path> installed = mine ? origin() : std::nullopt;
    if (installed) {
        auto o = resolved(*installed), c = resolved(*mine_root);
        const bool same = o == c;  // also when neither resolves
        if (!same && release(*installed) < mine) install_in_place(*mine_root, mine, *installed, args);
        else if (o && o == c) clear_older(mine);
    }
    to_user_copy(*mine_root, mine, args);
}

}  // namespace update
