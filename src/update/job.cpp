// The update job and its start. Nothing of the downloaded release is written outside the
// check folder before the manifest's signature holds; no part is used before its size and
// SHA-256 match the signed manifest, the unchanged ones copied from the running release too.
#include "update/job.hpp"

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "update/fetch.hpp"
#include "update/plugin.hpp"
#include "update/verify.hpp"
#include "vorn/files.hpp"

#include <sys/stat.h>
#include <zlib.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace update {
namespace {

constexpr std::size_t MAX_MANIFEST = 4u << 20;
constexpr std::size_t MAX_SIGNATURE = 4096;

// A compressed part may come a little larger than its content, never much larger.
std::uint64_t compressed_cap(std::uint64_t size) { return size + size / 16 + (64u << 10); }

std::optional<std::string> read_small(const fs::path& file, std::uintmax_t cap) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) > cap || ec) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) return std::nullopt;
    return bytes;
}

// The running release's manifest; release 0 and no parts when it is missing or broken.
Manifest old_manifest(const fs::path& resources) {
    auto bytes = read_small(resources / "manifest.txt", MAX_MANIFEST);
    if (!bytes || !text::is_utf8(*bytes)) return {};
    return parse(*bytes).value_or(Manifest{});
}

std::string sys(const std::error_code& ec) { return ec.message(); }

std::expected<void, std::string> put(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return std::unexpected(fmt::format("{}: {}", file.string(), std::strerror(errno)));
    return {};
}

// Sends progress: `done` bytes of `total`, the part `step` of `steps`, and the seconds the
// download may still take at most when `ends_by` is known.
struct Progress {
    const Sender& tx;
    std::uint64_t total = 0, steps = 0;
    std::optional<Clock::time_point> ends_by{};
    void operator()(std::uint64_t done, std::uint64_t step) const {
        std::uint64_t left = 0;
        if (ends_by) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(*ends_by - Clock::now()).count();
            left = ms > 0 ? static_cast<std::uint64_t>(ms + 999) / 1000 : 0;
        }
        tx.send(Msg{Msg::Progress{std::min(total, done), total, step, steps, left}});
    }
};

// One part into the cache: a valid cached copy is kept; else it is downloaded (resuming, then
// once from zero, both tries within the part's one limit), decompressed up to its size and
// checked. A cancelled download leaves nothing of the part behind.
std::expected<void, std::string> cache_part(const std::string& root, const Fetch& f, const fs::path& cache,
                                            const Progress& progress, std::uint64_t done, std::uint64_t step, const Bounds& bounds) {
    const fs::path cached = cache / f.part.sha256;
    if (valid(cached, f.part)) return {};
    std::error_code ignored;
    fs::remove(cached, ignored);
    const fs::path compressed = cache / (f.part.sha256 + ".gz");
    const std::string url = fmt::format("{}/files/{}.gz", root, f.part.sha256);
    auto heard = [&](std::uint64_t size) { progress(done + size, step); };
    auto got = watched(url, compressed, heard, true, compressed_cap(f.part.size), bounds);
    // The try from zero fits in what is left of the part's limit, or is not made.
    if (!got && got.error() != CANCELLED && (!bounds.until || *bounds.until - Clock::now() >= std::chrono::seconds(1))) {
        engine::log::info("update: {} is fetched again from zero ({})", text::debug(f.path), got.error());
        fs::remove(compressed, ignored);
        got = watched(url, compressed, heard, false, compressed_cap(f.part.size), bounds);
    }
    if (!got && got.error() == CANCELLED) fs::remove(compressed, ignored);
    if (!got) return std::unexpected(got.error());
    auto unpacked = gunzip(compressed, cached, f.part.size);
    fs::remove(compressed, ignored);
    if (!unpacked) {
        fs::remove(cached, ignored);
        return std::unexpected(fmt::format("{}: {}", text::debug(f.path), unpacked.error()));
    }
    if (!valid(cached, f.part)) {
        fs::remove(cached, ignored);
        return std::unexpected(fmt::format("{} came damaged", text::debug(f.path)));
    }
    return {};
}

std::expected<void, std::string> copy_checked(const fs::path& from, const fs::path& to, const std::string& path,
                                              const Part& part) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    if (ec) return std::unexpected(fmt::format("{}: {}", text::debug(path), sys(ec)));
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return std::unexpected(fmt::format("{}: {}", text::debug(path), sys(ec)));
    // The copy is what will run: it must still be the signed part.
    if (!valid(to, part)) return std::unexpected(fmt::format("{} changed while it was copied", text::debug(path)));
    if (path.starts_with("bin/") && ::chmod(to.c_str(), 0755) != 0)
        return std::unexpected(fmt::format("{}: {}", text::debug(path), std::strerror(errno)));
    return {};
}

std::expected<bool, std::string> install(const fs::path& target, const fs::path& next, bool user_copy, std::uint64_t release,
                                         const fs::path& cache) {
    std::error_code ignored;
    if (user_copy) {
        const fs::path old = sibling(target, "old");
        fs::remove_all(old, ignored);
        std::error_code ec;
        if (fs::exists(fs::symlink_status(target, ec))) {
            fs::rename(target, old, ec);
            if (ec) return std::unexpected(sys(ec));
        }
        fs::rename(next, target, ec);
        if (ec) {
            fs::rename(old, target, ignored);
            return std::unexpected(sys(ec));
        }
        fs::remove_all(old, ignored);
        fs::remove_all(cache, ignored);
        engine::log::info("update: release {} installed in {}", release, target.string());
        return true;
    }
    if (auto swapped = swap_in_place(target, next); !swapped) return std::unexpected(swapped.error());
    fs::remove_all(cache, ignored);
    engine::log::info("update: release {} installed in place in {}", release, target.string());
    return true;
}

}  // namespace

// [SECTION] Pieces

std::string root_of(std::string_view base) { return fmt::format("{}/{}-{}", base, PLATFORM, ARCH); }

std::optional<std::string> base_from(std::string_view t) {
    t = text::trim(t);
    while (t.ends_with('/')) t.remove_suffix(1);
    if (t.empty()) return std::nullopt;
    return std::string{t};
}

std::optional<std::string> base_address(const fs::path& resources) {
    if (env::present("VORN_UPDATE")) {
        if (developer_run()) {
            auto v = env::text("VORN_UPDATE");
            engine::log::info("update: the release base comes from VORN_UPDATE (a developer run)");
            return v ? base_from(*v) : std::nullopt;
        }
        engine::log::warn("update: VORN_UPDATE is ignored outside developer runs (VORN_OFFSCREEN, VORN_USER)");
    }
    auto t = read_small(resources / "update.txt", 4096);
    if (!t || !text::is_utf8(*t)) return std::nullopt;
    return base_from(*t);
}

std::vector<Fetch> to_fetch(const Manifest& next, const Manifest& old, const fs::path& running) {
    std::vector<Fetch> out;
    for (const auto& [path, part] : next.parts) {
        auto was = old.parts.find(path);
        const bool changed = was == old.parts.end() || was->second.sha256 != part.sha256;
        if (changed || !valid(running / path, part)) out.push_back({path, part});
    }
    return out;
}

bool valid(const fs::path& file, const Part& part) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec)) || ec) return false;
    if (fs::file_size(file, ec) != part.size || ec) return false;
    auto sha = sha256_file(file);
    return sha && *sha == part.sha256;
}

std::expected<void, std::string> gunzip(const fs::path& from, const fs::path& to, std::uint64_t size) {
    gzFile in = gzopen(from.c_str(), "rb");
    if (!in) return std::unexpected(std::string{errno ? std::strerror(errno) : "cannot be opened"});
    std::FILE* out = std::fopen(to.c_str(), "wb");
    if (!out) {
        const int e = errno;
        gzclose(in);
        return std::unexpected(std::string{std::strerror(e)});
    }
    std::vector<char> buf(1 << 16);
    std::uint64_t written = 0;
    std::string error;
    while (written < size) {
        const auto want = static_cast<unsigned>(std::min<std::uint64_t>(buf.size(), size - written));
        const int n = gzread(in, buf.data(), want);
        if (n < 0) {
            int code = 0;
            const char* why = gzerror(in, &code);
            error = why && *why ? why : "the compressed part is broken";
            break;
        }
        if (n == 0) break;
        if (written == 0 && gzdirect(in)) {  // zlib would pass plain bytes through
            error = "not gzip";
            break;
        }
        if (std::fwrite(buf.data(), 1, static_cast<std::size_t>(n), out) != static_cast<std::size_t>(n)) {
            error = std::strerror(errno);
            break;
        }
        written += static_cast<std::uint64_t>(n);
    }
    gzclose(in);
    if (std::fclose(out) != 0 && error.empty()) error = std::strerror(errno);
    if (!error.empty()) return std::unexpected(error);
    return {};
}

// [SECTION] The job

namespace {

// Without a signature check nothing is installed, but the player still hears of a newer
// release and gets the download page: only its number is read from the unchecked manifest.
void offer_download(std::string_view manifest, const fs::path& resources, const Sender& tx) {
    const auto next = text::is_utf8(manifest) ? parse(manifest) : std::nullopt;
    if (!next || next->release <= old_manifest(resources).release) return;
    std::uint64_t bytes = 0;
    for (const auto& [path, part] : next->parts) bytes += part.size;
    tx.send(Msg{Msg::NoSelf{}});
    tx.send(Msg{Msg::Newer{bytes / 1'000'000 + (bytes % 1'000'000 != 0), next->build.value_or(next->release)}});
}

}  // namespace

namespace {

// The bounds of the job's small requests (the manifest, its signature, the parts' sizes) and
// of the download of a part, which ends `secs` after its start whatever its tries; the
// player's cancel ends any of them.
Bounds small_bounds(const Jobs& jobs) {
    return {.total_secs = jobs.limits.small_secs,
            .slow_bytes = jobs.limits.slow_bytes,
            .slow_secs = jobs.limits.slow_secs,
            .stop = &jobs.cancelled};
}
Bounds part_bounds(const Jobs& jobs, long secs) {
    Bounds b = small_bounds(jobs);
    b.total_secs = secs;
    b.until = Clock::now() + std::chrono::seconds(secs);
    return b;
}

std::expected<void, std::string> still_wanted(const Jobs& jobs) {
    if (jobs.cancelled.load(std::memory_order_acquire)) return std::unexpected(std::string{CANCELLED});
    return {};
}

// The downloaded manifest, its signature and what it says.
struct Signed {
    std::string manifest, signature;
    Manifest next;
};

// The manifest and its signature downloaded, the signature checked against the signer, the
// manifest read. Without ssh-keygen -Y the player still hears of a newer release.
std::expected<Signed, std::string> signed_manifest(const fs::path& resources, const std::string& root, const Sender& tx,
                                                   const Jobs& jobs) {
    auto manifest = curl(fmt::format("{}/manifest.txt", root), MAX_MANIFEST, small_bounds(jobs));
    if (!manifest) return std::unexpected(manifest.error());
    auto signature = curl(fmt::format("{}/manifest.txt.sig", root), MAX_SIGNATURE, small_bounds(jobs));
    if (!signature) return std::unexpected(signature.error());

    auto who = signer();
    if (!who) return std::unexpected(who.error());
    if (who->from_env) engine::log::info("update: the release signer comes from VORN_UPDATE_SIGNER (a developer run)");
    if (who->env_ignored) engine::log::warn("update: VORN_UPDATE_SIGNER is ignored outside developer runs (VORN_OFFSCREEN, VORN_USER)");
    if (auto checked = check_signature(*manifest, *signature, who->line); !checked) {
        if (checked.error() == NO_SSH_KEYGEN) offer_download(*manifest, resources, tx);
        return std::unexpected(checked.error());
    }

    if (!text::is_utf8(*manifest)) return std::unexpected(std::string{"the manifest isn't text"});
    auto next = parse(*manifest);
    if (!next) return std::unexpected(std::string{"a broken manifest"});
    if (!next->parts.contains(std::string{PROGRAM})) return std::unexpected(std::string{"the manifest lists no program"});
    return Signed{std::move(*manifest), std::move(*signature), std::move(*next)};
}

// The parts to fetch, logged; from here on the job counts as downloading.
std::vector<Fetch> plan(const Manifest& next, const Manifest& old, const fs::path& running, const Sender& tx, Jobs& jobs) {
    std::vector<Fetch> fetch = to_fetch(next, old, running);
    std::uint64_t mb = 0;
    for (const Fetch& f : fetch) mb += f.part.size;
    engine::log::info("update: release {} over {}: {} of {} files to fetch ({} MB), build {} over {}", next.release,
                      old.release, fetch.size(), next.parts.size(), mb / 1'000'000,
                      next.build ? std::to_string(*next.build) : std::string{"?"}, BUILD);
    jobs.fetching.store(true, std::memory_order_release);
    if (next.build) tx.send(Msg{Msg::Fetching{*next.build}});
    return fetch;
}

// Where the job works: the target (the installed release, or the user copy when there is
// none), the next release built beside it and the part cache.
struct Folders {
    std::optional<fs::path> installed;
    fs::path target, building, cache;
};

std::expected<Folders, std::string> folders() {
    Folders f;
    f.installed = origin();
    f.target = f.installed ? *f.installed : copy_dir();
    f.building = sibling(f.target, "next");
    f.cache = sibling(copy_dir(), "parts");
    std::error_code ec, ignored;
    fs::remove_all(f.building, ignored);
    fs::create_directories(f.cache, ec);
    if (ec) return std::unexpected(fmt::format("{}: {}", f.cache.string(), sys(ec)));
    return f;
}

// The download sizes the server announces for the parts, all asked within one small limit;
// past it (or without an answer) a part counts at its manifest size.
std::vector<std::uint64_t> download_sizes(const std::string& root, const std::vector<Fetch>& fetch, const Jobs& jobs) {
    Bounds bounds = small_bounds(jobs);
    bounds.until = Clock::now() + std::chrono::seconds(jobs.limits.small_secs);
    std::vector<std::uint64_t> sizes;
    for (const Fetch& f : fetch) {
        std::optional<std::uint64_t> announced;
        if (Clock::now() < *bounds.until) announced = length(fmt::format("{}/files/{}.gz", root, f.part.sha256), bounds);
        sizes.push_back(announced.value_or(f.part.size));
    }
    return sizes;
}

// Every changed part downloaded into the cache, checked and copied into the next release,
// with progress over the sizes the server announces. Each part's limit comes from its
// download's size, at most what its signed size allows, so a server cannot stretch it.
std::expected<void, std::string> fetch_parts(const std::string& root, const std::vector<Fetch>& fetch, const Folders& at,
                                             const Sender& tx, const Jobs& jobs) {
    // The download shows, and holds the login, before the sizes are asked: that may take a
    // while, longer than a wait for a check holds the login.
    std::uint64_t signed_total = 0;
    for (const Fetch& f : fetch) signed_total += f.part.size;
    Progress{tx, signed_total, fetch.size()}(0, 0);
    const std::vector<std::uint64_t> sizes = download_sizes(root, fetch, jobs);
    std::uint64_t total = 0;
    std::vector<long> limits;
    for (std::size_t i = 0; i < fetch.size(); ++i) {
        total += sizes[i];
        limits.push_back(jobs.limits.part_limit(std::min(sizes[i], compressed_cap(fetch[i].part.size))));
    }
    if (auto wanted = still_wanted(jobs); !wanted) return wanted;
    Progress progress{tx, total, fetch.size()};
    progress(0, 0);

    std::uint64_t done = 0;
    for (std::size_t i = 0; i < fetch.size(); ++i) {
        const Fetch& f = fetch[i];
        const Bounds bounds = part_bounds(jobs, limits[i]);
        long later = 0;
        for (std::size_t k = i + 1; k < fetch.size(); ++k) later += limits[k];
        progress.ends_by = *bounds.until + std::chrono::seconds(later);
        if (auto cached = cache_part(root, f, at.cache, progress, done, i + 1, bounds); !cached) return cached;
        done += sizes[i];
        progress(done, i + 1);
        if (auto copied = copy_checked(at.cache / f.part.sha256, at.building / f.path, f.path, f.part); !copied) return copied;
    }
    return {};
}

// The unchanged parts copied from the running release, the game data linked for a user copy,
// and the signed manifest, its signature and the base address put beside them.
std::expected<void, std::string> assemble(const Signed& s, const fs::path& running, const fs::path& resources,
                                          const Folders& at) {
    std::error_code ec, ignored;
    for (const auto& [path, part] : s.next.parts) {
        if (fs::exists(fs::symlink_status(at.building / path, ignored))) continue;
        if (auto copied = copy_checked(running / path, at.building / path, path, part); !copied) return copied;
    }
    if (auto r = runnable(at.building); !r) return std::unexpected(r.error());

    fs::create_directories(at.building / RESOURCES, ec);
    if (ec) return std::unexpected(sys(ec));
    if (!at.installed) {
        const fs::path data = fs::canonical(resources / "Data", ec);
        if (ec) return std::unexpected(fmt::format("the game data: {}", sys(ec)));
        fs::create_directory_symlink(data, at.building / DATA, ec);
        if (ec) return std::unexpected(fmt::format("the game data: {}", sys(ec)));
    }
    // The signature goes along, so the hand-over checks the release again before it runs it;
    // the base address, so the new release goes on updating itself.
    if (auto w = put(at.building / MANIFEST, s.manifest); !w) return w;
    if (auto w = put(at.building / SIGNATURE, s.signature); !w) return w;
    // A release that lists its own update.txt keeps the signed one.
    if (auto base_text = read_small(resources / "update.txt", 4096); base_text && !s.next.parts.contains(std::string{UPDATE_TXT}))
        if (auto w = put(at.building / UPDATE_TXT, *base_text); !w) return w;
    return {};
}

}  // namespace

namespace {

// A cancelled job takes back at once what it wrote for the release: the next release's folder
// (and the part cache while it holds nothing). Whole checked parts stay for the next try.
void take_back(const Folders& at) {
    std::error_code ignored;
    fs::remove_all(at.building, ignored);
    fs::remove(at.cache, ignored);  // only when empty
}

}  // namespace

std::expected<bool, std::string> update(const fs::path& resources, std::string_view base, const Sender& tx, Jobs& jobs) {
    if (!resources.has_parent_path() || !resources.parent_path().has_parent_path())
        return std::unexpected(std::string{"no release folder"});
    const fs::path running = resources.parent_path().parent_path();
    const std::string root = root_of(base);

    auto s = signed_manifest(resources, root, tx, jobs);
    if (!s) return std::unexpected(s.error());
    const Manifest old = old_manifest(resources);
    if (s->next.release <= old.release) {
        engine::log::info("update: up to date (release {})", old.release);
        return false;
    }
    const std::vector<Fetch> fetch = plan(s->next, old, running, tx, jobs);
    auto at = folders();
    if (!at) return std::unexpected(at.error());
    auto built = fetch_parts(root, fetch, *at, tx, jobs);
    if (built) built = assemble(*s, running, resources, *at);
    if (built) built = still_wanted(jobs);
    if (!built) {
        if (jobs.cancelled.load(std::memory_order_acquire)) take_back(*at);
        return std::unexpected(built.error());
    }
    return install(at->target, at->building, !at->installed, s->next.release, at->cache);
}

// [SECTION] Starting a job

void finish(const std::expected<bool, std::string>& outcome, const Sender& tx, Jobs& jobs, bool recheck) {
    if (!outcome && jobs.cancelled.load(std::memory_order_acquire)) {
        // The player chose to play on: nothing to show, only the busy state to clear.
        engine::log::info("update: the download was cancelled ({})", outcome.error());
    } else if (outcome && *outcome) {
        tx.send(Msg{Msg::Installed{}});
    } else if (!outcome && outcome.error() == NO_SSH_KEYGEN) {
        engine::log::warn("update: {}, asking for the download instead", outcome.error());
        tx.send(Msg{Msg::NoSelf{}});
    } else if (!outcome && recheck && !jobs.fetching.load(std::memory_order_acquire)) {
        engine::log::info("update: the re-check failed: {}", outcome.error());
    } else if (!outcome) {
        engine::log::warn("update: failed: {}", outcome.error());
        tx.send(Msg{Msg::Failed{outcome.error()}});
    }
    jobs.fetching.store(false, std::memory_order_release);
    tx.send(Msg{Msg::Clear{Flag::Updating}});
}

void own(const Sender& tx, const std::shared_ptr<Jobs>& jobs, bool recheck) {
    if (!self_updates()) return;
    auto resources = vorn::bundled();
    if (!resources) return;
    auto base = base_address(*resources);
    if (!base) return;
    if (jobs->updating.exchange(true, std::memory_order_acq_rel)) {
        engine::log::info("update: one is already under way");
        return;
    }
    jobs->cancelled.store(false, std::memory_order_release);
    jobs->started(Clock::now());
    // The job owns copies of what it needs; the app may end while it runs.
    std::thread([tx, jobs, resources = *resources, base = *base, recheck] {
        finish(update(resources, base, tx, *jobs), tx, *jobs, recheck);
    }).detach();
}

}  // namespace update
