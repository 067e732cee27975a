// Environment variable helpers over getenv/setenv/unsetenv.
#include "engine/base/env.hpp"

#include "engine/base/text.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>

namespace env {
namespace {

// getenv walks the variable array that setenv may move; the readers and writers here take
// turns, so a test can change a variable while the loader's workers read the folders.
std::shared_mutex& guard() {
    static std::shared_mutex m;
    return m;
}

void put(const std::string& name, const std::optional<std::string>& v) {
    std::unique_lock g(guard());
    if (v) ::setenv(name.c_str(), v->c_str(), 1);
    else ::unsetenv(name.c_str());
}

// getenv of a name that need not end in a NUL. Systems ask every frame for switches that are
// mostly unset, so the name is ended on the stack rather than in a heap copy.
// The value stays valid after the lock: setenv and unsetenv never free a value.
const char* get(std::string_view name) {
    std::array<char, 128> buf;
    std::shared_lock g(guard());
    if (name.size() >= buf.size()) return std::getenv(std::string(name).c_str());
    *std::copy(name.begin(), name.end(), buf.begin()) = '\0';
    return std::getenv(buf.data());
}

}  // namespace

std::optional<std::string> raw(std::string_view name) {
    const char* v = get(name);
    if (!v) return std::nullopt;
    return std::string(v);
}

std::optional<std::string_view> peek(std::string_view name) {
    const char* v = get(name);
    if (!v) return std::nullopt;
    return std::string_view(v);
}

bool present(std::string_view name) { return get(name) != nullptr; }

std::optional<std::string> text(std::string_view name) {
    auto v = raw(name);
    if (!v || !text::is_utf8(*v)) return std::nullopt;
    return v;
}

Scoped::Scoped(std::string_view name, std::optional<std::string_view> value)
    : name_(name), old_(raw(name)) {
    put(name_, value ? std::optional<std::string>(std::string(*value)) : std::nullopt);
}

Scoped::~Scoped() { put(name_, old_); }

}  // namespace env
