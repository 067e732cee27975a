// Format sniffing and the one entry point that picks the decoder.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/audio/decode.hpp"

namespace engine::audio {

namespace {

// A buffer shorter than `at` plus the tag is a plain mismatch; the size test runs first, so memcmp
// stays inside the buffer.
bool starts(std::span<const std::uint8_t> b, std::size_t at, std::string_view t) {
    return b.size() >= at + t.size() && std::memcmp(b.data() + at, t.data(), t.size()) == 0;
}

bool ends_with_mp3(std::string_view name) {
    if (name.size() < 4) return false;
    std::string_view tail = name.substr(name.size() - 4);
    // Only the name's side is lowered, so the pattern must stay lowercase. The cast matters:
    // tolower is undefined for negative char values.
    return std::equal(tail.begin(), tail.end(), ".mp3", [](char a, char b) { return std::tolower((unsigned char)a) == b; });
}

}  // namespace

Format sniff(std::span<const std::uint8_t> b, std::string_view name) {
    if (starts(b, 0, "RIFF")) return Format::Wav;  // read_wav tells a RIFF that is not WAVE
    if (starts(b, 0, "OggS")) return Format::Ogg;
    if (starts(b, 0, "ID3")) return Format::Mp3;
    // Eleven set bits: FF FB passes (FB & E0 = E0), FF D8 does not (C0).
    if (b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0) return Format::Mp3;
    // The name counts last, so Ogg data named "a.mp3" still goes to decode_ogg.
    return ends_with_mp3(name) ? Format::Mp3 : Format::Unknown;
}

std::expected<Decoded, std::string> decode(std::span<const std::uint8_t> bytes, std::string_view name,
                                           const std::atomic<bool>* cancel) {
    switch (sniff(bytes, name)) {
        // `cancel` is not passed on here, so setting it does not interrupt a WAV.
        case Format::Wav: return read_wav(bytes);
        case Format::Ogg: return decode_ogg(bytes, cancel);
        case Format::Mp3: return decode_mp3(bytes, cancel);
        case Format::Unknown: break;
    }
    return std::unexpected(std::string("neither WAV, Ogg Vorbis nor MP3"));
}

}  // namespace engine::audio
