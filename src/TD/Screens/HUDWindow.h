#pragma once
#include "Core/Base/Result.h"
#include "Core/File/Layout/ImageContainer.h"
#include "TD/Screens/HUDServices.h"
#include "TD/Screens/TDButtonFrame.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace render {
class Graphics;
}

// One game screen, built from a layout folder: the folder's own images are
// its background pictures, the images of its "button" subfolder become
// hot-spot buttons and the rectangles of its "text" subfolder named text
// areas. What a button does is decided by the battlefield's command handler,
// which asks the top window which button is under the pointer.
//
// Positions are design-area units (the 1024x768 design screen, x growing
// sideways on wide screens).
class HUDWindow {
public:
    explicit HUDWindow(const HUDServices& services);
    virtual ~HUDWindow();
    HUDWindow(const HUDWindow&) = delete;
    HUDWindow& operator=(const HUDWindow&) = delete;

    // Images, then buttons, then texts.
    virtual KVResultEnum Draw(render::Graphics& graphics);
    virtual void Update(float dt);
    // Rebuilds the contents after a change elsewhere (a purchase).
    virtual void Refresh() {}
    // Called once, just before a closed window is destroyed.
    virtual void OnClose() {}
    virtual void OnMouseMove(float x, float y);
    virtual void OnMouseUp(float x, float y) {}
    virtual void OnMouseDown(float x, float y) {}
    virtual void OnMouseWheel(int delta) {}
    virtual void OnChar(char16_t character) {}
    virtual void OnKeyDown(int key) {}
    // Index of the first button whose rectangle holds the point (edges
    // included), or -1. Screens with other clickable items answer with those.
    virtual int HitTestItem(float x, float y) const;
    // Name of the first shown button under the point (edges included), with
    // the click sound; empty when there is none.
    virtual std::string ButtonAt(float x, float y);

    // Opens the layout folder and builds images, buttons and text areas from
    // it. False when there is no layout there (the window stays empty).
    bool LoadLayout(const std::u16string& folder);
    // Replaces the text of `area`, or adds it.
    void SetText(const std::string& area, std::u16string text);
    void SetImageVisible(const std::string& name, bool shown);
    TDButtonFrame* FindButton(const std::string& name);
    void SetFont(resource::ResourceHandle<render::BMFont> font) { mFont = std::move(font); }

    const std::vector<TDFrameEntry>& Images() const { return mImages; }
    const std::vector<TDButtonFrame>& Buttons() const { return mButtons; }
    const std::map<std::string, TDFrameEntry>& TextAreas() const { return mTextAreas; }
    const std::vector<std::pair<std::string, std::u16string>>& Texts() const { return mTexts; }
    const std::u16string& Folder() const { return mFolder; }

    int drawLayer = 0;   // 0 screens, 1 modal messages and dialogs (drawn above everything)
    float elapsed = 0.0f;
    float offsetX = 0.0f, offsetY = 0.0f;   // added to every drawn position (slide-ins)
    float alpha = 1.0f;
    int mouseX = 0, mouseY = 0;
    bool alive = true;   // cleared to close; the HUD destroys the window at its next update

protected:
    // A layout entry as a picture entry; the picture is loaded when `withPicture`.
    TDFrameEntry MakeEntry(const base::ImageInfo& info, bool withPicture) const;
    // The entry of that name anywhere in the layout (names are compared in
    // lower case, as layouts store them). False, and `out` untouched, when
    // the layout lacks it.
    bool FindLayoutEntry(const std::u16string& name, TDFrameEntry& out, bool withPicture = true) const;
    // Draws `text` centred on the area's rectangle in `font` (the window's
    // font when null), with the window's offset and alpha.
    void DrawTextIn(render::Graphics& graphics, const TDFrameEntry& area, const std::u16string& text,
                    render::BMFont* font) const;
    // The three passes of Draw: the layout's own pictures, the shown
    // buttons, the texts in their areas.
    void DrawImages(render::Graphics& graphics) const;
    void DrawButtons(render::Graphics& graphics) const;
    void DrawTexts(render::Graphics& graphics) const;
    file::ImageContainer* Layout() const { return mLayout.get(); }
    const HUDServices& Services() const { return mServices; }
    render::BMFont* Font() const { return mFont.Get(); }

    std::vector<TDButtonFrame> mButtons;

private:
    HUDServices mServices;
    std::unique_ptr<file::ImageContainer> mLayout;
    std::u16string mFolder;
    std::vector<TDFrameEntry> mImages;
    std::map<std::string, TDFrameEntry> mTextAreas;
    std::vector<std::pair<std::string, std::u16string>> mTexts;
    resource::ResourceHandle<render::BMFont> mFont;
    resource::ResourceHandle<render::BMFont> mLargeFont;
};

// Draws a picture centred on (x, y), scaled.
void HUDDrawCentred(render::Graphics& graphics, const render::Image& image, float x, float y, float scale = 1.0f);
