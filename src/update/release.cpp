// Version text, manifests and the release folders of the Linux install layout.
#include "update/release.hpp"

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "vorn/files.hpp"

#include <sys/stat.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace update {
namespace {

// A manifest lists a few hundred files; anything far larger is not one.
constexpr std::uintmax_t MAX_MANIFEST = 4u << 20;

// Calls `f` with every line of `text`, a carriage return before the line feed dropped.
template <class F>
void each_line(std::string_view text, F&& f) {
    // `f` returns false to stop early. A last line without a line feed is still handed over, and a
    // closing line feed adds no empty line: "a\r\nb\n" gives "a" and "b".
    while (!text.empty()) {
        auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (!f(line)) return;
        if (nl == std::string_view::npos) return;
        text.remove_prefix(nl + 1);
    }
}

// Exactly 64 digits in either case; `lower` then gives digests one spelling, so they can be
// compared as text.
bool hex64(std::string_view s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

// Only A to F need changing, because `hex64` has already passed the text.
std::string lower(std::string_view s) {
    std::string out{s};
    for (char& c : out)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The path's plain components, repeated "/" collapsed and inner "." dropped; none when it is
// absolute, begins with ".", holds ".." or a NUL.
std::optional<std::string> normal(std::string_view path) {
    // "bin//x/./y/" becomes "bin/x/y", while "./bin", "/bin" and "bin/../x" give none. Each file
    // thus has one spelling, and no listed path climbs out of the release folder by its text.
    if (path.empty() || path.front() == '/') return std::nullopt;
    std::string out;
    bool first = true;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view c = path.substr(0, slash);
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
        if (c.empty()) continue;
        if (c == ".") {
            if (first) return std::nullopt;
            continue;
        }
        if (c == ".." || c.find('\0') != std::string_view::npos) return std::nullopt;
        if (!out.empty()) out += '/';
        out += c;
        first = false;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

// Names a manifest may not list as parts: the manifest itself, its signature and the game data.
// The check for "/" keeps a longer name that merely begins like DATA from counting as reserved.
bool reserved(std::string_view p) {
    return p == MANIFEST || p == SIGNATURE || p == DATA || (p.starts_with(DATA) && p.size() > DATA.size() && p[DATA.size()] == '/');
}

std::optional<std::string> read_text(const fs::path& file) {
    std::error_code ec;
    // The size is checked before reading, so a huge file is never loaded. If `file_size` fails it
    // returns the largest value, which is refused as well.
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) > MAX_MANIFEST || ec) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), {}};
    if (in.bad() || !text::is_utf8(text)) return std::nullopt;
    return text;
}

// Whether `inner` lies in `outer`, component by component, after resolving links.
bool inside(const fs::path& inner, const fs::path& outer) {
    // `weakly_canonical` accepts paths whose end does not exist yet. Reaching the end of `b` means
    // all its components matched: "/a/b/c" and "/a/b" lie in "/a/b", "/a/bc" does not.
    std::error_code ec;
    fs::path a = fs::weakly_canonical(fs::absolute(inner, ec), ec);
    fs::path b = fs::weakly_canonical(fs::absolute(outer, ec), ec);
    return std::mismatch(a.begin(), a.end(), b.begin(), b.end()).second == b.end();
}

// Tries to create a folder beside `root`, because swapping whole release folders needs new names
// in the parent. The parent says nothing about `root` itself, so its write bits are looked at too.
bool writable(const fs::path& root) {
    std::error_code ec;
    fs::path probe = sibling(root, "probe");
    // An empty probe left by an interrupted run would make `create_directory` return false, and
    // the folder would seem unwritable.
    if (fs::is_directory(probe, ec) && fs::is_empty(probe, ec)) fs::remove(probe, ec);
    bool ok = fs::create_directory(probe, ec) && !ec;
    if (ok) {
        auto st = fs::status(root, ec);
        ok = !ec && (st.permissions() & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) != fs::perms::none;
        fs::remove(probe, ec);
    }
    return ok;
}

}  // namespace

// The key must be followed directly by a tab, so "windows" does not match a "windows-size" line.
// The first matching line with a readable number wins, not the largest number; a match with an
// unreadable number is passed over.
std::optional<std::uint64_t> newest(std::string_view key, std::string_view text) {
    std::optional<std::uint64_t> found;
    each_line(text, [&](std::string_view line) {
        line = text::trim(line);
        if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != '\t') return true;
        found = text::parse_uint<std::uint64_t>(text::trim(line.substr(key.size() + 1)));
        return !found;
    });
    return found;
}

// Strict about the first line, lenient after it: without a readable release number there is no
// manifest, while later lines that don't fit are skipped.
std::optional<Manifest> parse(std::string_view text) {
    constexpr std::string_view HEAD = "release ";
    if (!text.starts_with(HEAD)) return std::nullopt;
    Manifest m;
    bool first = true, broken = false;
    each_line(text, [&](std::string_view line) {
        if (first) {
            first = false;
            // The check for HEAD above guarantees that the first line is long enough for this
            // `substr`.
            auto n = text::parse_uint<std::uint64_t>(text::trim(line.substr(HEAD.size())));
            if (!n) broken = true;
            else m.release = *n;
            return !broken;
        }
        // The first readable build line wins; later ones fall through and are skipped as no part
        // line.
        if (line.starts_with("build ") && !m.build) {
            m.build = text::parse_uint<std::uint64_t>(text::trim(line.substr(6)));
            return true;
        }
        // 68 is the shortest part line: 64 digest digits, a tab, one size digit, a tab and one
        // path character.
        if (line.size() < 68 || !hex64(line.substr(0, 64)) || line[64] != '\t') return true;
        std::string_view rest = line.substr(65);
        auto tab = rest.find('\t');
        if (tab == std::string_view::npos) return true;
        auto size = text::parse_uint<std::uint64_t>(rest.substr(0, tab));
        auto path = normal(rest.substr(tab + 1));
        if (!size || !path || reserved(*path)) return true;
        // Keyed by the normalized path, so "a//b" and "a/b" are one part and the later line
        // replaces the earlier.
        m.parts[*path] = Part{lower(line.substr(0, 64)), *size};
        return true;
    });
    if (broken) return std::nullopt;
    return m;
}

// Checked again after normalizing, because a reserved name with a slash at its end only matches
// once that slash is gone.
bool managed(std::string_view path) {
    if (reserved(path)) return false;
    auto n = normal(path);
    return n && !reserved(*n);
}

// A missing, oversized or unreadable manifest counts as release 0, which is newer than nothing.
std::uint64_t release(const fs::path& root) {
    auto text = read_text(root / MANIFEST);
    if (!text) return 0;
    auto m = parse(*text);
    return m ? m->release : 0;
}

// Both copies live under the user folder, which `installable` refuses, so neither is taken for the
// installed release.
fs::path copy_dir() { return vorn::user_dir() / "release"; }
fs::path old_copy_dir() { return vorn::user_dir() / "app"; }

// "/opt/x/" and "probe" give "/opt/x.probe". Without dropping the closing slash the result would
// be "/opt/x/.probe", inside the folder instead of beside it.
fs::path sibling(const fs::path& folder, std::string_view kind) {
    fs::path f = folder;
    if (!f.has_filename()) f = f.parent_path();
    f += ".";
    f += std::string{kind};
    return f;
}

// The release root is two levels above the bundled resources; a path too short for that gives
// none.
std::optional<fs::path> running_root() {
    auto res = vorn::bundled();
    if (!res || !res->has_parent_path() || !res->parent_path().has_parent_path()) return std::nullopt;
    return res->parent_path().parent_path();
}

// The checks that only read come first, as `writable` creates and removes a folder on disk.
bool installable(const fs::path& root) {
    std::error_code ec;
    if (!root.is_absolute() || root.filename() != INSTALLED_NAME) return false;
    if (!fs::is_regular_file(root / MANIFEST, ec)) return false;
    if (inside(root, vorn::user_dir())) return false;
    return writable(root);
}

// The order is the preference, and the first installable folder wins. When a copy in the user
// folder is running, `installable` turns it down and the search goes on to VORN_ORIGIN and the
// usual places.
std::optional<fs::path> origin() {
    std::vector<fs::path> candidates;
    if (auto r = running_root()) candidates.push_back(*r);
    if (auto o = env::raw("VORN_ORIGIN"); o && !o->empty()) candidates.emplace_back(*o);
    candidates.emplace_back(SYSTEM_INSTALL);
    if (auto home = env::raw("HOME"); home && !home->empty()) candidates.push_back(fs::path(*home) / HOME_INSTALL);
    for (const fs::path& c : candidates)
        if (installable(c)) return c;
    return std::nullopt;
}

// A program that is absent is skipped, not an error; only a failing `chmod` is reported.
std::expected<void, std::string> runnable(const fs::path& root) {
    for (std::string_view program : {PROGRAM, SECOND_PROGRAM}) {
        fs::path p = root / program;
        std::error_code ec;
        // Never through a link: the mode of a file outside the release must not change.
        if (!fs::is_regular_file(fs::symlink_status(p, ec))) continue;
        if (::chmod(p.c_str(), 0755) != 0) return std::unexpected(fmt::format("{}: {}", p.string(), std::strerror(errno)));
    }
    return {};
}

bool developer_run() { return env::present("VORN_OFFSCREEN") || env::present("VORN_USER"); }

// VORN_UPDATE alone is not enough: it counts only in a developer run. Otherwise the presence of
// update.txt among the bundled resources decides, whatever it contains.
bool self_updates() {
    if (env::present("VORN_UPDATE") && developer_run()) return true;
    auto res = vorn::bundled();
    std::error_code ec;
    return res && fs::is_regular_file(*res / "update.txt", ec);
}

}  // namespace update
