// wikisync::WikiSyncPlugin: inserts the answer channel, asks and takes answers in Update while
// playing, and forgets the sharing on leaving play.
#pragma once

#include "engine/app/fwd.hpp"

namespace wikisync {

struct WikiSyncPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace wikisync
