#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace base {
class Stream;
}

struct Mix_Chunk;
struct _Mix_Music;

// The one place that talks to SDL2_mixer. Samples are decoded whole into
// chunks and played on whichever mixer channel is free; music is decoded while
// it plays, reading from an engine stream (so it plays from packs as well as
// loose files). Volumes are plain levels in [0, 1]; fades are driven by the
// sound system, not by the mixer.
class MixerSDL {
public:
    MixerSDL();
    ~MixerSDL();
    MixerSDL(const MixerSDL&) = delete;
    MixerSDL& operator=(const MixerSDL&) = delete;

    // False when no audio device could be opened: every call below then does nothing.
    bool IsOpen() const { return mOpen; }

    // Decodes a whole WAV or Ogg Vorbis file held in memory; null with `error` set on failure.
    Mix_Chunk* LoadSample(const uint8_t* data, size_t size, std::string& error) const;
    static void FreeSample(Mix_Chunk* sample);

    // Plays the sample once from its start: again on `channel` when that channel
    // still plays it, else on a free channel (the oldest one is taken over when
    // all are busy). Returns the channel or -1.
    int PlaySample(Mix_Chunk* sample, float volume, int channel);
    // Whether `channel` still plays `sample` (a channel is reused by later sounds).
    bool IsPlayingSample(int channel, const Mix_Chunk* sample) const;
    void SetSampleVolume(int channel, const Mix_Chunk* sample, float volume);
    void StopSample(int channel, const Mix_Chunk* sample);

    // Starts `source` (not owned; it must outlive the music) from its beginning.
    bool StartMusic(base::Stream* source, std::string& error);
    void RestartMusic();
    void StopMusic();
    bool IsMusicPlaying() const;
    void SetMusicVolume(float volume);

    // True once after the music ended by itself. The mixer reports the end on
    // its own thread; this hands it over to the caller's (main) thread.
    bool TakeMusicFinished();

    void Pause();
    void Resume();

private:
    bool mOpen = false;
    _Mix_Music* mMusic = nullptr;
};
