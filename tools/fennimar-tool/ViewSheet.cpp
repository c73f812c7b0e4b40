// `fennimar-tool view --mode sheet` for layout folders of animation frames:
//   view <data root> td/towers/cannon --mode sheet
// The frames of a sprite set share one origin, so drawn as designed they cover
// each other. Here every entry with pixels gets its own cell of a grid scaled
// to fit the design area. Each cell shows the same part of the layout (the box
// around all entries), so offsets between frames stay visible.
#include "ViewMode.h"

#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "Framework/LayoutPicture.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// The design area in logical units: 1366 x 768, centred on the 1024 wide core.
constexpr float kLeft = 512 - 683, kWidth = 1366, kHeight = 768;
constexpr float kGap = 4; // between cells, in screen units

using Frame = framework::LayoutPicture::Entry;

class SheetScene : public ViewScene {
public:
    explicit SheetScene(std::u16string path) : mPath(std::move(path)) {}

    KVResultEnum Load(render::Render& render) override
    {
        framework::LayoutPicture layout;
        if (layout.Load(render, file::FileManager::Instance(), mPath) != KV_OK) {
            std::fprintf(stderr, "view: no layout at %s\n", base::ConvertToNarrow(mPath).c_str());
            return KV_FAIL;
        }
        // Placement points (a one-unit marker such as a base point) would only add empty cells.
        for (const Frame& frame : layout.Entries())
            if (frame.info.rect[2] > 1 || frame.info.rect[3] > 1) mFrames.push_back(frame);
        if (mFrames.empty()) {
            std::fprintf(stderr, "view: the layout has no pictures\n");
            return KV_FAIL;
        }
        Arrange();
        std::printf("%zu frames in %d columns, scale %.3f\n", mFrames.size(), mColumns, mScale);
        return KV_OK;
    }

    KVResultEnum Draw(render::Graphics& graphics) override
    {
        const float cellW = mBox[2] * mScale, cellH = mBox[3] * mScale;
        const int rows = (int(mFrames.size()) + mColumns - 1) / mColumns;
        // The grid is centred in the design area.
        const float left = kLeft + (kWidth - (cellW + kGap) * float(mColumns) + kGap) / 2;
        const float top = (kHeight - (cellH + kGap) * float(rows) + kGap) / 2;
        for (size_t i = 0; i < mFrames.size(); ++i) {
            const Frame& frame = mFrames[i];
            const float cellX = left + float(int(i) % mColumns) * (cellW + kGap);
            const float cellY = top + float(int(i) / mColumns) * (cellH + kGap);
            graphics.SetColour(0.3f, 0.3f, 0.34f, 1);
            KV_RETURN_IF_FAILED(graphics.FillRect(cellX, cellY, cellW, cellH).Finish());
            const float* rect = frame.info.rect;
            const float x = cellX + (rect[0] - mBox[0]) * mScale, y = cellY + (rect[1] - mBox[1]) * mScale;
            const float w = rect[2] * mScale, h = rect[3] * mScale;
            graphics.SetColour(1, 1, 1, float(frame.info.opacity) / 255.0f);
            KV_RETURN_IF_FAILED(frame.part ? graphics.DrawImagePart(frame.image, frame.src, x, y, w, h).Finish()
                                           : graphics.DrawImageInRect(frame.image, x, y, w, h).Finish());
        }
        graphics.SetColour(1, 1, 1, 1);
        return KV_OK;
    }

private:
    // Finds the box around every entry and the column count that shows the cells largest.
    void Arrange()
    {
        float minX = mFrames[0].info.rect[0], minY = mFrames[0].info.rect[1];
        float maxX = minX + mFrames[0].info.rect[2], maxY = minY + mFrames[0].info.rect[3];
        for (const Frame& frame : mFrames) {
            const float* r = frame.info.rect;
            minX = std::min(minX, r[0]);
            minY = std::min(minY, r[1]);
            maxX = std::max(maxX, r[0] + r[2]);
            maxY = std::max(maxY, r[1] + r[3]);
        }
        mBox[0] = minX;
        mBox[1] = minY;
        mBox[2] = std::max(maxX - minX, 1.0f);
        mBox[3] = std::max(maxY - minY, 1.0f);
        const int count = int(mFrames.size());
        mScale = 0;
        for (int columns = 1; columns <= count; ++columns) {
            const int rows = (count + columns - 1) / columns;
            const float scale = std::min((kWidth - kGap * float(columns - 1)) / (mBox[2] * float(columns)),
                                         (kHeight - kGap * float(rows - 1)) / (mBox[3] * float(rows)));
            if (scale > mScale) {
                mScale = scale;
                mColumns = columns;
            }
        }
        mScale = std::min(mScale, 1.0f); // never magnified: an artist judges pixels at 1:1 at most
    }

    std::u16string mPath;
    std::vector<Frame> mFrames;
    float mBox[4] = {0, 0, 1, 1}; // x, y, width, height around all entries
    float mScale = 1;
    int mColumns = 1;
};

// Never chosen on its own: a layout folder opens as designed unless --mode sheet asks for the grid.
const ViewMode kSheetMode(
    "sheet", "a layout folder as a grid, one cell per entry (animation frames side by side)",
    [](const std::u16string&) { return false; },
    [](const std::u16string& path) -> std::unique_ptr<ViewScene> { return std::make_unique<SheetScene>(path); });

} // namespace
