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

std::optional<SkillBars::Frame> SkillBars::kept(const std::string& name) {
    std::scoped_lock hold(lock_);
    const auto it = bars_.find(name);
    if (it == bars_.end()) return std::nullopt;
    return it->second;
}

}  // namespace testserver
