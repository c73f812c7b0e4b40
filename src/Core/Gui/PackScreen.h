#pragma once
#include "Core/Widget/BaseBoard.h"

#include <chrono>
#include <functional>
#include <string>

namespace gui {

// The pack tool's only screen: when it becomes the root frame it rebuilds
// every mounted pack from the loose files below the data root, showing a
// progress bar and the file being packed, then finishes the application with
// exit status 0 on success and 1 on failure.
class PackScreen : public widget::BaseBoard {
public:
    using DrawFunction = std::function<KVResultEnum(render::Graphics&)>;
    // Draws and presents one frame at once (the build runs inside one update).
    using Presenter = std::function<KVResultEnum(const DrawFunction&)>;

    // `folder`: the data root named on the command line (shown on the screen).
    explicit PackScreen(std::u16string folder) : mFolder(std::move(folder)) {}

    void SetPresenter(Presenter presenter) { mPresenter = std::move(presenter); }

    // Builds the packs, then finishes the application.
    KVResultEnum InitBoard(float x, float y, float width, float height) override;
    // 0 when every mounted pack was rebuilt; 1 at the first failure.
    KVResultEnum BuildPacks();

    const std::u16string& GetFolder() const { return mFolder; }
    const std::u16string& GetError() const { return mError; }
    uint32_t GetFilesPacked() const { return mFilesPacked; }

    KVResultEnum OnPostDraw(render::Graphics* graphics, layer::Layer* layer) override;

private:
    // Presents the screen when enough time has passed since the last frame, or when `force`d.
    void Present(bool force);

    std::u16string mFolder;
    Presenter mPresenter;
    std::u16string mPack;
    std::u16string mFile;
    std::u16string mError;
    uint32_t mIndex = 0;
    uint32_t mTotal = 0;
    uint32_t mFilesPacked = 0;
    bool mFinished = false;
    std::chrono::steady_clock::time_point mLastPresent;
};

} // namespace gui
