// EntityMap<V>: values by entity in a vector kept sorted, for state a system rebuilds every
// frame: clear() keeps the room, so a steady frame refills it without allocating (a hash map
// frees and allocates a node per entry each time).
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/ecs/entity.hpp"

namespace engine::ecs {

template <class V>
class EntityMap {
public:
    using Row = std::pair<Entity, V>;

    // The entity's value, made V{} when it has none. Entities met in rising order (a query's
    // usual order) are appended.
    V& operator[](Entity e) {
        if (rows_.empty() || rows_.back().first < e) return rows_.emplace_back(e, V{}).second;
        const auto it = lower(e);
        if (it != rows_.end() && it->first == e) return it->second;
        return rows_.emplace(it, e, V{})->second;
    }
    [[nodiscard]] const V* find(Entity e) const {
        const auto it = std::ranges::lower_bound(rows_, e, {}, &Row::first);
        return it != rows_.end() && it->first == e ? &it->second : nullptr;
    }
    [[nodiscard]] V* find(Entity e) { return const_cast<V*>(std::as_const(*this).find(e)); }
    [[nodiscard]] bool contains(Entity e) const { return find(e) != nullptr; }
    bool erase(Entity e) {
        const auto it = lower(e);
        if (it == rows_.end() || it->first != e) return false;
        rows_.erase(it);
        return true;
    }
    void clear() noexcept { rows_.clear(); }
    [[nodiscard]] std::size_t size() const noexcept { return rows_.size(); }
    [[nodiscard]] bool empty() const noexcept { return rows_.empty(); }
    [[nodiscard]] auto begin() const noexcept { return rows_.begin(); }
    [[nodiscard]] auto end() const noexcept { return rows_.end(); }

private:
    typename std::vector<Row>::iterator lower(Entity e) { return std::ranges::lower_bound(rows_, e, {}, &Row::first); }
    std::vector<Row> rows_;
};

}  // namespace engine::ecs
