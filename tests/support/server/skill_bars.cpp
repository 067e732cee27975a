// The small world's stored skill bars.
#include "support/server/skill_bars.hpp"

#include <algorithm>

#include "support/server/world.hpp"

namespace testserver {

bool SkillBars::store(const std::string& name, const std::vector<std::uint8_t>& f) {
    if (f.size() != FRAME || f[0] != 0xC1 || f[1] != FRAME || f[2] != 0xF3 || f[3] != 0x30) return false;
    std::scoped_lock hold(lock_);
    std::copy(f.begin(), f.end(), bars_[name].begin());
    return true;
}

std::vector<std::uint8_t> SkillBars::frame(const std::string& name) {
    if (auto k = kept(name)) return {k->begin(), k->end()};
    return skill_bar_frame();
}

std::vector<std::uint8_t> SkillBars::make(const std::array<std::uint16_t, 9>& slots, std::uint16_t main) {
    std::vector<std::uint8_t> f{0xC1, std::uint8_t(FRAME), 0xF3, 0x30, 0xFF, 0xFF};
    for (const std::uint16_t s : slots) f.insert(f.end(), {std::uint8_t(s >> 8), std::uint8_t(s)});
    f.resize(34, 0);
    f[24] = 2;  // automatic attack off
    f.insert(f.end(), {77, std::uint8_t(main >> 8), std::uint8_t(main)});
    return f;
}

std::optional<SkillBars::Frame> SkillBars::kept(const std::string& name) {
    std::scoped_lock hold(lock_);
    const auto it = bars_.find(name);
    if (it == bars_.end()) return std::nullopt;
    return it->second;
}

}  // namespace testserver
