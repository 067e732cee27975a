// safe::SafePlugin's build step. On this platform no display reports insets or a keyboard:
// only VORN_SAFE and VORN_KEYBOARD set them.
#include "safe/plugin.hpp"

#include <vector>

#include "engine/app/app.hpp"
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "safe/safe.hpp"
#include "vocab/hud/display.hpp"

namespace safe {

void SafePlugin::build(engine::app::App& app) const {
    Areas& areas = app.world().init_resource<hud::Display>().safe;
    if (auto v = env::raw("VORN_KEYBOARD"))
        if (auto h = internal::parse_keyboard(*v)) areas.keyboard = *h;
    if (auto v = env::raw("VORN_SAFE")) {
        if (auto in = internal::parse_insets(*v)) {
            areas.insets = *in;
            std::vector<float> shown{in->left, in->top, in->right, in->bottom};
            engine::log::info("safe: {} from VORN_SAFE", text::debug(shown));
        }
    }
}

}  // namespace safe
