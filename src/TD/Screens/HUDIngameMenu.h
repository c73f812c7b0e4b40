#pragma once
#include "TD/Screens/HUDMenuWindow.h"

// The menu over a paused level ("td/data/ingame"): its buttons carry the
// large lettering, and the folder picture "main_menu_ico" lies above them.
class HUDIngameMenu : public HUDMenuWindow {
public:
    explicit HUDIngameMenu(const HUDServices& services);

    KVResultEnum Draw(render::Graphics& graphics) override;

private:
    // The emblem drawn over the buttons; invisible among the pictures.
    const TDFrameEntry* mEmblem = nullptr;
};
