// update::open over the platform's open command.
#include "update/open.hpp"

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/platform.hpp"

namespace update {

bool open(std::string_view target) {
    if (auto r = engine::platform::open_url(target); !r) {
        engine::log::warn("update: {} not opened: {}", text::debug(target), r.error());
        return false;
    }
    return true;
}

}  // namespace update
