// Pictures decoded ahead while the client starts. In its start-up schedules (after the boot
// screen's first frames where there is one) the client asks the loader for some tens of
// interface pictures one after the other (each decoded, then enlarged or read back from the
// enlargement cache); the names of those the last start asked for are
// kept in the user folder, and the next start decodes them on threads of its own from the
// asset plug-in's build on, so the start-up systems mostly find them done. A picture decoded
// ahead is the one the loader would have decoded itself, so nothing shown changes.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "assets/cache.hpp"
#include "vorn/texture.hpp"

namespace assets {

// How the loader makes a picture: Loader::load (a data file, raw or as an interface picture)
// or Loader::hd_image (a picture of the high-resolution folder as it is).
enum class AheadKind : std::uint8_t { Load, Hd };

struct AheadKey {
    AheadKind kind = AheadKind::Load;
    TexKey key;  // the loader's: the full path and whether raw
    friend bool operator==(const AheadKey&, const AheadKey&) = default;
};

// A picture as the loader decodes it, with the file's own size (an interface picture is
// stored enlarged but measured as the file gives it).
struct Decoded {
    std::optional<vorn::Texture> pic;
    std::uint32_t width = 0, height = 0;
};

// What the loader decodes for `k`.
Decoded decode_for(const AheadKey& k);

// The list file of the user folder, one picture a line: "L0 " or "L1 " (Loader::load, raw or
// not) and the path below the data folder, or "H " and the path below the high-resolution
// folder. Lines that are not of this form, or whose path leaves its folder, are skipped; at
// most AHEAD_MAX pictures are taken.
inline constexpr std::size_t AHEAD_MAX = 1024;
inline const std::filesystem::path AHEAD_FILE = std::filesystem::path("cache") / "first_pictures.txt";
std::vector<AheadKey> parse_ahead(std::string_view text, const std::filesystem::path& data,
                                  const std::filesystem::path& hd);
// The list of `keys` (those outside their folder left out).
std::string format_ahead(std::span<const AheadKey> keys, const std::filesystem::path& data,
                         const std::filesystem::path& hd);

class Ahead {
public:
    // Decodes `wanted` in order on up to `threads` threads (none for an empty list).
    Ahead(std::vector<AheadKey> wanted, std::size_t threads);
    ~Ahead();  // the threads finish the picture they hold and stop
    Ahead(const Ahead&) = delete;
    Ahead& operator=(const Ahead&) = delete;

    // The picture decoded ahead for `k`, waited for if a thread holds it; none when it was not
    // on the list or was taken already. A picture no thread has begun is decoded here, or with
    // `here` false left to the caller (none).
    std::optional<Decoded> take(const AheadKey& k, bool here = true);
    // Notes that the loader made `k` while the client starts: the next start's list.
    void note(const AheadKey& k);
    const std::vector<AheadKey>& noted() const { return noted_; }
    const std::vector<AheadKey>& wanted() const { return wanted_; }

private:
    struct Slot {
        std::optional<Decoded> done;
        bool begun = false, taken = false;
    };
    void work();

    std::vector<AheadKey> wanted_, noted_;
    std::unordered_map<std::string, std::size_t> index_;  // by kind and path
    std::vector<Slot> slots_;
    std::size_t next_ = 0;
    bool stop_ = false;
    std::mutex lock_;
    std::condition_variable ready_;
    std::vector<std::thread> threads_;
};

// The asset plug-in's: the list of the user folder read and its pictures begun.
std::shared_ptr<Ahead> start_ahead();
// After the first frame that follows the start-up schedules: the list written for the next
// start when it changed, the threads stopped and what they decoded and nobody took let go.
void finish_ahead(Cache& cache);

}  // namespace assets
