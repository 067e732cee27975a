// Forward declarations of the audio area's types, for headers that only name them.
// Include the area's own headers where the types are used.
#pragma once

namespace engine::audio {

struct Pcm;
struct VoiceId;
class Mixer;
class Output;
class Decoder;
struct AudioSource;
struct AudioPlayer;
struct PlaybackSettings;
class AudioSink;
struct GlobalVolume;
struct AudioPlugin;

}  // namespace engine::audio
