#pragma once
#include "TD/Screens/HUDButtonOver.h"
#include "TD/Screens/HUDWindow.h"

#include <memory>
#include <vector>

// A screen whose buttons are labelled menu buttons: every subfolder
// "button/<kind>_<command>/" of its layout becomes a HUDButtonOver labelled
// with the localized string named like the subfolder. The hot-spot buttons
// the layout also yields are dropped.
class HUDMenuWindow : public HUDWindow {
public:
    explicit HUDMenuWindow(const HUDServices& services) : HUDWindow(services) {}

    // LoadLayout, then the menu buttons in folder order. False without a layout.
    bool LoadMenuLayout(const std::u16string& folder);

    KVResultEnum Draw(render::Graphics& graphics) override;
    void Update(float dt) override;
    void OnMouseMove(float x, float y) override;
    void OnMouseDown(float x, float y) override;
    void OnMouseUp(float x, float y) override;
    // The command of the first button under the point, with the click sound.
    std::string ButtonAt(float x, float y) override;

    std::vector<std::unique_ptr<HUDButtonOver>>& MenuButtons() { return mMenuButtons; }
    // The first menu button with this command, or null.
    HUDButtonOver* FindMenuButton(const std::string& command) const;

protected:
    // Index of the first menu button under the point, or -1.
    int MenuButtonAt(float x, float y) const;

private:
    std::vector<std::unique_ptr<HUDButtonOver>> mMenuButtons;
};
