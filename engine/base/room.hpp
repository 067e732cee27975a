// Room for lists refilled every frame. A vector cleared and refilled grows to exactly what it
// is asked for when it held little before (libstdc++ sizes new storage from the old size), so
// a list whose length swings between views or frames would allocate at every new peak;
// these grow the storage by doubling instead.
#pragma once

#include <algorithm>
#include <cstddef>

namespace room {

// Storage for at least `n` elements, at least doubling what `v` had when it must grow.
template <class V>
void reserve(V& v, std::size_t n) {
    if (n > v.capacity()) v.reserve(std::max(n, 2 * v.capacity()));
}

// resize() and assign() with that growth.
template <class V>
void resize(V& v, std::size_t n) {
    reserve(v, n);
    v.resize(n);
}
template <class V, class T>
void assign(V& v, std::size_t n, const T& value) {
    reserve(v, n);
    v.assign(n, value);
}

}  // namespace room
