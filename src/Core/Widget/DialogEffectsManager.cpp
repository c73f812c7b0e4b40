/*
 * Holds four registries behind dialog effects: a creator for each effect type, loaded data for
 * each effect name, the effect name for each dialog name, and a code factory for each effect name.
 * Load fills the middle two from configuration. CreateEffects turns a dialog's name into an effect
 * name, then builds the effects from loaded data if there is any, and otherwise from a registered
 * factory.
 */
#include "Core/Widget/DialogEffectsManager.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"
#include "Core/Widget/Dialog.h"
#include "Core/Widget/DialogAnimEffectsData.h"
#include "Core/Widget/DialogEffects.h"

#include <tinyxml2.h>

namespace widget {

DialogEffectsManager::DialogEffectsManager()
{
    // Registered in the constructor so that Load can read configuration elements with the tag
    // Anim.
    RegisterCreator("Anim", std::make_unique<DialogEffectsDataCreator<DialogAnimEffectsData>>());
}

void DialogEffectsManager::RegisterCreator(const std::string& type,
                                           std::unique_ptr<DialogEffectsDataCreatorBase> creator)
{
    // A second registration for the same type replaces the first.
    mCreators[type] = std::move(creator);
}

void DialogEffectsManager::RegisterFactory(const std::u16string& effect, Factory factory)
{
    mFactories[effect] = std::move(factory);
}

void DialogEffectsManager::Clear()
{
    // Creators and factories survive Clear, so a later Load can read the same types again.
    mEffects.clear();
    mDialogEffects.clear();
}

KVResultEnum DialogEffectsManager::Load(const tinyxml2::XMLElement& element)
{
    KVResultEnum result = KV_OK;
    if (const tinyxml2::XMLElement* data = element.FirstChildElement("Data")) {
        for (const tinyxml2::XMLElement* e = data->FirstChildElement(); e; e = e->NextSiblingElement()) {
            const char* name = e->Attribute("name");
            auto creator = mCreators.find(e->Name());
            if (!name || creator == mCreators.end()) {
                KV_LOG(u"Dialog effects: '%s' is not an effect this program knows (or has no name)\n") << e->Name();
                result = KV_FAIL;
                // A bad element fails the overall result, but the loop goes on, so one broken
                // effect does not cost the others.
                continue;
            }
            std::unique_ptr<DialogEffectsData> effect(creator->second->Create());
            if (effect->Load(*e) != KV_OK) {
                KV_LOG(u"Dialog effects: effect '%s' does not load\n") << name;
                result = KV_FAIL;
                continue;
            }
            mEffects[base::ConvertToWide(name)] = std::move(effect);
        }
    }
    if (const tinyxml2::XMLElement* dialogs = element.FirstChildElement("Dialogs")) {
        for (const tinyxml2::XMLElement* e = dialogs->FirstChildElement(); e; e = e->NextSiblingElement()) {
            // A dialog's element tag is its name and has to match GetDialogName; dialogs without
            // an effects attribute are left out.
            if (const char* effect = e->Attribute("effects"))
                mDialogEffects[base::ConvertToWide(e->Name())] = base::ConvertToWide(effect);
        }
    }
    return result;
}

const std::u16string* DialogEffectsManager::FindDialogEffect(const std::u16string& dialog) const
{
    auto it = mDialogEffects.find(dialog);
    return it == mDialogEffects.end() ? nullptr : &it->second;
}

DialogEffectsData* DialogEffectsManager::FindEffect(const std::u16string& effect) const
{
    auto it = mEffects.find(effect);
    return it == mEffects.end() ? nullptr : it->second.get();
}

KVResultEnum DialogEffectsManager::CreateEffects(Dialog* dialog, DialogEffects*& out)
{
    out = nullptr;
    const std::u16string* effect = dialog ? FindDialogEffect(dialog->GetDialogName()) : nullptr;
    if (!effect) return KV_OK;
    if (DialogEffectsData* data = FindEffect(*effect)) return data->CreateEffects(dialog, out);
    auto factory = mFactories.find(*effect);
    if (factory == mFactories.end()) {
        KV_LOG(u"Dialog %s: no effect named '%s'\n") << dialog->GetDialogName() << *effect;
        // An unknown effect name is logged but does not fail, so the dialog still opens, without
        // effects.
        return KV_OK;
    }
    // The unique_ptr deletes the made object when Attach fails.
    std::unique_ptr<DialogEffects> made(factory->second());
    if (!made || made->Attach(dialog, nullptr) != KV_OK) return KV_FAIL;
    out = made.release();
    return KV_OK;
}

} // namespace widget
