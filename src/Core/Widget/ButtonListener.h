#pragma once
#include "Core/Base/Result.h"

namespace widget {

class Button;

// Told when a button is clicked (released over it after a press on it).
class ButtonListener {
public:
    virtual ~ButtonListener() = default;
    virtual KVResultEnum OnClick(Button* button) = 0;
};

} // namespace widget
