#pragma once
#include "Core/Render/BMFont.h"
#include "Core/Resource/ResourceHandle.h"

#include <string>

namespace render {
class Graphics;
class Image;
} // namespace render
class TDContextMenu;
struct TDContextMenuItem;
class TDMap;
class TDSpritePictures;

// Draws the battlefield's radial menu: the range preview of the hovered
// choice, then every item sliding out from the centre with its picture, its
// ability badges and its price (red while the gold does not reach it), all
// from the layout folder "td/ui".
class TDContextMenuView {
public:
    explicit TDContextMenuView(TDSpritePictures& pictures) : mPictures(pictures) {}

    void Draw(render::Graphics& graphics, const TDMap& map, TDContextMenu& menu);

    // The picture of an item: its tier stars, its tower line, the spot or the sell sign.
    static std::string PictureName(const TDContextMenu& menu, const TDContextMenuItem& item);
    // The badge picture of an "addons" word; empty for words without one.
    static std::string BadgeName(const std::string& word);

private:
    void DrawRange(render::Graphics& graphics, const TDMap& map, const TDContextMenu& menu);
    void DrawItem(render::Graphics& graphics, const TDMap& map, const TDContextMenu& menu, const TDContextMenuItem& item,
                  float x, float y);
    void DrawCaption(render::Graphics& graphics, const std::u16string& text, float x, float y);
    const render::Image& Picture(const std::string& name);

    TDSpritePictures& mPictures;
    resource::ResourceHandle<render::BMFont> mFont;
    bool mFontTried = false;
};
