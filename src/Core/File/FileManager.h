#pragma once
#include "Core/Base/Singletone.h"
#include "Core/File/FileManagerPosix.h"

#include <map>
#include <string>

namespace file {

// The data container singleton (paths relative to the process's current
// folder, which start-up sets to the data root) and the mount table.
class FileManager : public base::Singletone<FileManager>, public FileManagerPosix {
public:
    FileManager();
    ~FileManager() override;

    // Maps a path prefix ("td/") to a pack file ("data.dat").
    void Mount(const std::u16string& prefix, const std::u16string& packPath);
    void Unmount(const std::u16string& prefix);
    const std::map<std::u16string, std::u16string>& GetMounts() const { return mMounts; }

    float GetLayoutScale() const { return mLayoutScale; }
    float GetSecondaryScale() const { return mSecondaryScale; }

private:
    std::map<std::u16string, std::u16string> mMounts;
    float mLayoutScale = 1.0f;
    float mSecondaryScale = 1.0f;
};

} // namespace file
