#pragma once
#include "Core/Base/Singletone.h"
#include "Core/Widget/DialogEffectsData.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace widget {

// Which dialog opens and closes with which effect. Filled once at start-up
// from the "DialogEffects" element of the start-up configuration:
//   <Data><Anim name="..." show_anim_data="..." hide_anim_data="..." preload="1"/></Data>
//   <Dialogs><SomeDialog effects="..."/></Dialogs>
class DialogEffectsManager : public base::Singletone<DialogEffectsManager> {
public:
    using Factory = std::function<DialogEffects*()>;

    DialogEffectsManager();

    // 1 when an effect fails to load (the others are kept).
    KVResultEnum Load(const tinyxml2::XMLElement& element);
    // Out is null (result 0) for a dialog without effects.
    KVResultEnum CreateEffects(Dialog* dialog, DialogEffects*& out);

    void RegisterCreator(const std::string& type, std::unique_ptr<DialogEffectsDataCreatorBase> creator);
    // Effects made in code, for effect names the configuration does not define.
    void RegisterFactory(const std::u16string& effect, Factory factory);
    // The effect a dialog uses, or null.
    const std::u16string* FindDialogEffect(const std::u16string& dialog) const;
    DialogEffectsData* FindEffect(const std::u16string& effect) const;
    void Clear();

private:
    std::map<std::string, std::unique_ptr<DialogEffectsDataCreatorBase>> mCreators;
    std::map<std::u16string, std::unique_ptr<DialogEffectsData>> mEffects;
    std::map<std::u16string, std::u16string> mDialogEffects;
    std::map<std::u16string, Factory> mFactories;
};

} // namespace widget
