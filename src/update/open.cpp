// update::open over the platform's opener, which takes http and https addresses only and
// starts the browser with an argument vector, never through a shell.
#include "update/open.hpp"

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/platform.hpp"

namespace update {

bool open(std::string_view target) {
    if (auto r = engine::platform::open_url(target); !r) {
        engine::log::warn("update: no browser for {} ({})", text::debug(target), r.error());
        return false;
    }
    engine::log::info("update: the browser opened at {}", text::debug(target));
    return true;
}

}  // namespace update
