// Generational handle to an asset in an Assets<T> store: index and generation, 8 bytes, no
// ownership. Handle<T>{} is the type's default asset (slot 0: white image, default material...).
// Depends on nothing.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>

namespace engine::asset {

template <class T>
struct Handle {
    uint32_t index = 0;       // slot in the store; 0 is the default asset
    uint32_t generation = 0;  // bumped when the slot is removed, so stale handles stop resolving

    // Stable 64-bit key (index and generation), for maps and the renderer's caches.
    constexpr uint64_t id() const { return (uint64_t(index) << 32) | generation; }
    constexpr bool is_default() const { return index == 0; }
    friend constexpr auto operator<=>(const Handle&, const Handle&) = default;
};

// An asset change, written as a message each frame by the asset plug-in.
template <class T>
struct AssetEvent {
    enum class Kind : uint8_t { Added, Modified, Removed };
    Kind kind = Kind::Added;
    Handle<T> id;
    friend constexpr bool operator==(const AssetEvent&, const AssetEvent&) = default;
};

}  // namespace engine::asset

template <class T>
struct std::hash<engine::asset::Handle<T>> {
    size_t operator()(const engine::asset::Handle<T>& h) const noexcept {
        return std::hash<uint64_t>{}(h.id());
    }
};
