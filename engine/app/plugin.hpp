// Plug-ins: any type with `void build(App&)` and, optionally, `void finish(App&)`.
// build runs when the plug-in is added; finish runs for all plug-ins, in the order they were
// added, before the first frame. A PluginGroup is an ordered list of plug-ins whose members
// can be replaced (set) or disabled before the group is added.
#pragma once

#include "engine/app/fwd.hpp"
#include "engine/ecs/type_id.hpp"
#include "engine/log/log.hpp"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::app {

template <class P>
concept Plugin = requires(P& p, App& a) { p.build(a); };

namespace internal {

class PluginBase {
public:
    virtual ~PluginBase() = default;
    virtual void build(App& app) = 0;
    virtual void finish(App& app) = 0;
    virtual std::string_view name() const = 0;
    virtual ecs::internal::TypeId type() const = 0;
};

template <class P>
class PluginBox final : public PluginBase {
public:
    explicit PluginBox(P p) : p_(std::move(p)) {}
    void build(App& app) override { p_.build(app); }
    void finish(App& app) override {
        if constexpr (requires { p_.finish(app); }) p_.finish(app);
    }
    std::string_view name() const override { return ecs::internal::type_name<P>(); }
    ecs::internal::TypeId type() const override { return ecs::internal::type_id<P>(); }

private:
    P p_;
};

}  // namespace internal

class PluginGroup {
public:
    // Appends a plug-in; one of the same type already in the group is replaced in place.
    template <Plugin P>
    PluginGroup& add(P p) {
        auto box = std::make_unique<internal::PluginBox<P>>(std::move(p));
        if (auto* e = find(ecs::internal::type_id<P>())) {
            e->plugin = std::move(box);
            e->enabled = true;
        } else {
            list_.push_back({std::move(box), true});
        }
        return *this;
    }
    // Replaces the member of type P. Precondition: the group has one (else a warning, no change).
    template <Plugin P>
    PluginGroup& set(P p) & {
        if (auto* e = find(ecs::internal::type_id<P>())) e->plugin = std::make_unique<internal::PluginBox<P>>(std::move(p));
        else warn_missing(ecs::internal::type_name<P>());
        return *this;
    }
    template <Plugin P>
    PluginGroup set(P p) && {
        set(std::move(p));
        return std::move(*this);
    }
    // Leaves the member of type P out when the group is added (no effect when absent).
    template <Plugin P>
    PluginGroup& disable() & {
        if (auto* e = find(ecs::internal::type_id<P>())) e->enabled = false;
        return *this;
    }
    template <Plugin P>
    PluginGroup disable() && {
        disable<P>();
        return std::move(*this);
    }
    template <Plugin P>
    PluginGroup& enable() & {
        if (auto* e = find(ecs::internal::type_id<P>())) e->enabled = true;
        return *this;
    }
    template <Plugin P>
    PluginGroup enable() && {
        enable<P>();
        return std::move(*this);
    }
    template <Plugin P>
    bool contains() const {
        for (auto& e : list_)
            if (e.plugin->type() == ecs::internal::type_id<P>()) return true;
        return false;
    }
    template <Plugin P>
    bool enabled() const {
        for (auto& e : list_)
            if (e.plugin->type() == ecs::internal::type_id<P>()) return e.enabled;
        return false;
    }

private:
    friend class App;
    struct Entry {
        std::unique_ptr<internal::PluginBase> plugin;
        bool enabled;
    };
    static void warn_missing(std::string_view name);
    Entry* find(ecs::internal::TypeId t) {
        for (auto& e : list_)
            if (e.plugin->type() == t) return &e;
        return nullptr;
    }
    std::vector<Entry> list_;
};

}  // namespace engine::app
