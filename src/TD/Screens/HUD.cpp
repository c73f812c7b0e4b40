#include "TD/Screens/HUD.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "TD/Battle/TDMap.h"
#include "TD/Screens/HUDModalDialog.h"

#include <algorithm>

namespace {
constexpr float kFadeStart = 0.1f;
constexpr float kFadeEnd = 1.0f;
// The dimming behind screens at full strength.
constexpr float kDimAlpha = 0.5f;
} // namespace

HUD::HUD(TDMap& map, const HUDServices& services) : HUDWindow(services), mMap(map) {}

HUD::~HUD()
{
    // Windows go before the HUD's own part; messages may still reach the map.
    mPending.clear();
    while (!mWindows.empty()) mWindows.pop_back();
}

void HUD::Push(std::unique_ptr<HUDWindow> window)
{
    if (!window) return;
    if (mWindows.empty()) {
        fadeState = 1;
        fadeTimer = 0.0f;
    }
    mPending.push_back(std::move(window));
}

void HUD::PopTop()
{
    if (mWindows.empty()) return;
    // Out of the stack first: a window's destructor may push or change state.
    std::unique_ptr<HUDWindow> top = std::move(mWindows.back());
    mWindows.pop_back();
}

void HUD::ShowModalMessage(const std::u16string& caption, const std::u16string& text, int returnState)
{
    mMap.modalReturnState = returnState;
    mMap.SetScreenState(TDMap::ModalMessage);
    Push(std::make_unique<HUDModalMessage>(Services(), caption, text, returnState,
                                           [map = &mMap](int state) { map->SetScreenState(state); }));
}

void HUD::ShowModalDialog(const std::u16string& caption, const std::u16string& text, int id)
{
    mMap.modalReturnState = id;
    mMap.SetScreenState(TDMap::ModalMessage);
    Push(std::make_unique<HUDModalDialog>(Services(), caption, text));
}

void HUD::Update(float dt)
{
    HUDWindow::Update(dt);
    if (fadeState != 0 && fadeTimer < kFadeEnd) {
        fadeTimer = std::min(kFadeEnd, fadeTimer + dt);
        if (fadeTimer > kFadeStart) fadeState = 2;
    }
    for (size_t i = 0; i < mWindows.size(); ++i) mWindows[i]->Update(dt);
    for (const auto& window : mWindows)
        if (!window->alive) window->OnClose();
    // Destroyed one by one out of the stack, so that a window's destructor
    // sees a consistent stack.
    for (size_t i = 0; i < mWindows.size();) {
        if (mWindows[i]->alive) {
            ++i;
            continue;
        }
        std::unique_ptr<HUDWindow> dead = std::move(mWindows[i]);
        mWindows.erase(mWindows.begin() + static_cast<std::ptrdiff_t>(i));
    }
    std::vector<std::unique_ptr<HUDWindow>> pending = std::move(mPending);
    mPending.clear();
    for (auto& window : pending) mWindows.push_back(std::move(window));
}

KVResultEnum HUD::Draw(render::Graphics& graphics)
{
    KV_RETURN_IF_FAILED(HUDWindow::Draw(graphics));
    graphics.SetBlendMode(render::BlendAlpha);
    graphics.SetColour(1, 1, 1, 1);
    return KV_OK;
}

KVResultEnum HUD::DrawWindows(render::Graphics& graphics, int layer)
{
    // The dimming lies under the screens, over the field.
    if (layer == 0 && fadeState != 0 && !mWindows.empty()) {
        graphics.SetColour(0, 0, 0, kDimAlpha * std::min(1.0f, fadeTimer / kFadeStart));
        KV_RETURN_IF_FAILED(graphics.FillRect(-171.0f, 0.0f, 1366.0f, 768.0f).Finish());
        graphics.SetColour(1, 1, 1, 1);
    }
    for (const auto& window : mWindows)
        if (window->drawLayer == layer) KV_RETURN_IF_FAILED(window->Draw(graphics));
    graphics.SetColour(1, 1, 1, 1);
    return KV_OK;
}

void HUD::OnMouseMove(float x, float y)
{
    HUDWindow::OnMouseMove(x, y);
    if (HUDWindow* top = Top()) top->OnMouseMove(x, y);
}

void HUD::OnMouseDown(float x, float y)
{
    if (HUDWindow* top = Top()) top->OnMouseDown(x, y);
}

void HUD::OnMouseUp(float x, float y)
{
    if (HUDWindow* top = Top()) top->OnMouseUp(x, y);
}

void HUD::OnMouseWheel(int delta)
{
    for (const auto& window : mWindows) window->OnMouseWheel(delta);
}

void HUD::OnChar(char16_t character)
{
    for (const auto& window : mWindows) window->OnChar(character);
}

void HUD::OnKeyDown(int key)
{
    for (const auto& window : mWindows) window->OnKeyDown(key);
}

int HUD::HitTestItem(float x, float y) const
{
    for (auto window = mWindows.rbegin(); window != mWindows.rend(); ++window) {
        const int item = (*window)->HitTestItem(x, y);
        if (item != -1) return item;
    }
    if (!mWindows.empty()) return -1;
    return HUDWindow::HitTestItem(x, y);
}

std::string HUD::ButtonAt(float x, float y)
{
    if (HUDWindow* top = Top()) return top->ButtonAt(x, y);
    return HUDWindow::ButtonAt(x, y);
}
