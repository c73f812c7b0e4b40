#pragma once
#include "Core/Base/Result.h"

namespace tinyxml2 {
class XMLElement;
}

namespace widget {

class Dialog;
class DialogEffects;

// One configured effect: read from its configuration element, it creates the
// effects object of each dialog that uses it.
class DialogEffectsData {
public:
    virtual ~DialogEffectsData() = default;
    virtual KVResultEnum Load(const tinyxml2::XMLElement& element) = 0;
    // The caller owns `out` (null on failure).
    virtual KVResultEnum CreateEffects(Dialog* dialog, DialogEffects*& out) = 0;
};

// Makes the data object of one effect type.
class DialogEffectsDataCreatorBase {
public:
    virtual ~DialogEffectsDataCreatorBase() = default;
    virtual DialogEffectsData* Create() const = 0;
};

template <class T>
class DialogEffectsDataCreator : public DialogEffectsDataCreatorBase {
public:
    DialogEffectsData* Create() const override { return new T(); }
};

} // namespace widget
