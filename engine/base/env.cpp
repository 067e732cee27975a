// Environment variable helpers over getenv/setenv/unsetenv.
#include "engine/base/env.hpp"

#include "engine/base/text.hpp"

#include <cstdlib>

namespace env {
namespace {

void put(const std::string& name, const std::optional<std::string>& v) {
    if (v) ::setenv(name.c_str(), v->c_str(), 1);
    else ::unsetenv(name.c_str());
}

}  // namespace

std::optional<std::string> raw(std::string_view name) {
    const char* v = std::getenv(std::string(name).c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

bool present(std::string_view name) { return raw(name).has_value(); }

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
