// Stand-in for std::expected in the fuzz builds only: clang 14 cannot use libstdc++'s
// <expected> (it needs newer concepts support), so fuzz programs are compiled with this
// minimal version of what the decoders use. Never included by the normal build.
#pragma once

#include <version>

#if !defined(__cpp_lib_expected)
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace std {

// Marks a value as an error, which lets expected tell the two apart even when T and E are the same
// type.
template <class E>
class unexpected {
public:
    constexpr explicit unexpected(E e) : e_(std::move(e)) {}
    constexpr const E& error() const& { return e_; }
    constexpr E& error() & { return e_; }
    // Chosen for a temporary, so that expected can move the error out instead of copying it.
    constexpr E&& error() && { return std::move(e_); }

private:
    E e_;
};
template <class E>
unexpected(E) -> unexpected<E>;

// Holds the value at variant index 0 or the error at index 1. Access goes by index, not by type,
// so T and E may be the same.
template <class T, class E>
class expected {
public:
    using value_type = T;
    using error_type = E;
    // Default construction means success with a value-initialized T.
    constexpr expected() : v_(std::in_place_index<0>) {}
    // The constraint keeps this template from taking another expected of the same type; without
    // it, copying a non-const one would prefer this overload to the copy constructor.
    template <class U = T, class = std::enable_if_t<std::is_constructible_v<T, U&&> &&
                                                    !std::is_same_v<std::remove_cvref_t<U>, expected>>>
    constexpr expected(U&& v) : v_(std::in_place_index<0>, std::forward<U>(v)) {}
    template <class G>
    constexpr expected(const unexpected<G>& u) : v_(std::in_place_index<1>, u.error()) {}
    template <class G>
    constexpr expected(unexpected<G>&& u) : v_(std::in_place_index<1>, std::move(u).error()) {}

    constexpr bool has_value() const { return v_.index() == 0; }
    constexpr explicit operator bool() const { return has_value(); }
    // std::get throws std::bad_variant_access when an error is held, and value() does the same.
    constexpr T& operator*() & { return std::get<0>(v_); }
    constexpr const T& operator*() const& { return std::get<0>(v_); }
    constexpr T&& operator*() && { return std::get<0>(std::move(v_)); }
    constexpr T* operator->() { return &std::get<0>(v_); }
    constexpr const T* operator->() const { return &std::get<0>(v_); }
    constexpr T& value() & { return std::get<0>(v_); }
    constexpr const T& value() const& { return std::get<0>(v_); }
    constexpr E& error() & { return std::get<1>(v_); }
    constexpr const E& error() const& { return std::get<1>(v_); }
    // The fallback argument is evaluated even when a value is present, and a held value is
    // returned as a copy.
    template <class U>
    constexpr T value_or(U&& u) const& { return has_value() ? **this : static_cast<T>(std::forward<U>(u)); }

private:
    std::variant<T, E> v_;
};

// With no value to store, success is simply an empty optional, which is also the default state.
template <class E>
class expected<void, E> {
public:
    constexpr expected() = default;
    template <class G>
    constexpr expected(const unexpected<G>& u) : e_(u.error()) {}
    template <class G>
    constexpr expected(unexpected<G>&& u) : e_(std::move(u).error()) {}
    constexpr bool has_value() const { return !e_; }
    constexpr explicit operator bool() const { return has_value(); }
    // Call only after has_value() returned false: dereferencing an empty optional is undefined,
    // whereas the primary template's error() throws.
    constexpr E& error() & { return *e_; }
    constexpr const E& error() const& { return *e_; }

private:
    std::optional<E> e_;
};

}  // namespace std
#endif
