// The sound requests every part of the client writes: a sound file of the game-data folder,
// played as is or as heard from a world position. Header-only; the audio plug-in registers
// and plays them.
#pragma once

#include <glm/vec3.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace audio {

// A sound file's path, held in place so a sound request costs no heap allocation (many are
// written every frame a fight or an effect runs). The game's paths are far shorter than the
// room; a longer one is kept whole on the heap, never cut.
class SoundPath {
public:
    static constexpr std::size_t ROOM = 63;  // bytes held in place

    SoundPath() = default;
    SoundPath(std::string_view p) { assign(p); }
    SoundPath(const char* p) : SoundPath(std::string_view(p)) {}
    SoundPath(const std::string& p) : SoundPath(std::string_view(p)) {}

    std::string_view view() const { return size_ <= ROOM ? std::string_view(held_.data(), size_) : std::string_view(long_); }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }

    friend bool operator==(const SoundPath& a, std::string_view b) { return a.view() == b; }

private:
    void assign(std::string_view p) {
        size_ = p.size();
        if (p.size() <= ROOM) std::copy(p.begin(), p.end(), held_.begin());
        else long_.assign(p);
    }

    std::array<char, ROOM> held_{};
    std::size_t size_ = 0;
    std::string long_;  // only for a path past ROOM
};

// Message: play the sound file at `path` (relative to the game-data folder) with no position.
struct Sfx {
    SoundPath path;  // for example "Sound/iButtonClick.wav"
};

// Message: play the sound file as heard from `pos` (world units).
struct SfxAt {
    SoundPath path;
    glm::vec3 pos{0};
};

// Message: read the sound file at `path` now, so that its first play costs that frame no file
// read; written by a module once it knows a sound it may play (a figure's kind comes into view,
// a module starts with a fixed list).
struct SoundAhead {
    SoundPath path;
};

}  // namespace audio
