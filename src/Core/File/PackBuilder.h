#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace file {

// Builds pack files from the loose files on disk. Used by the game's pack
// screen and by the command-line tool.
//
// A pack is written to "<pack>.tmp" beside it and renamed over the old pack
// only when every byte has been written, so a failed build leaves the old
// pack (or no pack) in place, never a broken one.
class PackBuilder {
public:
    // Called before each file is copied: index from 0, file count, entry name.
    using Progress = std::function<void(uint32_t index, uint32_t total, const std::u16string& name)>;
    // Called once with the reason when a build fails.
    using ErrorSink = std::function<void(const std::u16string& message)>;

    void SetProgress(Progress progress) { mProgress = std::move(progress); }
    void SetErrorSink(ErrorSink sink) { mErrorSink = std::move(sink); }

    // Every loose file below `prefix` (paths through the file manager) into
    // `packPath`: 0 success, 1 failure.
    int32_t BuildPack(const std::u16string& prefix, const std::u16string& packPath);

    // Every mount of the file manager, in the mount table's order; the first
    // failure stops and is returned.
    int32_t BuildMountedPacks();

    // Bytes the last successful BuildPack wrote, for the callers' summaries.
    uint64_t GetPackSize() const { return mPackSize; }

private:
    int32_t Fail(const std::u16string& message);

    Progress mProgress;
    ErrorSink mErrorSink;
    uint64_t mPackSize = 0;
};

} // namespace file
