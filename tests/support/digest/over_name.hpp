// Names of the overlay kinds and scripted-pass values as the table tests write them in their
// digest rows ("Added", "Shell:1.2", "Scroll:0,0.0005").
#pragma once

#include <string>

#include "assets/shine.hpp"
#include "support/digest/digest.hpp"

namespace support {

// Only Shell carries a value into its text; the other kinds are the bare name. The switch has no
// default, so compilers that warn about unhandled enum values can point at a kind missing here,
// and at run time such a kind gives "?".
inline std::string over_name(const assets::Over& o) {
    using K = assets::Over::Kind;
    switch (o.kind) {
    case K::Chrome: return "Chrome";
    case K::Pulse: return "Pulse";
    case K::Metal: return "Metal";
    case K::Shiny02: return "Shiny02";
    case K::Gild: return "Gild";
    case K::Chrome2: return "Chrome2";
    case K::Flat: return "Flat";
    case K::Added: return "Added";
    case K::Breathe: return "Breathe";
    case K::LitChrome: return "LitChrome";
    case K::Chrome4: return "Chrome4";
    case K::Opaque: return "Opaque";
    case K::Color: return "Color";
    case K::Shell: {
        std::string s = "Shell:";
        put_field(s, o.shell);
        return s;
    }
    }
    return "?";
}

inline std::string motion_name(const assets::UvMotion& m) {
    using K = assets::UvMotion::Kind;
    std::string s;
    // Builds "name:args" in the outer string and returns a copy of it. Rows are compared as text,
    // so the order of the arguments at each call is part of the format.
    auto with = [&](const char* name, std::initializer_list<float> args) {
        s = name;
        s += ':';
        put_field(s, args);
        return s;
    };
    switch (m.kind) {
    case K::Still: return "Still";
    case K::Scroll: return with("Scroll", {m.speed_u, m.speed_v});
    case K::Sweep: return with("Sweep", {m.period, m.speed_u, m.speed_v, m.offset_u, m.offset_v});
    // Braces for a list of floats refuse a narrowing conversion, so the axis is cast explicitly.
    case K::Frames: return with("Frames", {m.period, float(m.axis)});
    case K::Jitter: return "Jitter";
    case K::Wave: return with("Wave", {m.rate});
    }
    return "?";
}

// A value outside the three tones falls through to "?" rather than leaving the function without a
// result.
inline std::string tone_name(assets::Tone t) {
    switch (t) {
    case assets::Tone::Tinted: return "Tinted";
    case assets::Tone::White: return "White";
    case assets::Tone::Normalised: return "Normalised";
    }
    return "?";
}

}  // namespace support
