#pragma once
#include "Core/Animation/AnimData.h"
#include "Core/Resource/ResourceHandle.h"
#include "Core/Widget/DialogEffectsData.h"

#include <string>

namespace widget {

// An effect of type "Anim": a show and a hide animation file. With
// "preload" both are loaded when the configuration is read and shared by
// every dialog that uses the effect.
class DialogAnimEffectsData : public DialogEffectsData {
public:
    KVResultEnum Load(const tinyxml2::XMLElement& element) override;
    KVResultEnum CreateEffects(Dialog* dialog, DialogEffects*& out) override;

    std::u16string showAnimPath;
    std::u16string hideAnimPath;
    resource::ResourceHandle<animation::AnimData> showAnim;
    resource::ResourceHandle<animation::AnimData> hideAnim;
    uint8_t preload = 0;
};

// The animation at `path` through the resource manager, loaded; empty when it cannot load.
resource::ResourceHandle<animation::AnimData> LoadAnimation(const std::u16string& path);

} // namespace widget
