// Event kinds for tests: the variant index of each event, so sequences of events compare as
// plain lists of numbers.
#pragma once

#include "net/event.hpp"

#include <cstddef>
#include <vector>

namespace testserver {

inline std::vector<std::size_t> kinds(const std::vector<net::Event>& events) {
    std::vector<std::size_t> out;
    for (auto& e : events) out.push_back(e.index());
    return out;
}

template <class T>
std::size_t idx() {
    return net::EventVariant(T{}).index();
}

}  // namespace testserver
