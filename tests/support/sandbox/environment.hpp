// The environment of test runs: the caller's client switches left out, for the test programs
// themselves and for the programs they start.
#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace support {

// Switches of the tests themselves, which a developer sets on purpose: they pass.
inline constexpr std::string_view TEST_SWITCHES[] = {"VORN_TEST_SHOTS", "VORN_DIGEST_KEEP"};

inline bool client_switch(std::string_view name) {
    if (!name.starts_with("VORN_")) return false;
    for (std::string_view kept : TEST_SWITCHES)
        if (name == kept) return false;
    return true;
}

// Unsets every VORN_ variable of the process but the tests' own.
inline void drop_client_switches() {
    std::vector<std::string> names;
    for (char** e = environ; *e; ++e) {
        const std::string_view kv(*e);
        const std::string_view name = kv.substr(0, kv.find('='));
        if (client_switch(name)) names.emplace_back(name);
    }
    for (const std::string& n : names) ::unsetenv(n.c_str());
}

// The environment a test gives a program it starts, set whole: the test's own (whose user
// folder is the run's, see tests/support/main) less every client switch and the display,
// with `vars` on top; an empty value there removes a name.
inline std::vector<std::string> child_environment(const std::map<std::string, std::string>& vars) {
    std::map<std::string, std::string> all;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        const std::size_t eq = kv.find('=');
        if (eq == std::string::npos || client_switch(std::string_view(kv).substr(0, eq))) continue;
        all[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    all.erase("DISPLAY");
    all.erase("WAYLAND_DISPLAY");
    for (const auto& [k, v] : vars) {
        if (v.empty()) all.erase(k);
        else all[k] = v;
    }
    std::vector<std::string> out;
    for (const auto& [k, v] : all) out.push_back(k + "=" + v);
    return out;
}

}  // namespace support
