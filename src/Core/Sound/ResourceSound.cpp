/*
 * Loads a sound resource by finding the file under its name (bare, then .ogg, then .wav), reading
 * the whole file into memory, and having the mixer decode it into a sample. Unloading and
 * destruction free that sample.
 */
#include "Core/Sound/ResourceSound.h"

#include "Core/Base/Log.h"
#include "Core/Base/Stream.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManager.h"
#include "Core/Sound/SDL/MixerSDL.h"
#include "Core/Sound/SoundSystem.h"

#include <memory>
#include <vector>

namespace resource {

ResourceSound::~ResourceSound()
{
    // FreeSample ignores null, so a sound that never loaded frees nothing here.
    MixerSDL::FreeSample(mSample);
}

KVResultEnum ResourceSound::DoLoad()
{
    static const char16_t* const kExtensions[] = {u"", u".ogg", u".wav"};
    std::unique_ptr<file::FileInfo> info(file::FileManager::Instance().GetFileInfo(GetName(), kExtensions, 3));
    std::unique_ptr<base::Stream> stream(info ? info->Open() : nullptr);
    if (!stream) {
        KV_LOG_BLOCK(u"Sound file '%s' not found.\n") << GetName();
        return KV_FAIL;
    }
    // The buffer only lives through this call, and the mixer decodes the whole file into the chunk
    // it returns.
    std::vector<uint8_t> bytes(stream->GetSize());
    // A short read fails the load instead of decoding a truncated file.
    if (stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size()) {
        KV_LOG_BLOCK(u"Sound file '%s' could not be read.\n") << GetName();
        return KV_FAIL;
    }
    std::string error;
    mSample = SoundSystem::Instance().Mixer().LoadSample(bytes.data(), bytes.size(), error);
    if (!mSample) {
        KV_LOG_BLOCK(u"Sound file '%s' could not be decoded: %s\n") << GetName() << error;
        return KV_FAIL;
    }
    return KV_OK;
}

KVResultEnum ResourceSound::DoUnload()
{
    MixerSDL::FreeSample(mSample);
    mSample = nullptr;
    return KV_OK;
}

} // namespace resource
