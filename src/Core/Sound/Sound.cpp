/*
 * Keeps one sound's channel, volume and fade state and passes each change to the mixer. The mixer
 * only acts while that channel still plays this sound's sample, so a Sound whose channel was taken
 * over changes nothing.
 */
#include "Core/Sound/Sound.h"

#include "Core/Sound/SDL/MixerSDL.h"

#include <algorithm>
#include <cmath>

Sound::Sound(MixerSDL& mixer, resource::ResourceHandle<resource::ResourceSound> sample)
    : mMixer(mixer), mSample(std::move(sample))
{
}

Sound::~Sound()
{
    mMixer.StopSample(mChannel, Sample());
}

Mix_Chunk* Sound::Sample() const
{
    return mSample ? mSample->GetSample() : nullptr;
}

void Sound::Play()
{
    // Keeps the channel the mixer chose, so that a replay and later volume or stop calls go to it.
    mChannel = mMixer.PlaySample(Sample(), mVolume, mChannel);
}

bool Sound::IsPlaying() const
{
    return mMixer.IsPlayingSample(mChannel, Sample());
}

void Sound::FadeTo(float volume, float seconds)
{
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (seconds > 0.0f) {
        mFadeTarget = volume;
        // Speed is in volume units per second. For example, 0.2 to 1.0 over 2 s gives 0.4. A zero
        // distance falls through and sets the volume at once.
        mFadeSpeed = std::fabs(volume - mVolume) / seconds;
        if (mFadeSpeed > 0.0f) return;
    }
    mFadeSpeed = 0.0f;
    mVolume = volume;
    ApplyVolume();
}

void Sound::Update(float dt)
{
    if (mFadeSpeed <= 0.0f) return;
    const float step = mFadeSpeed * dt;
    // The last step snaps to the target, so the fade ends exactly there and then stops.
    if (std::fabs(mFadeTarget - mVolume) <= step) {
        mVolume = mFadeTarget;
        mFadeSpeed = 0.0f;
    } else {
        mVolume += mFadeTarget > mVolume ? step : -step;
    }
    ApplyVolume();
}

void Sound::ApplyVolume()
{
    mMixer.SetSampleVolume(mChannel, Sample(), mVolume);
}
