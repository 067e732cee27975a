// Environment variables as the client reads them: "present" means set to anything (also
// empty); "text" means present and valid UTF-8. Scoped sets or removes one for a test
// and restores it afterwards.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace env {

bool present(std::string_view name);
// The raw bytes of a present variable.
[[nodiscard]] std::optional<std::string> raw(std::string_view name);
// The same in place, without a copy: valid until the variable is set or removed.
[[nodiscard]] std::optional<std::string_view> peek(std::string_view name);
// The value when present and valid UTF-8; otherwise none.
[[nodiscard]] std::optional<std::string> text(std::string_view name);

// Sets (or, with nullopt, removes) a variable until the end of the scope, then restores it.
// Meant for tests and start-up: it takes turns with the readers above on any thread, not with
// code that calls getenv itself.
class Scoped {
public:
    Scoped(std::string_view name, std::optional<std::string_view> value);
    ~Scoped();
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace env
