#pragma once
#include "Core/Base/Result.h"
#include "Core/Render/AffineTransform2D.h"
#include "Core/Render/Image.h"
#include "Core/Resource/ResourceTexture.h"
#include "TD/Battle/TDAnimationPlayer.h"
#include "TD/View/TDContextMenuView.h"
#include "TD/View/TDDrawLists.h"
#include "TD/View/TDFieldArtwork.h"
#include "TD/View/TDTowerView.h"
#include "TD/View/TDUnitView.h"
#include "TD/View/TDWaveHints.h"
#include "TD/View/TMobShader.h"

#include <functional>
#include <memory>

namespace render {
class BMFont;
class Graphics;
class Render;
class Texture;
} // namespace render
class TDFieldEffects;
class TDMap;
class TDSpritePictures;

// Draws the battlefield: the level's artwork, the build spots, towers and
// enemies sorted by depth, the path highlight of a selected spell, the
// next-wave hints, health bars and tower marks, the focused enemy's marker,
// floating labels and the debug overlays, calling the effects at their
// places. It only reads the battlefield: a battle plays the same with and
// without it.
class TDFieldView {
public:
    struct Rect {
        float x = -171.0f, y = 0.0f, width = 1366.0f, height = 768.0f;
    };

    TDFieldView(render::Render& render, const TDMap& map, TDSpritePictures& pictures, TDFieldEffects& effects);
    ~TDFieldView();
    TDFieldView(const TDFieldView&) = delete;
    TDFieldView& operator=(const TDFieldView&) = delete;

    // After the battlefield (re)started a level: builds the artwork and the
    // path picture and restarts the effects. Nothing is drawn before.
    void StartLevel();
    // The visual steps of a battlefield frame that are not simulation, with
    // the raw frame time.
    void Update(float dt);
    // Draws the field (in the states that show it), the labels and the
    // effects; `screens` draws between the labels and the effects (the HUD
    // and the screens under the effects).
    using DrawHook = std::function<KVResultEnum(render::Graphics&)>;
    KVResultEnum Draw(render::Graphics& graphics, const DrawHook& screens = {});
    // Draws every link of the level once into a picture of the visible area.
    void BuildPathPicture();

    // The application's visible rectangle in design units (used by the next
    // BuildPathPicture).
    void SetVisibleRect(const Rect& rect) { mVisible = rect; }
    // Field-to-screen transform: scale, then offset.
    void SetViewTransform(float scale, float offsetX, float offsetY);
    // Debug overlays: 1 the wave schedule and tower target lines, 3 areas and
    // tower ranges.
    void SetDebugFlag(int flag, bool on);

    const render::Image& PathPicture() const { return mPathImage; }
    static bool ShowsField(int screenState);
    // Opacity of the path highlight at a field clock: 20 % to 40 %.
    static float PathAlpha(float fieldClock);

private:
    void DrawField(render::Graphics& graphics);
    void BuildCombined(std::vector<TDFrameEntry>& combined);
    void DrawEntry(render::Graphics& graphics, const TDFrameEntry& entry);
    void DrawLabels(render::Graphics& graphics);
    void DrawFocusMarker(render::Graphics& graphics);
    void DrawAreas(render::Graphics& graphics);
    void DrawWaveSchedule(render::Graphics& graphics);
    render::BMFont* MainFont();

    render::Render& mRender;
    const TDMap& mMap;
    TDSpritePictures& mPictures;
    TDFieldEffects& mEffects;
    resource::ResourceHandle<TMobShader> mMobShader;
    resource::ResourceHandle<render::BMFont> mFont;
    bool mFontTried = false;
    TDUnitView mUnits;
    TDTowerView mTowers;
    TDWaveHints mHints;
    TDContextMenuView mMenuView;
    TDFieldArtwork mArtwork;
    TDDrawLists mLists;
    TDAnimationPlayer mMarker;
    std::unique_ptr<render::Texture> mPathTarget;
    render::Image mPathImage;
    Rect mVisible;
    render::AffineTransform2D mView;
    bool mDebug[4] = {false, false, false, false};
    bool mStarted = false;
};
