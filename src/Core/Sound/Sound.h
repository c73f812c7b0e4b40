#pragma once
#include "Core/Resource/ResourceHandle.h"
#include "Core/Sound/ResourceSound.h"

class MixerSDL;

// One playable instance of a sample, with its own volume. Created by
// SoundSystem::CreateSound and given back with SoundSystem::ReleaseSound.
class Sound {
public:
    Sound(MixerSDL& mixer, resource::ResourceHandle<resource::ResourceSound> sample);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Plays the sample from its start (a sample that failed to load plays nothing).
    void Play();
    bool IsPlaying() const;
    // Whether the sample loaded, so that Play makes a sound.
    bool HasSample() const { return Sample() != nullptr; }
    // Moves the volume to `volume` over `seconds` (advanced by Update), or at once when seconds <= 0.
    void FadeTo(float volume, float seconds);
    float GetVolume() const { return mVolume; }

    // Advances a running fade; called by the sound system every frame.
    void Update(float dt);

private:
    Mix_Chunk* Sample() const;
    void ApplyVolume();

    MixerSDL& mMixer;
    resource::ResourceHandle<resource::ResourceSound> mSample;
    int mChannel = -1;
    float mVolume = 1.0f;
    float mFadeTarget = 1.0f;
    float mFadeSpeed = 0.0f; // volume units per second; 0 = no fade running
};
