/*
 * Reads an "Anim" effect from its configuration element and creates the animation effects for each
 * dialog that uses that effect.
 */
#include "Core/Widget/DialogAnimEffectsData.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Widget/DialogAnimEffects.h"

#include <tinyxml2.h>

namespace widget {

resource::ResourceHandle<animation::AnimData> LoadAnimation(const std::u16string& path)
{
    auto handle = resource::ResourceManager::Instance().Get<animation::AnimData>(path);
    // A handle that exists but fails to load counts as missing.
    if (!handle || handle->Load() != KV_OK) return {};
    return handle;
}

KVResultEnum DialogAnimEffectsData::Load(const tinyxml2::XMLElement& element)
{
    const char* show = element.Attribute("show_anim_data");
    const char* hide = element.Attribute("hide_anim_data");
    if (!show || !hide) {
        KV_LOG(u"Dialog effect '%s' needs show_anim_data and hide_anim_data\n")
            << (element.Attribute("name") ? element.Attribute("name") : "");
        return KV_FAIL;
    }
    showAnimPath = base::ConvertToWide(show);
    hideAnimPath = base::ConvertToWide(hide);
    // Only the presence of the preload attribute is tested, not its value.
    preload = element.Attribute("preload") ? 1 : 0;
    if (preload) {
        showAnim = LoadAnimation(showAnimPath);
        hideAnim = LoadAnimation(hideAnimPath);
        if (!showAnim || !hideAnim) return KV_FAIL;
    }
    return KV_OK;
}

KVResultEnum DialogAnimEffectsData::CreateEffects(Dialog* dialog, DialogEffects*& out)
{
    out = nullptr;
    // If Attach fails, the new object is deleted here, so the caller gets null and owns nothing.
    auto* effects = new DialogAnimEffects();
    const KVResultEnum result = effects->Attach(dialog, this);
    if (result != KV_OK) {
        delete effects;
        return result;
    }
    out = effects;
    return KV_OK;
}

} // namespace widget
