// Content pack downloads: the pack sources, the escaped addresses, the source memory, the
// SHA-256 check of every listed file, and the developer run's pack_get.
#include "web/pack.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <unordered_map>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "net/addr.hpp"
#include "server_host/server_host.hpp"
#include "web/web.hpp"

#ifndef VORN_PACK_HOST
// Fetches pack files from an ordered list of sources and accepts the first body that comes whole
// and, where a hash is given, matches it. get and count both run through fetch and differ in
// whether the bytes are kept. Each Packs remembers under a lock which sources gave no answer, so
// later files pass over them for a while. pack_get reads files.txt first, then has each wanted
// file checked against the hash found there.
#define VORN_PACK_HOST "https://dl.kessazuvivaz.net/pack"
#endif

namespace web {

// [SECTION] Sources and names

std::vector<Source> parse_sources(std::string_view list) {
    std::vector<Source> out;
    for (std::string_view item : text::split(list, ',')) {
        // Trimmed before the prefix test, so " hash:A" after a comma still counts as hashed.
        item = text::trim(item);
        if (item.empty()) continue;
        const bool hashed = item.starts_with("hash:");
        if (hashed) item.remove_prefix(5);
        out.push_back({std::string(item), hashed});
    }
    return out;
}

std::string front() {
    if (auto f = env::text("VORN_FRONT")) return *f;
    return fmt::format("{}:{}", net::addr(unshifted_server_host()).first, internal::DERIVED_PORT);
}

// VORN_PACK replaces the whole list, and VORN_FRONT leaves one plain source. Otherwise the hashed
// source comes first, and fetch skips it for a file without a hash, so files.txt comes from the
// plain ones.
std::vector<Source> default_sources() {
    if (auto p = env::text("VORN_PACK")) return parse_sources(*p);
    if (env::text("VORN_FRONT")) return parse_sources(fmt::format("http://{}/pack", front()));
    // The HTTPS front's pack folder: the built-in front's, or VORN_FRONT_HTTPS's.
    const std::string https = env::text("VORN_FRONT_HTTPS").value_or(std::string(internal::builtin_front()));
    return parse_sources(fmt::format("hash:{},{}/pack,http://{}/pack", VORN_PACK_HOST, https, front()));
}

std::string sha256_hex(std::string_view bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha256(), nullptr);
    std::string out;
    // Two digits for each byte, so 0x0a gives "0a" and the 32 bytes make 64 characters.
    for (unsigned int i = 0; i < n; ++i) out += fmt::format("{:02x}", md[i]);
    return out;
}

// [SECTION] One file

namespace {

// The SHA-256 of a body as its pieces come.
class Hashing {
public:
    Hashing() : ctx_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(ctx_, EVP_sha256(), nullptr); }
    ~Hashing() { EVP_MD_CTX_free(ctx_); }
    // A copy would share ctx_, and both destructors would free it.
    Hashing(const Hashing&) = delete;
    Hashing& operator=(const Hashing&) = delete;
    void add(std::string_view piece) { EVP_DigestUpdate(ctx_, piece.data(), piece.size()); }
    std::string hex() {
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        // This ends the digest, so hex() is called once, after the last add().
        EVP_DigestFinal_ex(ctx_, md, &n);
        std::string out;
        for (unsigned int i = 0; i < n; ++i) out += fmt::format("{:02x}", md[i]);
        return out;
    }

private:
    EVP_MD_CTX* ctx_;
};

}  // namespace

std::expected<Packs::Got, std::string> Packs::fetch(std::string_view name, const std::optional<std::string>& hash,
                                                    const Progress& progress, std::uint64_t most, bool keep) {
    const std::string escaped = escape_name(name);
    // A hash goes into the address: only a real SHA-256 may.
    const std::optional<std::string> sum =
        hash && sha256_text(*hash) ? std::optional<std::string>(text::to_lower(*hash)) : std::nullopt;
    std::vector<std::string> errors;
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        const Source& src = sources_[i];
        {
            // The lock covers only the memory, not the download, so fetches on other threads don't
            // wait for this one.
            std::lock_guard g(failed_lock_);
            if (failed_.size() < sources_.size()) failed_.resize(sources_.size());
            // A source that gave no answer at 100 s is skipped until 160 s.
            if (failed_[i] && Clock::now() - *failed_[i] < PASS_OVER) continue;
        }
        if (src.hashed && !sum) continue;
        const std::string url = src.hashed ? src.base + "/h/" + *sum : src.base + "/" + escaped;
        const auto start = Clock::now();
        // Each piece is hashed as it comes; only a caller that needs the bytes keeps them.
        Got kept;
        // Buffer and digest are new for each source, so part of a failed body never mixes with the
        // next one.
        Hashing sha;
        const std::function<void(std::string_view)> take = [&](std::string_view piece) {
            sha.add(piece);
            if (keep) kept.bytes.append(piece);
        };
        auto got = internal::download(url, most, progress, take);
        if (!got) {
            // Only silence marks a source. One that answered, even with an error status, may still
            // have the next file.
            if (!got.error().answered) {
                std::lock_guard g(failed_lock_);
                failed_[i] = Clock::now();
            }
            errors.push_back(fmt::format("{}: {}", url, got.error().text));
            continue;
        }
        const std::string declared = got->declared ? std::to_string(*got->declared) : "unknown";
        // A body cut short is refused where a length was declared: 600 of 1000 bytes fails even
        // with status 200.
        if (got->status != 200 || (got->declared && *got->declared != got->size)) {
            errors.push_back(fmt::format("{}: {}, {} of {} bytes", url, got->status, got->size, declared));
            continue;
        }
        if (const std::string came = sha.hex(); sum && came != *sum) {
            errors.push_back(fmt::format("{}: SHA-256 {} is not the listed {}", url, came, *sum));
            continue;
        }
        log_first(i, name, url, got->size, start);
        kept.size = got->size;
        return kept;
    }
    // No attempt was made at all: each source was passed over or needs a hash that wasn't given.
    if (errors.empty()) return std::unexpected(std::string(PASSED_OVER));
    engine::log::info("web: pack {} from nowhere: {}", escaped, fmt::join(errors, "; "));
    return std::unexpected(fmt::format("{}", fmt::join(errors, "; ")));
}

void Packs::log_first(std::size_t source, std::string_view name, const std::string& url, std::uint64_t size,
                      Clock::time_point start) {
    // std::vector<bool> packs its flags into shared words, so even threads on different sources
    // need the lock.
    std::lock_guard g(logged_lock_);
    if (logged_.size() < sources_.size()) logged_.resize(sources_.size());
    // One line for each source, plus one for every .txt file, so a large set doesn't fill the log.
    if (!name.ends_with(".txt") && logged_[source]) return;
    logged_[source] = true;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    engine::log::info("web: pack {}: {} KB in {} ms", url, size / 1024, ms);
}

std::expected<Bytes, std::string> Packs::get(std::string_view name, const std::optional<std::string>& hash,
                                             const Progress& progress, std::uint64_t most) {
    auto got = fetch(name, hash, progress, most, true);
    if (!got) return std::unexpected(got.error());
    return std::move(got->bytes);
}

std::expected<std::uint64_t, std::string> Packs::count(std::string_view name, const std::optional<std::string>& hash,
                                                       const Progress& progress) {
    auto got = fetch(name, hash, progress, MOST_PACK_FILE, false);
    if (!got) return std::unexpected(got.error());
    return got->size;
}

Packs& packs() {
    // Built once, even with threads racing to the first call; later changes to the environment
    // don't reach it.
    static Packs* p = new Packs(default_sources());  // never freed: threads may outlive exit
    return *p;
}

std::expected<Bytes, std::string> pack(std::string_view name, const std::optional<std::string>& hash,
                                       const Progress& progress) {
    return packs().get(name, hash, progress);
}

// [SECTION] A set of files

GetSummary pack_get(Packs& from, std::string_view spec) {
    const auto start = std::chrono::steady_clock::now();
    // Every file is checked against the list, so the list is always fetched.
    std::vector<Listed> list;
    // If the list can't be fetched it stays empty: named files are then reported as not listed,
    // and folder items add no entries.
    if (auto got = from.get("files.txt", std::nullopt, {}, MOST_LIST)) list = parse_files(*got);
    // The views point into list, which must not change from here on. emplace keeps the first of
    // two lines with the same name.
    std::unordered_map<std::string_view, std::string_view> by_name;
    for (const Listed& l : list) by_name.emplace(l.name, l.hash);
    struct Entry {
        std::string name;
        std::optional<std::string> hash;
    };
    std::vector<Entry> entries;
    for (std::string_view item : text::split(spec, ',')) {
        if (item.empty()) continue;
        // The slash stays in the prefix, so "img/" takes "img/a" but not "img2/a".
        if (item.ends_with('/')) {
            for (const Listed& l : list)
                if (l.name.starts_with(item)) entries.push_back({l.name, l.hash});
            continue;
        }
        auto it = by_name.find(item);
        entries.push_back({std::string(item), it == by_name.end() ? std::nullopt : std::optional<std::string>(it->second)});
    }
    GetSummary sum;
    sum.entries = entries.size();
    for (const Entry& e : entries) {
        std::string why;
        if (!safe_name(e.name)) why = "a name that leaves its pack";
        else if (!e.hash) why = "not listed in files.txt, so it cannot be checked";
        else if (!sha256_text(*e.hash)) why = "its hash in files.txt is no SHA-256";
        if (why.empty()) {
            auto got = from.count(e.name, e.hash, {});
            if (got) {
                ++sum.ok;
                sum.bytes += *got;
                continue;
            }
            why = got.error();
        }
        engine::log::warn("web: pack get {} failed ({})", text::debug_cut(e.name), why);
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::uint64_t kb = sum.bytes / 1024;
    // The time is held to at least 0.001 s to avoid dividing by zero; 2048 KB in 4 s logs 512
    // KB/s.
    engine::log::info("web: pack get: {} of {} files, {} KB in {:.2f} s ({} KB/s)", sum.ok, sum.entries, kb, secs,
                      std::uint64_t(double(kb) / std::max(secs, 0.001)));
    return sum;
}

void start_pack_get(std::string spec) {
    // The closure owns the text, since pack_get takes only a view of it and may still run after
    // this call has returned.
    background("pack-get", [spec = std::move(spec)] { (void)pack_get(packs(), spec); });
}

}  // namespace web
