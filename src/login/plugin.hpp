// The login shell's plug-in: the front (server list, forms, character select), its scenes,
// the reactions to the server during the login, retries and redials, and the web-front
// questions about maintenance and worlds; with its two parts, which tests also add alone.
// Built in login/plugin.cpp.
#pragma once

#include "engine/app/fwd.hpp"

namespace login {

struct LoginPlugin {
    void build(engine::app::App& app);
};

// The login and select screens' interface: typing, buttons, the screens' rebuild, picture
// buttons, slides, scrolling props, the page arrow and picking a figure. Added by LoginPlugin.
struct LoginScreensPlugin {
    void build(engine::app::App& app) const;
};

// The scenes behind the screens: the ship, the select stage, figures, glow and plates, the
// face preview and the cameras' places. Added by LoginPlugin.
struct LoginScenesPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace login
