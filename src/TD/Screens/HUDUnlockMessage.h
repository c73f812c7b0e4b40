#pragma once
#include "TD/Screens/HUDWindow.h"

#include <vector>

// Announces the towers and spells a level makes available, one after the
// other: the item's picture from the layout's "icons" folder ("icons/id"
// followed by the id), its text "unlock_<id>" and one button; the button
// shows the next item, and after the last one answers "ok".
class HUDUnlockMessage : public HUDWindow {
public:
    static constexpr const char16_t* kLayout = u"td/data/message";

    HUDUnlockMessage(const HUDServices& services, std::vector<int> ids);

    KVResultEnum Draw(render::Graphics& graphics) override;
    // "ok" after the last item; empty while items remain or off the button.
    std::string ButtonAt(float x, float y) override;
    int HitTestItem(float, float) const override { return -1; }

    // The id shown now.
    int ShownId() const { return mIndex < mIds.size() ? mIds[mIndex] : -1; }

private:
    void Show(size_t index);

    std::vector<int> mIds;
    size_t mIndex = 0;
    std::vector<TDFrameEntry> mIcons;   // one per id that has a picture, named "id<n>"
    resource::ResourceHandle<render::BMFont> mButtonFont;
    resource::ResourceHandle<render::BMFont> mTextFont;
};
