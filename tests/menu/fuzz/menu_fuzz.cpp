// libFuzzer target for the options file (menu::read_options): the first byte gives the
// switches from outside the file (a forced chat layout, sound, a scripted run, the vanilla
// look, a touch build), the rest is the file's text. Built only with clang (target menu_fuzz).
// A crash, a sanitizer report or a broken promise (a trap) is a finding:
//   - every volume is 0 to 100; the sound switch sets effects, music and area to 50 and a
//     scripted run without it to 0; an older file's area follows its effects;
//   - the file's fields are whole numbers 0 to 255 in file order, each a word of the text;
//   - the enhanced effects are on unless the vanilla look or a 0 fifth field turns them off;
//   - the frame rate is the twelfth field unless it is 0 or missing, then 30 on a touch build
//     and 60 elsewhere; the 3D resolution is the thirteenth field, else 75 % on a touch build
//     and 100 % elsewhere, always within 25 to 100 %; the two-panel windows are decided only on
//     a touch build;
//   - the same text and switches give the same record; the text keeps the text helpers'
//     promises, which tell its words apart;
//   - the same bytes as the server's key configuration frame change the two switches it
//     carries only on a start without an options file, and only for a frame of its kind.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/fuzz/text_checks.hpp"
#include "vocab/menu/menu.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

bool same(const menu::Menu& a, const menu::Menu& b) {
    return a.pad == b.pad && a.split_chat == b.split_chat && a.upright_chat == b.upright_chat &&
           a.big_windows == b.big_windows && a.fps == b.fps && a.scale == b.scale && a.master == b.master &&
           a.effects == b.effects && a.music == b.music && a.area == b.area && a.enhanced_effects == b.enhanced_effects;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view t(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::uint8_t b = data[0];
    menu::OptionSwitches sw;
    if (b & 0x07) sw.chat_layout = std::uint8_t((b & 0x07) - 1);
    sw.sound = b & 0x08, sw.scripted = b & 0x10, sw.vanilla = b & 0x20, sw.touch = b & 0x40;
    const menu::Menu m = menu::read_options(t, sw);
    for (std::uint8_t v : {m.master, m.effects, m.music, m.area}) check(v <= 100);
    if (sw.sound) check(m.effects == 50 && m.music == 50 && m.area == 50);
    else if (sw.scripted) check(m.effects == 0 && m.music == 0 && m.area == 0);
    const auto first = t.find_first_not_of(" \t\r\n\f\v");
    const std::string_view word = first == std::string_view::npos ? "" : t.substr(first, t.find_first_of(" \t\r\n\f\v", first) - first);
    if (word != "v2" && word != "v3" && word != "v4") check(m.master == 100 && (sw.sound || sw.scripted || m.area == m.effects));
    const std::vector<std::uint8_t> fields = menu::audio_fields(t);
    auto field = [&](std::size_t n) { return n <= fields.size() ? std::optional(fields[n - 1]) : std::nullopt; };
    check(m.enhanced_effects == (!sw.vanilla && field(5) != std::uint8_t(0)));
    check(m.fps == (field(12).value_or(0) != 0 ? *field(12) : sw.touch ? 30 : 60));
    check(m.scale == std::clamp<std::uint8_t>(field(13).value_or(sw.touch ? 75 : 100), 25, 100));
    if (!sw.touch) check(m.big_windows != true);
    check(same(m, menu::read_options(t, sw)));
    // The words are told apart with the text helpers, over any bytes.
    fuzz_text::check_text(t);
    for (std::uint8_t n : fields) {
        const std::string digits = std::to_string(n);
        check(t.find(digits) != std::string_view::npos);
    }
    menu::Menu keys = m;
    keys.had_file = b & 0x80;
    const std::span<const std::uint8_t> frame(data + 1, size - 1);
    const bool taken = menu::key_config_frame(keys, frame);
    check(!taken || (!keys.had_file && frame.size() >= 25 && frame[2] == 0xF3 && frame[3] == 0x30));
    if (!taken) check(keys.auto_attack == m.auto_attack && keys.whisper_sound == m.whisper_sound);
    return 0;
}
