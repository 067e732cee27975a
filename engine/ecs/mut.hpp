// Change-detecting access to a component or resource. Mut<T> marks the value changed when it
// is written (operator*, operator->, or set_changed); read() reads without marking.
// Ref<T> is read access that can also tell whether the value was added or changed.
#pragma once

#include "engine/ecs/entity.hpp"

#include <utility>

namespace engine::ecs {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(const T* value, Tick added, Tick changed, Tick last_run, Tick this_run)
        : value_(value), added_(added), changed_(changed), last_run_(last_run), this_run_(this_run) {}

    // Precondition for all access: the Ref is not empty (only Opt<Ref<T>> can be empty).
    const T& operator*() const { return *value_; }
    const T* operator->() const { return value_; }
    const T& get() const { return *value_; }
    explicit operator bool() const { return value_ != nullptr; }

    // Added or changed since the reading system last ran (its first run sees everything).
    bool is_added() const { return newer(added_, last_run_, this_run_); }
    bool is_changed() const { return newer(changed_, last_run_, this_run_); }

private:
    const T* value_ = nullptr;
    Tick added_ = 0, changed_ = 0, last_run_ = 0, this_run_ = 0;
};

template <class T>
class Mut {
public:
    Mut() = default;
    Mut(T* value, Tick* changed, const Tick* added, Tick last_run, Tick this_run)
        : value_(value), changed_(changed), added_(added), last_run_(last_run), this_run_(this_run) {}

    // Write access: marks the value changed. Precondition: not empty.
    T& operator*() { set_changed(); return *value_; }
    T* operator->() { set_changed(); return value_; }
    // Read access without marking.
    const T& read() const { return *value_; }
    // Write access that leaves the change tick alone (for bookkeeping nobody should react to).
    T& bypass_change_detection() { return *value_; }
    // Writes and marks only when the new value differs; returns whether it did.
    bool set_if_neq(T next) {
        if (*value_ == next) return false;
        *value_ = std::move(next);
        set_changed();
        return true;
    }
    void set_changed() { *changed_ = this_run_; }

    bool is_added() const { return newer(*added_, last_run_, this_run_); }
    bool is_changed() const { return newer(*changed_, last_run_, this_run_); }
    explicit operator bool() const { return value_ != nullptr; }

private:
    T* value_ = nullptr;
    Tick* changed_ = nullptr;
    const Tick* added_ = nullptr;
    Tick last_run_ = 0, this_run_ = 0;
};

// Resource access as a system parameter: the system is skipped when the resource is missing
// (take std::optional<Res<T>> to run anyway).
template <class T>
class Res : public Ref<T> {
public:
    using Ref<T>::Ref;
    Res(Ref<T> r) : Ref<T>(r) {}
};

template <class T>
class ResMut : public Mut<T> {
public:
    using Mut<T>::Mut;
    ResMut(Mut<T> m) : Mut<T>(m) {}
};

}  // namespace engine::ecs
