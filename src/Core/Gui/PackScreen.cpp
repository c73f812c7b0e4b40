/*
 * Rebuilds each mounted pack from its loose files while the board is being initialised, then ends
 * the application. The builder's progress callback writes the index, total and file name into
 * fields and asks Present for a throttled frame, and its error sink keeps the latest message.
 * OnPostDraw reads those same fields, so each frame shows the state of the last callback.
 */
#include "Core/Gui/PackScreen.h"

#include "Core/App/Application.h"
#include "Core/Base/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/PackBuilder.h"
#include "Core/File/Path.h"
#include "Core/Gui/BlockText.h"
#include "Core/Layer/RectHitLayer.h"
#include "Core/Render/Graphics.h"

#include <algorithm>

namespace gui {

namespace {

// Frames shown while packing: enough to see it move, few enough not to slow the copy.
constexpr std::chrono::milliseconds kPresentInterval(33);

constexpr float kBarX = 212, kBarY = 372, kBarWidth = 600, kBarHeight = 24;
constexpr float kTextPixel = 3;

} // namespace

// Returns KV_OK even when packing fails. The outcome reaches the caller only as the exit code set
// here: 0 on success, 1 otherwise.
KVResultEnum PackScreen::InitBoard(float x, float y, float width, float height)
{
    KV_RETURN_IF_FAILED(BaseBoard::InitBoard(x, y, width, height));
    const KVResultEnum result = BuildPacks();
    app::Application& application = app::Application::Instance();
    application.SetExitCode(result == KV_OK ? 0 : 1);
    application.Finish();
    return KV_OK;
}

KVResultEnum PackScreen::BuildPacks()
{
    file::FileManager& files = file::FileManager::Instance();
    // A copy: the table must not change under the loop.
    const auto mounts = files.GetMounts();
    // With no mounts the loop does nothing, and this message turns the result into KV_FAIL.
    if (mounts.empty()) mError = u"no pack is mounted";

    file::PackBuilder builder;
    builder.SetProgress([this](uint32_t index, uint32_t total, const std::u16string& name) {
        mIndex = index;
        mTotal = total;
        mFile = name;
        Present(false);
    });
    builder.SetErrorSink([this](const std::u16string& message) { mError = message; });

    for (const auto& [prefix, packPath] : mounts) {
        mPack = packPath;
        // Reset for each pack so the bar does not start from the previous pack's count.
        mIndex = mTotal = 0;
        mFile.clear();
        // Packing a folder that is not a data root would write an empty pack: refuse instead.
        if (!files.DirectoryExists(file::StripTrailingSeparators(prefix))) {
            mError = mFolder + u" has no folder " + prefix;
            break;
        }
        if (builder.BuildPack(prefix, packPath) != 0) {
            // A message from the error sink, when one was sent, is kept over this general one.
            if (mError.empty()) mError = u"cannot build " + packPath;
            break;
        }
        // Adds the last total the progress callback reported; a pack that reported none adds 0.
        mFilesPacked += mTotal;
        KV_LOG(u"Pack %s rebuilt from %s: %d files\n") << packPath << prefix << mTotal;
    }
    // Set before the forced frame so that this frame shows Done or Failed.
    mFinished = true;
    if (!mError.empty()) KV_LOG(u"Packing %s failed: %s\n") << mFolder << mError;
    Present(true);
    return mError.empty() ? KV_OK : KV_FAIL;
}

void PackScreen::Present(bool force)
{
    if (!mPresenter) return;
    const auto now = std::chrono::steady_clock::now();
    // At most one frame per 33 ms: with progress arriving every 5 ms, about one call in seven is
    // presented.
    if (!force && now - mLastPresent < kPresentInterval) return;
    mLastPresent = now;
    // A frame that cannot be shown does not stop the build.
    (void)mPresenter([this](render::Graphics& graphics) { return GetRootLayer()->DrawTree(&graphics); });
}

KVResultEnum PackScreen::OnPostDraw(render::Graphics* graphics, layer::Layer*)
{
    if (!graphics) return KV_OK;
    // Example: 50 of 200 files gives 0.25, a bar 150 units wide. A total of 0 gives 0 instead of a
    // division by zero, and a failed build keeps the fraction it had reached.
    const float fraction = mFinished && mError.empty() ? 1.0f : mTotal ? float(mIndex) / float(mTotal) : 0.0f;

    graphics->SetColour(0.35f, 0.35f, 0.4f, 1);
    KV_RETURN_IF_FAILED(graphics->FillRect(kBarX - 3, kBarY - 3, kBarWidth + 6, kBarHeight + 6).Finish());
    graphics->SetColour(0.08f, 0.08f, 0.1f, 1);
    KV_RETURN_IF_FAILED(graphics->FillRect(kBarX, kBarY, kBarWidth, kBarHeight).Finish());
    if (fraction > 0) {
        graphics->SetColour(0.85f, 0.65f, 0.2f, 1);
        KV_RETURN_IF_FAILED(graphics->FillRect(kBarX, kBarY, kBarWidth * fraction, kBarHeight).Finish());
    }

    std::u16string title = u"Packing " + mFolder;
    if (!mPack.empty()) title += u" into " + mPack;
    std::u16string line = mFile;
    if (mFinished) line = mError.empty() ? u"Done" : u"Failed: " + mError;
    graphics->SetColour(1, 1, 1, 1);
    KV_RETURN_IF_FAILED(BlockText::Draw(*graphics, title, kBarX, kBarY - 40, kTextPixel));
    graphics->SetColour(0.8f, 0.8f, 0.8f, 1);
    // Long paths keep their end, which names the file.
    const size_t fits = size_t(kBarWidth / (6 * kTextPixel));
    if (line.size() > fits) line = u"..." + line.substr(line.size() - (fits - 3));
    return BlockText::Draw(*graphics, line, kBarX, kBarY + kBarHeight + 16, kTextPixel);
}

} // namespace gui
