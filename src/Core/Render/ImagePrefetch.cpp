/*
 * Reads picture files on the caller's thread and decodes them on one worker that starts with the
 * first job, keyed by path so each result goes to one Take. The worker walks the job list in order
 * from mNext and drops the lock while decoding. Take either decodes a job the worker has not
 * reached or waits for the worker's result. mMutex guards every job and both containers.
 */
#include "Core/Render/ImagePrefetch.h"

#include "Core/Base/Log.h"
#include "Core/Base/MemoryStream.h"
#include "Core/Base/Stream.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManager.h"
#include "Core/File/Layout/LayoutEntries.h"
#include "Core/File/Path.h"
#include "Core/Render/ImageData.h"
#include "Core/Resource/ResourceTexture.h"

namespace render {

// A job goes Queued, Decoding, Decoded under the worker, or straight from Queued to Taken when
// Take decodes it itself; the worker skips any job that is not Queued.
struct ImagePrefetch::Job {
    enum class State { Queued, Decoding, Decoded, Taken };

    std::u16string path;
    std::u16string extension;        // lower case, with its dot
    std::vector<uint8_t> bytes;      // the file; released once decoded
    std::unique_ptr<ImageData> picture;
    State state = State::Queued;
};

ImagePrefetch::ImagePrefetch() = default;

ImagePrefetch::~ImagePrefetch() { Stop(); }

void ImagePrefetch::AddFile(const std::u16string& asked)
{
    const auto& extensions = resource::ResourceTexture::kImageExtensions;
    int index = 0;
    std::unique_ptr<file::FileInfo> info(file::FileManager::Instance().GetFileInfo(asked, extensions, 6, &index));
    std::unique_ptr<base::Stream> stream(info ? info->Open() : nullptr);
    if (!stream) return;   // the load that asks for it reports the missing file
    // With a nonzero index the found file carries that extension, so it is appended to form the
    // name Take is later asked with.
    const std::u16string path = index > 0 ? asked + extensions[index] : asked;
    std::vector<uint8_t> bytes(stream->GetSize());
    // A short read drops the picture silently, leaving it to the usual load.
    if (stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size()) return;
    Queue(path, file::ToLowerAscii(file::GetExtension(path)), std::move(bytes));
}

void ImagePrefetch::AddFolder(const std::u16string& folder)
{
    std::vector<std::u16string> files;
    file::FileManager::Instance().GetFiles(folder, true, files, false);
    for (const std::u16string& path : files)
        if (ImageDataSDL::DecoderOf(file::ToLowerAscii(file::GetExtension(path)))) AddFile(path);
}

void ImagePrefetch::Queue(const std::u16string& path, const std::u16string& extension, std::vector<uint8_t> bytes)
{
    // Only a picture whose header promises a decodable size goes to the
    // worker, which must not report anything itself.
    const char* type = ImageDataSDL::DecoderOf(extension);
    uint32_t width = 0, height = 0;
    if (!type || ImageDataSDL::CheckHeader(bytes.data(), bytes.size(), type, width, height) !=
                     ImageDataSDL::HeaderCheck::Fits)
        return;
    std::lock_guard<std::mutex> lock(mMutex);
    if (mByPath.count(path)) return;
    auto job = std::make_unique<Job>();
    job->path = path;
    job->extension = extension;
    job->bytes = std::move(bytes);
    mByPath[path] = job.get();
    mQueue.push_back(std::move(job));
    // The decoders are prepared on this thread before the first worker starts. After Stop the old
    // thread is no longer joinable, so the next queued job starts a new one.
    if (!mWorker.joinable()) {
        ImageDataSDL::PrepareDecoders();
        mWorker = std::thread(&ImagePrefetch::Work, this);
    }
    mChanged.notify_all();
}

void ImagePrefetch::Work()
{
    std::unique_lock<std::mutex> lock(mMutex);
    while (true) {
        while (mNext < mQueue.size() && mQueue[mNext]->state != Job::State::Queued) ++mNext;
        // Stopping is checked only between jobs, so a decode in progress always finishes and the
        // jobs after it stay Queued.
        if (mStopping) return;
        if (mNext == mQueue.size()) {
            mChanged.wait(lock);
            continue;
        }
        Job& job = *mQueue[mNext++];
        job.state = Job::State::Decoding;
        // The lock is dropped for the decode so Queue and Take are not held up; Take only waits on
        // a Decoding job, so nothing else touches it meanwhile.
        lock.unlock();
        std::unique_ptr<ImageData> picture = Decode(job);
        lock.lock();
        job.picture = std::move(picture);
        job.state = Job::State::Decoded;
        mChanged.notify_all();
    }
}

std::unique_ptr<ImageData> ImagePrefetch::Decode(Job& job)
{
    auto picture = std::make_unique<ImageDataSDL>();
    picture->name = job.path;
    base::MemoryStream stream(job.bytes.data(), static_cast<uint32_t>(job.bytes.size()));
    std::vector<uint8_t>().swap(job.bytes);
    picture->Load(stream, job.extension);
    // An undecodable picture gives null, which Take passes on, so the caller falls back to its own
    // load.
    if (!picture->IsValid()) return nullptr;
    return picture;
}

std::unique_ptr<ImageData> ImagePrefetch::Take(const std::u16string& path)
{
    std::unique_lock<std::mutex> lock(mMutex);
    const auto found = mByPath.find(path);
    if (found == mByPath.end()) return nullptr;
    Job& job = *found->second;
    // Erasing first lowers Pending, and a second Take of the same path gets null.
    mByPath.erase(found);
    if (job.state == Job::State::Queued) {
        // Not reached by the worker yet: decoding it here is quicker than waiting.
        job.state = Job::State::Taken;
        lock.unlock();
        return Decode(job);
    }
    // Covers a job still being decoded and one already done; notify_all in Work wakes every
    // waiting Take, each rechecking its own job.
    mChanged.wait(lock, [&job] { return job.state == Job::State::Decoded; });
    job.state = Job::State::Taken;
    return std::move(job.picture);
}

void ImagePrefetch::Finish()
{
    // A picture prefetched for nothing is only wasted work, but it tells
    // that the list of what a start-up loads has drifted from the data.
    if (!mByPath.empty()) {
        std::u16string names;
        for (const auto& entry : mByPath) names += (names.empty() ? u"" : u", ") + entry.first;
        KV_LOG(u"%d prefetched pictures were never asked for: %s\n") << static_cast<int>(mByPath.size()) << names;
    }
    Cancel();
}

void ImagePrefetch::Cancel()
{
    // Stop joins the worker before the jobs it may point into are destroyed; clearing mStopping
    // lets a later Queue start a fresh worker.
    Stop();
    mByPath.clear();
    mQueue.clear();
    mNext = 0;
    mStopping = false;
}

void ImagePrefetch::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Set under the lock so the worker cannot miss it between its check and its wait.
        mStopping = true;
    }
    mChanged.notify_all();
    if (mWorker.joinable()) mWorker.join();
}

size_t ImagePrefetch::Pending() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mByPath.size();
}

} // namespace render
