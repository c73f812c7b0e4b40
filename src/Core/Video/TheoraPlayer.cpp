/*
 * Plays a Theora video against accumulated time. Open reads the whole file through the file
 * manager, and OpenData opens the decoder and resets the clock. Update then decodes every frame
 * that has become due and converts only the last one into the frame target. The listener hears of
 * the end once, because Update does nothing afterwards.
 */
#include "Core/Video/TheoraPlayer.h"

#include "Core/Base/Log.h"
#include "Core/Base/Stream.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManager.h"
#include "Core/Video/TheoraVideoListener.h"
#include "Core/Video/VideoFrameTarget.h"

#include <cmath>
#include <memory>

namespace video {

int TheoraPlayer::Open(const std::u16string& path)
{
    mOpen = false;
    std::unique_ptr<file::FileInfo> info(file::FileManager::Instance().GetFileInfo(path));
    std::unique_ptr<base::Stream> stream(info ? info->Open() : nullptr);
    if (!stream) {
        KV_LOG(u"Video '%s' not found.\n") << path;
        return 1;
    }
    std::vector<uint8_t> data(stream->GetSize());
    // A short read shrinks the buffer to the bytes actually read.
    data.resize(stream->Read(data.data(), static_cast<uint32_t>(data.size())));
    return OpenData(std::move(data), path);
}

int TheoraPlayer::OpenData(std::vector<uint8_t> data, const std::u16string& name)
{
    mOpen = false;
    std::string error;
    if (!mDecoder.Open(std::move(data), error)) {
        KV_LOG(u"Video '%s' cannot be played: %s\n") << name << error;
        return 1;
    }
    mFrameDuration = mDecoder.FrameDuration();
    mTime = 0.0;
    mFramesDecoded = 0;
    mEnded = false;
    mOpen = true;
    return 0;
}

void TheoraPlayer::Update(float dt, VideoFrameTarget& target)
{
    if (!mOpen || mEnded) return;
    mTime += dt;
    // A step of one frame duration handed over as a float may fall a hair
    // short of it (0.04 s becomes 0.0399999991): it still brings the frame.
    const double due = std::floor(mTime / mFrameDuration + 1e-6);
    while (mFramesDecoded < due) {
        if (mDecoder.DecodeFrame() == TheoraDecoder::Result::End) {
            mEnded = true;
            if (mListener) mListener->OnVideoEnded();
            return;
        }
        ++mFramesDecoded;
        // Frames skipped while catching up are still decoded, because packets must pass through
        // the decoder in order.
        if (mFramesDecoded == due) Show(target);
    }
}

void TheoraPlayer::Show(VideoFrameTarget& target)
{
    int pitch = 0;
    if (uint32_t* pixels = target.Lock(pitch)) {
        mDecoder.ConvertFrame(pixels, pitch);
        target.Unlock();
        return;
    }
    // When the target cannot be locked, the picture goes through a tightly packed staging buffer
    // that is 4 bytes per pixel wide.
    mStaging.resize(static_cast<size_t>(Width()) * Height());
    mDecoder.ConvertFrame(mStaging.data(), Width() * 4);
    target.Upload(mStaging.data(), Width() * 4);
}

} // namespace video
