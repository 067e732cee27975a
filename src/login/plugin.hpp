// The login shell's plug-in: the front (server list, forms, character select), its scenes,
// the reactions to the server during the login, retries and redials, and the web-front
// questions about maintenance and worlds. Built in login/plugin.cpp.
#pragma once

#include "engine/app/fwd.hpp"

namespace login {

struct LoginPlugin {
    void build(engine::app::App& app);
};

}  // namespace login
