// ButtonInput<T>: held, just-pressed and just-released state of keys or mouse buttons for the
// current frame. Systems may consume a press (clear_just_pressed) so later systems do not see
// it, or release a button whose release never came.
#pragma once

#include <algorithm>
#include <span>
#include <vector>

namespace engine::input {

template <class T>
class ButtonInput {
public:
    // A press of a button already held is not a new just-press (key repeat).
    void press(T b) {
        if (!contains(pressed_, b)) {
            pressed_.push_back(b);
            just_pressed_.push_back(b);
        }
    }
    void release(T b) {
        if (remove(pressed_, b)) just_released_.push_back(b);
    }
    // Releases everything held: each counts as just released this frame.
    void release_all() {
        for (T b : pressed_)
            if (!contains(just_released_, b)) just_released_.push_back(b);
        pressed_.clear();
    }

    bool pressed(T b) const { return contains(pressed_, b); }
    bool just_pressed(T b) const { return contains(just_pressed_, b); }
    bool just_released(T b) const { return contains(just_released_, b); }
    bool any_pressed(std::initializer_list<T> bs) const {
        return std::any_of(bs.begin(), bs.end(), [&](T b) { return pressed(b); });
    }
    bool any_just_pressed(std::initializer_list<T> bs) const {
        return std::any_of(bs.begin(), bs.end(), [&](T b) { return just_pressed(b); });
    }

    // Consumes a press: true when `b` was just pressed (it stays held).
    bool clear_just_pressed(T b) { return remove(just_pressed_, b); }
    bool clear_just_released(T b) { return remove(just_released_, b); }
    // Forgets `b` entirely, as if never pressed.
    void reset(T b) {
        remove(pressed_, b);
        remove(just_pressed_, b);
        remove(just_released_, b);
    }
    void reset_all() {
        pressed_.clear();
        just_pressed_.clear();
        just_released_.clear();
    }
    // Ends the frame's just-pressed and just-released state (the input systems call it).
    void clear() {
        just_pressed_.clear();
        just_released_.clear();
    }

    std::span<const T> get_pressed() const { return pressed_; }
    std::span<const T> get_just_pressed() const { return just_pressed_; }
    std::span<const T> get_just_released() const { return just_released_; }

private:
    static bool contains(const std::vector<T>& v, T b) { return std::find(v.begin(), v.end(), b) != v.end(); }
    // Tolerates absence; whether `b` was there.
    static bool remove(std::vector<T>& v, T b) {
        auto it = std::find(v.begin(), v.end(), b);
        if (it == v.end()) return false;
        v.erase(it);
        return true;
    }
    // Few buttons are held at once; vectors keep press order for logs.
    std::vector<T> pressed_, just_pressed_, just_released_;
};

}  // namespace engine::input
