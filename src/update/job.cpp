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

// Sends progress: `done` bytes of `total`, the part `step` of `steps`.
struct Progress {
    const Sender& tx;
    std::uint64_t total = 0, steps = 0;
    void operator()(std::uint64_t done, std::uint64_t step) const {
        tx.send(Msg{Msg::Progress{std::min(total, done), total, step, steps}});
    }
};

// One part into the cache: a valid cached copy is kept; else it is downloaded (resuming, then
// once from zero), decompressed up to its size and checked.
std::expected<void, std::string> cache_part(const std::string& root, const Fetch& f, const fs::path& cache,
                                            const Progress& progress, std::uint64_t done, std::uint64_t step) {
    const fs::path cached = cache / f.part.sha256;
    if (valid(cached, f.part)) return {};
    std::error_code ignored;
    fs::remove(cached, ignored);
    const fs::path compressed = cache / (f.part.sha256 + ".gz");
    const std::string url = fmt::format("{}/files/{}.gz", root, f.part.sha256);
    auto heard = [&](std::uint64_t size) { progress(done + size, step); };
    auto got = watched(url, compressed, heard, true, compressed_cap(f.part.size));
    if (!got) {
        fs::remove(compressed, ignored);
        got = watched(url, compressed, heard, false, compressed_cap(f.part.size));
        if (!got) return std::unexpected(got.error());
    }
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

std::expected<bool, std::string> update(const fs::path& resources, std::string_view base, const Sender& tx, Jobs& jobs) {
    if (!resources.has_parent_path() || !resources.parent_path().has_parent_path())
        return std::unexpected(std::string{"no release folder"});
    const fs::path running = resources.parent_path().parent_path();
    const std::string root = root_of(base);

    const std::string manifest_url = fmt::format("{}/manifest.txt", root);
    auto manifest = curl(manifest_url, MAX_MANIFEST);
    if (!manifest) return std::unexpected(manifest.error());
    auto signature = curl(fmt::format("{}/manifest.txt.sig", root), MAX_SIGNATURE);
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
    const Manifest old = old_manifest(resources);
    if (next->release <= old.release) {
        engine::log::info("update: up to date (release {})", old.release);
        return false;
    }

    const std::vector<Fetch> fetch = to_fetch(*next, old, running);
    std::uint64_t mb = 0;
    for (const Fetch& f : fetch) mb += f.part.size;
    engine::log::info("update: release {} over {}: {} of {} files to fetch ({} MB), build {} over {}", next->release,
                      old.release, fetch.size(), next->parts.size(), mb / 1'000'000,
                      next->build ? std::to_string(*next->build) : std::string{"?"}, BUILD);
    jobs.fetching.store(true, std::memory_order_release);
    if (next->build) tx.send(Msg{Msg::Fetching{*next->build}});

    const std::optional<fs::path> installed = origin();
    const fs::path target = installed ? *installed : copy_dir();
    const fs::path building = sibling(target, "next");
    const fs::path cache = sibling(copy_dir(), "parts");
    std::error_code ec, ignored;
    fs::remove_all(building, ignored);
    fs::create_directories(cache, ec);
    if (ec) return std::unexpected(fmt::format("{}: {}", cache.string(), sys(ec)));

    std::vector<std::uint64_t> sizes;
    std::uint64_t total = 0;
    for (const Fetch& f : fetch) {
        auto announced = length(fmt::format("{}/files/{}.gz", root, f.part.sha256));
        sizes.push_back(announced.value_or(f.part.size));
        total += sizes.back();
    }
    const Progress progress{tx, total, fetch.size()};
    progress(0, 0);

    std::uint64_t done = 0;
    for (std::size_t i = 0; i < fetch.size(); ++i) {
        const Fetch& f = fetch[i];
        if (auto cached = cache_part(root, f, cache, progress, done, i + 1); !cached) return std::unexpected(cached.error());
        done += sizes[i];
        progress(done, i + 1);
        if (auto copied = copy_checked(cache / f.part.sha256, building / f.path, f.path, f.part); !copied)
            return std::unexpected(copied.error());
    }
    for (const auto& [path, part] : next->parts) {
        if (fs::exists(fs::symlink_status(building / path, ignored))) continue;
        if (auto copied = copy_checked(running / path, building / path, path, part); !copied)
            return std::unexpected(copied.error());
    }
    if (auto r = runnable(building); !r) return std::unexpected(r.error());

    fs::create_directories(building / RESOURCES, ec);
    if (ec) return std::unexpected(sys(ec));
    if (!installed) {
        const fs::path data = fs::canonical(resources / "Data", ec);
        if (ec) return std::unexpected(fmt::format("the game data: {}", sys(ec)));
        fs::create_directory_symlink(data, building / DATA, ec);
        if (ec) return std::unexpected(fmt::format("the game data: {}", sys(ec)));
    }
    // The signature goes along, so the hand-over checks the release again before it runs it;
    // the base address, so the new release goes on updating itself.
    if (auto w = put(building / MANIFEST, *manifest); !w) return std::unexpected(w.error());
    if (auto w = put(building / SIGNATURE, *signature); !w) return std::unexpected(w.error());
    // A release that lists its own update.txt keeps the signed one.
    if (auto base_text = read_small(resources / "update.txt", 4096); base_text && !next->parts.contains(std::string{UPDATE_TXT}))
        if (auto w = put(building / UPDATE_TXT, *base_text); !w) return std::unexpected(w.error());
    return install(target, building, !installed, next->release, cache);
}

// [SECTION] Starting a job

void finish(const std::expected<bool, std::string>& outcome, const Sender& tx, Jobs& jobs, bool recheck) {
    if (outcome && *outcome) {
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
    jobs->started(Clock::now());
    // The job owns copies of what it needs; the app may end while it runs.
    std::thread([tx, jobs, resources = *resources, base = *base, recheck] {
        finish(update(resources, base, tx, *jobs), tx, *jobs, recheck);
    }).detach();
}

}  // namespace update
