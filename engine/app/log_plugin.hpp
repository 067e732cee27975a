// LogPlugin: installs an extra log layer (a hook that sees every line, such as the bug
// report's recent-lines keeper) and, when given, a level filter. Defaults change nothing.
#pragma once

#include "engine/app/fwd.hpp"
#include "engine/log/log.hpp"

#include <optional>
#include <utility>

namespace engine::app {

// Resource: the layer's hook, taken out of the log when the app's world goes, so a layer
// never outlives its app (a second app in the same process would otherwise see every line
// twice, and a layer holding app state would be called after that state is gone).
class LogLayerHook {
public:
    explicit LogLayerHook(int id) : id_(id) {}
    LogLayerHook(LogLayerHook&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    LogLayerHook& operator=(LogLayerHook&& o) noexcept {
        if (this != &o) {
            if (id_) log::remove_hook(id_);
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    ~LogLayerHook() {
        if (id_) log::remove_hook(id_);
    }

private:
    int id_ = 0;
};

struct LogPlugin {
    log::Hook layer;                  // default: none
    std::optional<log::Level> level;  // default: the VORN_LOG filter (info)

    void build(App& app);
};

}  // namespace engine::app
