// Dense numbers and readable names for C++ types, used to index component storages,
// resources and observers without RTTI look-ups on hot paths.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace engine::ecs::internal {

using TypeId = std::uint32_t;

// Hands out 0, 1, 2... in order of first use (thread-safe).
TypeId next_type_id();

template <class T>
TypeId type_id_of() {
    static const TypeId id = next_type_id();
    return id;
}
template <class T>
TypeId type_id() {
    return type_id_of<std::remove_cvref_t<T>>();
}

// "engine::ecs::ChildOf" from the compiler's signature text.
template <class T>
constexpr std::string_view type_name() {
    std::string_view s = __PRETTY_FUNCTION__;
    auto from = s.find("T = ");
    if (from == std::string_view::npos) return s;
    from += 4;
    auto to = s.find_first_of(";]", from);
    return s.substr(from, to - from);
}

// A constant address per type, usable in constant expressions (schedule labels).
template <class T>
inline constexpr char type_tag = 0;

}  // namespace engine::ecs::internal
