// The skill bars the small world keeps for its characters: the client's skill-bar frame
// (C1 25 F3 30) stored by character name and sent back when that character enters.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testserver {

// Safe to share between sessions and threads.
class SkillBars {
public:
    static constexpr std::size_t FRAME = 37;
    using Frame = std::array<std::uint8_t, FRAME>;

    // Keeps a whole skill-bar frame for `name`; false (and nothing kept) for any other frame.
    bool store(const std::string& name, const std::vector<std::uint8_t>& frame);
    // The frame kept for `name`, else ten empty keys with no main skill.
    std::vector<std::uint8_t> frame(const std::string& name);
    // What is kept for `name`.
    std::optional<Frame> kept(const std::string& name);
    // A frame as the client stores it: bar slots 0..8 (0xFFFF empty; the tenth key empty),
    // automatic attack off, and the main skill.
    static std::vector<std::uint8_t> make(const std::array<std::uint16_t, 9>& slots, std::uint16_t main);

private:
    std::mutex lock_;
    std::map<std::string, Frame> bars_;
};

}  // namespace testserver
