/*
 * Turns each "button" subfolder of a loaded layout into a labelled HUDButtonOver, and passes
 * drawing, updates and mouse events on to those buttons after the base window. MenuButtonAt,
 * ButtonAt and FindMenuButton map a point or a command to a button; when several match, the first
 * in folder order wins.
 */
#include "TD/Screens/HUDMenuWindow.h"

#include "Core/Base/StringConvert.h"

bool HUDMenuWindow::LoadMenuLayout(const std::u16string& folder)
{
    if (!LoadLayout(folder)) return false;
    // Drops the plain buttons LoadLayout made, so only the menu buttons built below answer.
    mButtons.clear();
    std::vector<std::u16string> names;
    Layout()->ListFolders(u"button", names, true);
    for (const std::u16string& name : names) {
        // The folder name serves twice: narrowed, it identifies the button, and as a key it looks
        // up the localized label.
        auto button = std::make_unique<HUDButtonOver>(*Layout(), Services().render, base::ConvertToNarrow(name));
        button->SetLabel(Services().Localize(name));
        // The big "play" button carries the large lettering.
        button->SetFont(HUDFont(name == u"b2_play" ? kHUDFontLarge : kHUDFontMain));
        mMenuButtons.push_back(std::move(button));
    }
    return true;
}

KVResultEnum HUDMenuWindow::Draw(render::Graphics& graphics)
{
    KV_RETURN_IF_FAILED(HUDWindow::Draw(graphics));
    for (const auto& button : mMenuButtons) KV_RETURN_IF_FAILED(button->Draw(graphics));
    return KV_OK;
}

void HUDMenuWindow::Update(float dt)
{
    HUDWindow::Update(dt);
    for (const auto& button : mMenuButtons) button->Update(dt);
}

void HUDMenuWindow::OnMouseMove(float x, float y)
{
    HUDWindow::OnMouseMove(x, y);
    for (const auto& button : mMenuButtons) button->OnMouseMove(x, y);
}

// Presses and releases go only to the menu buttons, not to HUDWindow.
void HUDMenuWindow::OnMouseDown(float x, float y)
{
    for (const auto& button : mMenuButtons) button->OnMouseDown(x, y);
}

void HUDMenuWindow::OnMouseUp(float x, float y)
{
    for (const auto& button : mMenuButtons) button->OnMouseUp(x, y);
}

int HUDMenuWindow::MenuButtonAt(float x, float y) const
{
    // The first hit wins, so overlapping buttons resolve to the earlier folder.
    for (size_t i = 0; i < mMenuButtons.size(); ++i)
        if (mMenuButtons[i]->HitTest(x, y)) return static_cast<int>(i);
    return -1;
}

std::string HUDMenuWindow::ButtonAt(float x, float y)
{
    const int index = MenuButtonAt(x, y);
    // A miss returns an empty command and plays no sound.
    if (index < 0) return {};
    Services().PlaySound("simple");
    return mMenuButtons[index]->command;
}

HUDButtonOver* HUDMenuWindow::FindMenuButton(const std::string& command) const
{
    for (const auto& button : mMenuButtons)
        if (button->command == command) return button.get();
    return nullptr;
}
