#pragma once
#include "Core/Base/Singletone.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace render {

class ImageData;

// Decodes pictures on a worker thread before anyone asks for them, so that
// the decoding of the pictures a start-up needs overlaps the graphics
// driver's own start instead of following it.
//
// Only decoding leaves the main thread: files are read here, on the caller's
// thread, and textures are still made where the picture is loaded, which
// takes the decoded picture with Take. A picture that is not prefetched, or
// whose file looks damaged, is left to the usual load, which reports what is
// wrong with it; so prefetching never changes what is loaded, only when it
// is decoded.
class ImagePrefetch : public base::Singletone<ImagePrefetch> {
public:
    ImagePrefetch();
    ~ImagePrefetch() override;

    // Queues the picture at `path` of the file manager (the extension may be
    // left out, as for any picture load).
    void AddFile(const std::u16string& path);
    // Queues every picture file in `folder` and below.
    void AddFolder(const std::u16string& folder);

    // The decoded picture read from `path` (as the file manager names it,
    // extension included), or null when it was never queued or could not be
    // decoded. Waits while the worker is decoding it; one the worker has not
    // reached yet is decoded right here.
    std::unique_ptr<ImageData> Take(const std::u16string& path);

    // Stops the worker and lets go of every picture nobody took.
    void Finish();
    // The same without a word about the pictures nobody took: for a start
    // that ends before it could ask for them.
    void Cancel();

    // Pictures queued and not taken yet.
    size_t Pending() const;

private:
    struct Job;

    void Stop();
    void Queue(const std::u16string& path, const std::u16string& extension, std::vector<uint8_t> bytes);
    void Work();
    static std::unique_ptr<ImageData> Decode(Job& job);

    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<std::unique_ptr<Job>> mQueue;   // in the order added; taken ones stay, emptied
    std::map<std::u16string, Job*> mByPath;     // the jobs not taken yet
    size_t mNext = 0;                           // where the worker looks for its next job
    bool mStopping = false;
    std::thread mWorker;
};

} // namespace render
