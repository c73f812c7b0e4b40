/*
 * Owns the mixer, every Sound it hands out, and the stream of the current music. Sounds share
 * ResourceSound samples obtained through the resource manager, and each is deleted by ReleaseSound
 * or with the system. Music is a single track or a looping playlist. StartTrack fades a playing
 * track out over kFadeSeconds before switching. Update, called each frame, advances fades and
 * moves to mNextTrack when a fade reaches zero or a playlist track ends.
 */
#include "Core/Sound/SoundSystem.h"

#include "Core/Base/Log.h"
#include "Core/Base/Stream.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManager.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/SDL/MixerSDL.h"
#include "Core/Sound/Sound.h"

#include <algorithm>

SoundSystem::SoundSystem() : mMixer(std::make_unique<MixerSDL>())
{
    if (!mMixer->IsOpen()) KV_LOG(u"No audio device: sound and music stay silent.\n");
}

SoundSystem::~SoundSystem()
{
    // Music stops before its stream is freed, because the mixer reads from that stream while it
    // plays.
    FreeMusic();
    mSounds.clear();
}

std::vector<std::type_index> SoundSystem::GetDependencies() const
{
    // CreateSound takes its samples from the resource manager.
    return {std::type_index(typeid(resource::ResourceManager))};
}

Sound* SoundSystem::CreateSound(const std::string& name)
{
    // A sample that fails to load still yields a Sound, which plays nothing.
    auto sample = resource::ResourceManager::Instance().Get<resource::ResourceSound>(
        base::ConvertToWide(mPathPrefix + name));
    if (sample && !sample->IsLoaded()) sample->Load();
    mSounds.push_back(std::make_unique<Sound>(*mMixer, std::move(sample)));
    // The new sound starts at the current sound volume, set at once.
    mSounds.back()->FadeTo(mSoundVolume, 0.0f);
    return mSounds.back().get();
}

void SoundSystem::ReleaseSound(Sound* sound)
{
    auto found = std::find_if(mSounds.begin(), mSounds.end(), [sound](const auto& s) { return s.get() == sound; });
    // Erasing destroys the Sound, which stops its channel. A pointer not found in the list is
    // ignored.
    if (found != mSounds.end()) mSounds.erase(found);
}

void SoundSystem::PlayMusic(const std::string& track)
{
    // Clearing the playlist first makes the track play once, with no advance at its end.
    mPlaylist.clear();
    StartTrack(track);
}

void SoundSystem::SetPlaylist(const std::vector<std::string>& tracks)
{
    mPlaylist = tracks;
    // An empty list leaves the current music as it is.
    if (!mPlaylist.empty()) StartTrack(mPlaylist.front());
}

void SoundSystem::SetMusicVolume(float volume)
{
    mMusicVolume = volume;
    if (mHasMusic) ApplyMusicVolume();
}

void SoundSystem::SetSoundVolume(float volume)
{
    mSoundVolume = volume;
    // Sets every sound at once, which cancels any fade in progress.
    for (const auto& sound : mSounds) sound->FadeTo(volume, 0.0f);
}

void SoundSystem::Pause()
{
    mPaused = true;
    mMixer->Pause();
}

void SoundSystem::Resume()
{
    mPaused = false;
    mMixer->Resume();
}

bool SoundSystem::IsMusicPlaying() const
{
    return mHasMusic && mMixer->IsMusicPlaying();
}

void SoundSystem::Update(float dt)
{
    // While paused, fades and track ends wait.
    if (mPaused) return;
    for (const auto& sound : mSounds) sound->Update(dt);
    if (mFading) {
        // The level falls linearly from 1 to 0 over kFadeSeconds. For example, a 2 s fade drops
        // 0.125 per 0.25 s frame.
        mFadeLevel = std::max(0.0f, mFadeLevel - dt / kFadeSeconds);
        ApplyMusicVolume();
        if (mFadeLevel <= 0.0f) {
            OnTrackDone();
            return;
        }
    }
    // The flag is taken every frame even when unused, so a stale end cannot trigger an advance
    // later.
    if (mMixer->TakeMusicFinished() && mHasMusic && mAdvanceOnEnd) OnTrackDone();
}

KVResultEnum SoundSystem::StartTrack(const std::string& track)
{
    if (track == mCurrentTrack && mHasMusic) {
        // The same track keeps playing (a fade-out is called off), or restarts when it has ended.
        if (!IsMusicPlaying()) mMixer->RestartMusic();
        mFading = false;
        mFadeLevel = 1.0f;
        ApplyMusicVolume();
        // Asking for the current track again also refreshes whether and where it advances, for
        // example after SetPlaylist names it.
        mAdvanceOnEnd = !mPlaylist.empty();
        mNextTrack = mAdvanceOnEnd ? TrackAfter(track) : std::string();
        return KV_OK;
    }
    if (mHasMusic) {
        // A playing track fades out first. An empty request, or music that has already ended, is
        // stopped at once.
        if (IsMusicPlaying() && !track.empty()) {
            mFading = true; // Update switches to mNextTrack once the level reaches 0
            mNextTrack = track;
            return KV_OK;
        }
        FreeMusic();
    }
    if (track.empty()) {
        mCurrentTrack.clear();
        return KV_OK;
    }

    const std::u16string path = base::ConvertToWide(mPathPrefix + track);
    std::unique_ptr<file::FileInfo> info(file::FileManager::Instance().GetFileInfo(path));
    std::unique_ptr<base::Stream> source(info ? info->Open() : nullptr);
    if (!source) {
        KV_LOG(u"Music track '%s' not found.\n") << path;
        // A missing or unplayable track is logged but still returns KV_OK, leaving no music.
        return KV_OK;
    }
    std::string error;
    if (!mMixer->StartMusic(source.get(), error)) {
        KV_LOG(u"Music track '%s' could not be played: %s\n") << path << error;
        return KV_OK;
    }
    // The stream is kept for as long as the music plays, since the mixer reads from it.
    mMusicSource = std::move(source);
    mHasMusic = true;
    mFadeLevel = 1.0f;
    ApplyMusicVolume();
    mAdvanceOnEnd = !mPlaylist.empty();
    if (mAdvanceOnEnd) mNextTrack = TrackAfter(track);
    mCurrentTrack = track;
    return KV_OK;
}

void SoundSystem::OnTrackDone()
{
    // The next track is copied before StartTrack("") frees the music. With the music freed, the
    // following call loads the next track fresh instead of fading, even when it is the same track.
    const std::string next = mNextTrack;
    StartTrack("");
    StartTrack(next);
}

void SoundSystem::FreeMusic()
{
    mMixer->StopMusic();
    mMusicSource.reset();
    mHasMusic = false;
    mAdvanceOnEnd = false;
    mFading = false;
    mFadeLevel = 1.0f;
}

void SoundSystem::ApplyMusicVolume()
{
    mMixer->SetMusicVolume(mMusicVolume * mFadeLevel);
}

std::string SoundSystem::TrackAfter(const std::string& track) const
{
    auto found = std::find(mPlaylist.begin(), mPlaylist.end(), track);
    // This is called only with a non-empty playlist, because front() needs one. The list wraps:
    // the last track, or one not in the list, is followed by the first. For example, in {a, b}, a
    // gives b and b gives a.
    if (found == mPlaylist.end() || ++found == mPlaylist.end()) return mPlaylist.front();
    return *found;
}
