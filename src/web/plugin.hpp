// The web front's plug-in: the web::Web handle, the Registered and AccountStatus messages,
// the refusal watch (web::ask_status) and the per-frame drain of the jobs' replies.
// Built in web/plugin.cpp.
#pragma once

#include "engine/app/fwd.hpp"

namespace web {

struct WebPlugin {
    void build(engine::app::App& app);
};

}  // namespace web
