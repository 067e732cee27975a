// The sample's sounds: short generated tones for the interface, the wind, the footsteps and the
// swings, the voices of the sample's monsters, and a silent theme for the login screen.
#include <charconv>
#include <string_view>

#include <fmt/format.h>

#include "audio/audio.hpp"
#include "monsters/look.hpp"
#include "support/sample/internal.hpp"
#include "support/sound/sound.hpp"

namespace sample::internal {

namespace {

constexpr std::uint32_t RATE = 22050;

test_sound::Bytes beep(double seconds, double hz, double amplitude = 0.3) {
    return test_sound::wav(RATE, 1, test_sound::tone(RATE, 1, seconds, hz, amplitude));
}

// The number NN of "Monster/MonsterNN.bmd", the voice table's key.
std::optional<std::uint32_t> model_number(std::string_view model) {
    constexpr std::string_view HEAD = "Monster/Monster", TAIL = ".bmd";
    if (!model.starts_with(HEAD) || !model.ends_with(TAIL)) return std::nullopt;
    const std::string_view digits = model.substr(HEAD.size(), model.size() - HEAD.size() - TAIL.size());
    std::uint32_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return n;
}

void voices(Sink& out) {
    for (std::uint16_t k : MONSTERS) {
        const auto look = monsters::look(k);
        const auto n = look ? model_number(look->model) : std::nullopt;
        if (!n) continue;
        for (const audio::VoiceRow& row : audio::VOICE_TABLE) {
            if (row.model != *n) continue;
            std::string_view names = row.names;
            double hz = 140;
            while (!names.empty()) {
                const std::size_t space = names.find(' ');
                const std::string_view name = names.substr(0, space);
                names = space == std::string_view::npos ? std::string_view{} : names.substr(space + 1);
                if (name.empty() || name == "-") continue;
                out.put(fmt::format("Data/Sound/{}.wav", name), beep(0.25, hz += 30));
            }
        }
    }
}

}  // namespace

void sounds(Sink& out) {
    out.put("Data/Sound/iButtonClick.wav", beep(0.05, 880));
    // Rirevo's burst and break-up, and his voice.
    out.put("Data/Sound/mRirevoDestory.wav", beep(0.5, 180));
    out.put("Data/Sound/mRirevoShudder.wav", beep(0.6, 120));
    for (std::string_view name : {"mRirevoIdle", "mRirevoAttack1", "mRirevoAttack2"})
        out.put(fmt::format("Data/Sound/{}.wav", name), beep(0.25, 260));
    out.put("Data/Sound/iButtonMove.wav", beep(0.03, 1320, 0.15));
    out.put("Data/Sound/iCreateWindow.wav", beep(0.08, 660));
    out.put("Data/Sound/iWhisper.wav", beep(0.12, 990));
    out.put("Data/Sound/aWind.wav", beep(2.0, 90, 0.05));
    out.put("Data/Sound/pWalk(Grass).wav", beep(0.06, 180, 0.2));
    out.put("Data/Sound/pWalk(Soil).wav", beep(0.06, 140, 0.2));
    out.put("Data/Sound/pWalk(Snow).wav", beep(0.06, 220, 0.2));
    // The swings of the hero's attacks: bare hands and weapons, the bow.
    out.put("Data/Sound/eSwingWeapon1.wav", beep(0.1, 300, 0.2));
    out.put("Data/Sound/eSwingWeapon2.wav", beep(0.1, 340, 0.2));
    out.put("Data/Sound/eBow.wav", beep(0.08, 520, 0.2));
    voices(out);
    out.put("Data/Music/login_theme.mp3", test_sound::mp3_silence(200));
    out.put("Data/Music/main_theme.mp3", test_sound::mp3_silence(200));
}

}  // namespace sample::internal
