// Reading ahead the files of the hero's skills.
#include "effects/engine/warm.hpp"

#include <vector>

#include "engine/log/log.hpp"

namespace effects {

using namespace engine::ecs;

// The first row naming the skill in either column wins, so 13 and 14 get the same files. The span
// points into constant tables and stays valid.
std::span<const std::string_view> warm_paths(std::uint16_t skill) {
    for (const WarmRow& r : WARM_UP)
        if (r.skill == skill || r.also == skill) return r.paths;
    return {};
}

void warm_list(std::span<const std::uint16_t> list, Warmed& warmed, const std::function<bool(std::string_view)>& ready) {
    for (std::uint16_t s : list) {
        const auto paths = warm_paths(s);
        // A skill without a row is skipped here; otherwise its count of 0 out of 0 files would
        // mark it as warmed.
        if (paths.empty() || warmed.skills.contains(s)) continue;
        std::size_t got = 0;
        // No early exit: a file that is not ready must not keep the later ones from being asked
        // for.
        for (std::string_view p : paths)
            if (ready(p)) ++got;
        if (got == paths.size()) warmed.skills.insert(s);
        engine::log::debug("effects: skill {}'s files read ahead, {} of {}", s, got, paths.size());
    }
}

void warm(assets::Loader loader, std::optional<Res<skills::Skills>> skills, Local<Warmed> warmed) {
    if (!skills || !skills->is_changed()) return;
    // The skills are marked changed in most frames: compare before making a list.
    const auto& server = (*skills)->server_list;
    // Only the skill numbers are compared, in order; slots are ignored. This spares unchanged
    // frames the allocation below.
    if (warmed->last && std::ranges::equal(server, *warmed->last, {}, &std::pair<std::uint8_t, std::uint16_t>::second)) return;
    std::vector<std::uint16_t> list;
    list.reserve((*skills)->server_list.size());
    for (const auto& [slot, skill] : (*skills)->server_list) list.push_back(skill);
    if (warmed->last == list) return;
    warm_list(list, *warmed, [&](std::string_view p) { return loader.preload(p); });
    // The list is moved away last, after warm_list has read it.
    warmed->last = std::move(list);
}

}  // namespace effects
