// The update job: on a thread of its own it downloads the newest release's manifest and its
// SSH signature, checks the signature, fetches only the changed parts (gzip, resumable, cached
// by hash, each checked against its SHA-256), assembles the next release folder beside the
// target and swaps it in. It reaches the frame thread only through update::Msg values.
#pragma once

#include "update/release.hpp"
#include "update/updater.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace update {

// The processor in the name of this client's release folder on the release server.
#if defined(__aarch64__)
inline constexpr std::string_view ARCH = "aarch64";
#else
inline constexpr std::string_view ARCH = "x86_64";
#endif

// This client's build number, the one the manifests' "build" lines speak of.
inline constexpr std::uint64_t BUILD = 1897;
inline constexpr std::string_view VERSION = "1.3.59";

// The folder of this client's releases below the base address: "BASE/linux-x86_64".
std::string root_of(std::string_view base);

// A base address from `text`: trimmed, every trailing "/" stripped; none when that is empty.
std::optional<std::string> base_from(std::string_view text);

// The base address: VORN_UPDATE in a developer run (logged), else the text of "update.txt" in
// `resources`; none when there is none.
std::optional<std::string> base_address(const std::filesystem::path& resources);

// A part of the next release the job must download.
struct Fetch {
    std::string path;
    Part part;
};

// The parts of `next` to download, in the manifest's order: those the running release `old`
// lacks or holds with another hash, and those whose file in `running` (the running release
// folder) is missing or does not match its size and SHA-256.
std::vector<Fetch> to_fetch(const Manifest& next, const Manifest& old, const std::filesystem::path& running);

// Whether `file` is a plain file of the part's size and SHA-256.
bool valid(const std::filesystem::path& file, const Part& part);

// Decompresses the gzip file `from` into a new `to`, writing at most `size` bytes (what comes
// after is never written); the first failure.
[[nodiscard]] std::expected<void, std::string> gunzip(const std::filesystem::path& from, const std::filesystem::path& to,
                                                      std::uint64_t size);

// The job itself: installed (true), up to date (false), or what failed. `resources` is the
// running release's resources folder, `base` the base address of the releases.
[[nodiscard]] std::expected<bool, std::string> update(const std::filesystem::path& resources, std::string_view base,
                                                      const Sender& tx, Jobs& jobs);

// Starts a job when this copy updates itself, has a base address and no job runs; returns at
// once. `recheck`: a re-check started it (failures before the download are only logged).
void own(const Sender& tx, const std::shared_ptr<Jobs>& jobs, bool recheck);

// What the job thread does with the job's outcome, then its last message.
void finish(const std::expected<bool, std::string>& outcome, const Sender& tx, Jobs& jobs, bool recheck);

}  // namespace update
