// The list behind freeze::recent, under its own lock.
#include "vocab/freeze/record.hpp"

#include <deque>
#include <mutex>

namespace freeze {
namespace {

// A mutex and the queue it guards live in one function-local static, which both functions lock
// before touching the entries.
struct Recent {
    std::mutex lock;
    std::deque<std::string> entries;
};

Recent& list() {
    static Recent r;
    return r;
}

}  // namespace

void keep(std::string entry) {
    std::lock_guard g(list().lock);
    list().entries.push_back(std::move(entry));
    while (list().entries.size() > RECENT_MAX) list().entries.pop_front();
}

std::vector<std::string> recent() {
    std::lock_guard g(list().lock);
    // The copy is built before the guard releases the lock, so callers hold their own strings.
    return {list().entries.begin(), list().entries.end()};
}

}  // namespace freeze
