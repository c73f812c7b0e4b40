/*
 * Wraps SDL2_mixer. The constructor opens the audio subsystem and the device and sets mOpen, which
 * later calls check first. Samples decode from memory into chunks that play on 32 channels;
 * because channels are reused, each channel call checks which chunk it holds. Music streams from
 * an engine base::Stream through an SDL_RWops whose callbacks forward to that stream. The mixer's
 * thread reports the end of music into an atomic flag, which the main thread takes with
 * TakeMusicFinished.
 */
#include "Core/Sound/SDL/MixerSDL.h"

#include "Core/Base/Stream.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <climits>

namespace {

constexpr int kChannelCount = 32;

// Set by the mixer's thread when the music ends, taken by the main thread.
std::atomic<bool> gMusicFinished{false};

void OnMusicFinished()
{
    // The release store pairs with the acq_rel exchange in TakeMusicFinished.
    gMusicFinished.store(true, std::memory_order_release);
}

int ToMixerVolume(float volume)
{
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    // Rounds to the nearest level on SDL's 0..MIX_MAX_VOLUME scale. For example, 0.5 gives 0.5*128
    // + 0.5 = 64.5, which truncates to 64.
    return static_cast<int>(clamped * MIX_MAX_VOLUME + 0.5f);
}

base::Stream* StreamOf(SDL_RWops* ops)
{
    // Returns the stream pointer that WrapStream stored in the RWops' private slot.
    return static_cast<base::Stream*>(ops->hidden.unknown.data1);
}

Sint64 StreamSize(SDL_RWops* ops)
{
    return StreamOf(ops)->GetSize();
}

Sint64 StreamSeek(SDL_RWops* ops, Sint64 offset, int whence)
{
    base::Stream* stream = StreamOf(ops);
    // Turns SDL's whence into an absolute offset. For example, seeking -16 from the end of a
    // 1000-byte stream targets 984.
    Sint64 target = offset;
    if (whence == RW_SEEK_CUR) target += stream->Seek(0, base::Stream::SeekCurrent);
    else if (whence == RW_SEEK_END) target += stream->GetSize();
    // Targets that the stream's 32-bit seek cannot reach report failure as -1.
    if (target < 0 || target > INT32_MAX) return -1;
    const uint32_t reached = stream->Seek(static_cast<int32_t>(target), base::Stream::SeekBegin);
    // A stream that ends up anywhere other than the target counts as a failed seek.
    return reached == target ? target : -1;
}

size_t StreamRead(SDL_RWops* ops, void* buffer, size_t size, size_t count)
{
    if (size == 0 || count == 0) return 0;
    // Reads bytes and reports whole items. For example, size 4 and count 10 with 38 bytes left
    // returns 9.
    const size_t wanted = std::min<size_t>(size * count, UINT32_MAX);
    return StreamOf(ops)->Read(buffer, static_cast<uint32_t>(wanted)) / size;
}

size_t StreamWrite(SDL_RWops*, const void*, size_t, size_t)
{
    return 0;
}

// The sound system owns and deletes the stream; closing only frees the wrapper.
int StreamClose(SDL_RWops* ops)
{
    SDL_FreeRW(ops);
    return 0;
}

SDL_RWops* WrapStream(base::Stream* stream)
{
    // Returns null when SDL cannot allocate; StartMusic then reports SDL_GetError.
    SDL_RWops* ops = SDL_AllocRW();
    if (!ops) return nullptr;
    ops->size = StreamSize;
    ops->seek = StreamSeek;
    ops->read = StreamRead;
    ops->write = StreamWrite;
    ops->close = StreamClose;
    ops->type = SDL_RWOPS_UNKNOWN;
    ops->hidden.unknown.data1 = stream;
    return ops;
}

} // namespace

MixerSDL::MixerSDL()
{
    // Any failure leaves mOpen false, so the mixer stays silent instead of failing construction.
    // The audio subsystem is shut down again if the device does not open.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannelCount);
    // The hook is installed only once the device is open, and the destructor removes it before
    // closing.
    Mix_HookMusicFinished(OnMusicFinished);
    mOpen = true;
}

MixerSDL::~MixerSDL()
{
    if (!mOpen) return;
    // Music and every channel stop before the hook is removed and the device closes.
    StopMusic();
    Mix_HaltChannel(-1);
    Mix_HookMusicFinished(nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerSDL::LoadSample(const uint8_t* data, size_t size, std::string& error) const
{
    if (!mOpen) {
        error = "no audio device";
        return nullptr;
    }
    // SDL_RWFromConstMem takes an int size, so larger buffers are refused.
    if (size > INT_MAX) {
        error = "file too large";
        return nullptr;
    }
    SDL_RWops* ops = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The 1 tells the mixer to close the memory RWops itself, whether decoding succeeds or fails.
    Mix_Chunk* chunk = ops ? Mix_LoadWAV_RW(ops, 1) : nullptr;
    if (!chunk) error = Mix_GetError();
    return chunk;
}

void MixerSDL::FreeSample(Mix_Chunk* sample)
{
    if (sample) Mix_FreeChunk(sample);
}

int MixerSDL::PlaySample(Mix_Chunk* sample, float volume, int channel)
{
    if (!mOpen || !sample) return -1;
    // Replays on the caller's channel only while that channel still holds this sample. Otherwise,
    // -1 asks for any free channel.
    channel = Mix_PlayChannel(IsPlayingSample(channel, sample) ? channel : -1, sample, 0);
    if (channel < 0) {
        // With every channel busy, the longest-playing channel across all channels is halted and
        // taken over.
        const int oldest = Mix_GroupOldest(-1);
        if (oldest < 0) return -1;
        Mix_HaltChannel(oldest);
        channel = Mix_PlayChannel(oldest, sample, 0);
    }
    // The level is set on every play, because a reused channel keeps the volume of its previous
    // sound.
    if (channel >= 0) Mix_Volume(channel, ToMixerVolume(volume));
    return channel;
}

bool MixerSDL::IsPlayingSample(int channel, const Mix_Chunk* sample) const
{
    // Checking the chunk as well keeps a Sound from touching a channel that a later sound has
    // taken over.
    return mOpen && channel >= 0 && Mix_Playing(channel) && Mix_GetChunk(channel) == sample;
}

void MixerSDL::SetSampleVolume(int channel, const Mix_Chunk* sample, float volume)
{
    if (IsPlayingSample(channel, sample)) Mix_Volume(channel, ToMixerVolume(volume));
}

void MixerSDL::StopSample(int channel, const Mix_Chunk* sample)
{
    if (IsPlayingSample(channel, sample)) Mix_HaltChannel(channel);
}

bool MixerSDL::StartMusic(base::Stream* source, std::string& error)
{
    // Any previous track is stopped first, even when no device is open.
    StopMusic();
    if (!mOpen) {
        error = "no audio device";
        return false;
    }
    SDL_RWops* ops = WrapStream(source);
    if (!ops) {
        error = SDL_GetError();
        return false;
    }
    // The 1 hands the RWops to the music, which closes it through StreamClose. That only frees the
    // wrapper; the engine stream stays with the caller.
    mMusic = Mix_LoadMUS_RW(ops, 1);
    if (!mMusic) {
        error = Mix_GetError();
        return false;
    }
    if (Mix_PlayMusic(mMusic, 0) != 0) {
        error = Mix_GetError();
        StopMusic();
        return false;
    }
    // Cleared once the track starts, so no earlier end is reported for it.
    gMusicFinished.store(false, std::memory_order_release);
    return true;
}

void MixerSDL::RestartMusic()
{
    if (!mMusic) return;
    // Halting raises the finished flag, so the flag is cleared before the track plays again.
    Mix_HaltMusic();
    gMusicFinished.store(false, std::memory_order_release);
    Mix_PlayMusic(mMusic, 0);
}

void MixerSDL::StopMusic()
{
    if (!mMusic) return;
    Mix_HaltMusic();
    Mix_FreeMusic(mMusic);
    mMusic = nullptr;
    // Halting reports a finish of its own; it is not the end of a track.
    gMusicFinished.store(false, std::memory_order_release);
}

bool MixerSDL::IsMusicPlaying() const
{
    return mMusic && Mix_PlayingMusic();
}

void MixerSDL::SetMusicVolume(float volume)
{
    if (mOpen) Mix_VolumeMusic(ToMixerVolume(volume));
}

bool MixerSDL::TakeMusicFinished()
{
    // Reads and clears the flag in one step, so each end of music is reported at most once.
    return gMusicFinished.exchange(false, std::memory_order_acq_rel);
}

void MixerSDL::Pause()
{
    if (!mOpen) return;
    // -1 pauses every channel; music is paused separately.
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void MixerSDL::Resume()
{
    if (!mOpen) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}
