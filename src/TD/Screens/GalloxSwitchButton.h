#pragma once
#include "TD/Screens/GalloxButton.h"

// A button for one of several exclusive choices (window or full screen). The
// choice in force is inactive: it fades to its inactive picture and stops
// reacting. Its normal picture swallows clicks; the inactive and highlighted
// pictures pass them to the switch, so an inactive switch takes none. A
// hovered switch grows by up to 10 %.
class GalloxSwitchButton : public GalloxButton {
public:
    // The four entries of `folder`; the inactive picture is required too.
    KVResultEnum Build(render::Render* render, file::ImageContainer* folder, const std::u16string& normal,
                       const std::u16string& inactive, const std::u16string& highlighted,
                       const std::u16string& extra);
    void SetInactive(bool inactive);
    bool IsInactive() const { return mInactive; }
    float InactiveFade() const { return mInactiveFade; }
    layer::ImageLayer* InactivePicture() const { return mInactivePicture; }

    KVResultEnum OnUpdate(float dt) override;

    static constexpr float kInactiveRate = 5.0f;

protected:
    void ApplyFades() override;

private:
    layer::ImageLayer* mInactivePicture = nullptr;
    bool mInactive = false;
    float mInactiveFade = 0.0f;
};
