#pragma once
#include "Core/Base/Result.h"
#include "Core/Base/Singletone.h"
#include "Core/Sound/SoundListener.h"

#include <memory>
#include <string>
#include <vector>

namespace base {
class Stream;
}
class MixerSDL;

// Sound effects and music. Samples play on independent mixer channels; one
// music track at a time is decoded while it plays, read through the engine's
// streams. A track that replaces a playing one waits until the playing one has
// faded out over one second; with a playlist, the next track starts when one
// ends. The mixer reports the end of a track on its own thread: Update, called
// once per frame on the main thread, picks that up, so every track change
// happens on the main thread.
class SoundSystem : public base::Singletone<SoundSystem>, public SoundListener {
public:
    static constexpr float kFadeSeconds = 1.0f;

    SoundSystem();
    ~SoundSystem() override;

    std::vector<std::type_index> GetDependencies() const override;

    // A sound of the sample at pathPrefix + name (UTF-8), loading the sample when
    // needed. The system keeps it until ReleaseSound; never null.
    Sound* CreateSound(const std::string& name);
    void ReleaseSound(Sound* sound) override;

    // Plays one track (no playlist). The same track again keeps playing, or
    // restarts when it has ended; "" fades the music out into silence.
    void PlayMusic(const std::string& track);
    // Replaces the playlist and starts its first track; the list then repeats.
    void SetPlaylist(const std::vector<std::string>& tracks);

    void SetMusicVolume(float volume);
    void SetSoundVolume(float volume);
    float GetMusicVolume() const { return mMusicVolume; }
    float GetSoundVolume() const { return mSoundVolume; }

    // Pauses and resumes all output (application deactivation); fades wait too.
    void Pause();
    void Resume();

    // Advances fades and handles the end of a track. Once per frame.
    void Update(float dt);

    void SetPathPrefix(const std::string& prefix) { mPathPrefix = prefix; }
    const std::string& GetCurrentTrack() const { return mCurrentTrack; }
    const std::string& GetNextTrack() const { return mNextTrack; }
    bool IsMusicPlaying() const;
    bool IsFadingOut() const { return mFading; }

    MixerSDL& Mixer() { return *mMixer; }

private:
    KVResultEnum StartTrack(const std::string& track);
    void OnTrackDone();
    void FreeMusic();
    void ApplyMusicVolume();
    std::string TrackAfter(const std::string& track) const;

    std::unique_ptr<MixerSDL> mMixer;
    std::string mPathPrefix;
    std::vector<std::string> mPlaylist;
    std::string mCurrentTrack;
    std::string mNextTrack;
    std::unique_ptr<base::Stream> mMusicSource;
    bool mHasMusic = false;
    bool mAdvanceOnEnd = false; // the playlist moves on when this track ends
    bool mFading = false;
    float mFadeLevel = 1.0f;
    float mMusicVolume = 1.0f;
    float mSoundVolume = 1.0f;
    bool mPaused = false;
    std::vector<std::unique_ptr<Sound>> mSounds;
};
