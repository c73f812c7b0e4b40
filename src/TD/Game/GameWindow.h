#pragma once
#include "Core/Base/Result.h"
#include "Core/Render/BMFont.h"
#include "Core/Resource/ResourceHandle.h"
#include "Core/Widget/BaseBoard.h"
#include "TD/Battle/TDBattleData.h"
#include "TD/Screens/HUDServices.h"

#include <array>
#include <memory>

namespace file {
class Profiles;
}
namespace render {
class Graphics;
class Render;
} // namespace render
class HUDWindow;
class TDBattleListener;
class TDFieldEffects;
class TDFieldView;
class TDMap;
class TDProfile;
class TDSpritePictures;

// The root board: owns the battlefield with its data, pictures, effects and
// screens, routes the pointer and the keys to them, and updates and draws
// them every frame. It catches the pointer everywhere, below every other frame.
class GameWindow : public widget::BaseBoard {
public:
    // Everything the board reads from outside: the renderer it loads with
    // and the profile store it plays with.
    GameWindow(render::Render& render, file::Profiles& store);
    ~GameWindow() override;

    // As the root frame: a hit area far beyond the screen, then the particle
    // library, the six fonts, the battlefield and its screens.
    KVResultEnum InitBoard(float x, float y, float width, float height) override;

    // The frame's update and, after its own layers, the battlefield and the screens.
    KVResultEnum OnUpdate(float dt) override;
    KVResultEnum OnPostDraw(render::Graphics* graphics, layer::Layer* layer) override;
    KVResultEnum OnWidgetMouseDown(widget::Widget* widget, const layer::Point3& point, int button) override;
    KVResultEnum OnWidgetMouseUp(widget::Widget* widget, const layer::Point3& point, int button) override;
    KVResultEnum OnWidgetMouseMove(widget::Widget* widget, const layer::Point3& point) override;
    KVResultEnum OnWidgetMouseDrag(widget::Widget* widget, const layer::Point3& point) override;
    KVResultEnum OnWidgetMouseWheel(widget::Widget* widget, const layer::Point3& point, int delta) override;
    KVResultEnum OnKeyDown(int keyCode) override;
    KVResultEnum OnChar(char16_t character) override;

    // Pointer, in design-area units.
    void OnPointerDown(float x, float y);
    void OnPointerMove(float x, float y);
    void OnPointerUp(float x, float y);

    // The confirmation dialogs take the active slot: pointer input goes to
    // it instead of the battlefield until it closes.
    void SetActiveWindow(std::unique_ptr<HUDWindow> window);
    HUDWindow* GetActiveWindow() const { return mActiveWindow.get(); }

    TDMap& Map() const { return *mMap; }
    TDProfile& Profile() const { return *mProfile; }
    float PointerX() const { return mPointerX; }
    float PointerY() const { return mPointerY; }

    // The six fonts in load order, and the folder that holds them and their pages.
    static const std::array<const char16_t*, 6> kFonts;
    static constexpr const char16_t* kFontFolder = u"td/data/fonts/";

private:
    KVResultEnum Initialise();
    void LoadFonts();

    render::Render& mRender;
    file::Profiles& mStore;
    std::array<resource::ResourceHandle<render::BMFont>, 6> mFonts;
    TDBattleData mData;
    std::unique_ptr<TDProfile> mProfile;
    std::unique_ptr<TDSpritePictures> mPictures;
    std::unique_ptr<TDFieldEffects> mEffects;
    std::unique_ptr<TDBattleListener> mListener;
    std::unique_ptr<TDMap> mMap;
    std::unique_ptr<TDFieldView> mView;
    int mViewLevelSerial = 0;   // the battlefield's level start the view was built for
    HUDServices mHUDServices;
    std::unique_ptr<HUDWindow> mActiveWindow;
    std::unique_ptr<HUDWindow> mSecondWindow;
    float mPointerX = -1.0f, mPointerY = -1.0f;
};
