#pragma once
#include "Core/Gui/GameControlHelper.h"
#include "Core/Layer/Layer.h"

namespace gui {

// A control built from a layout: a plain layer that holds the image layers
// its helper creates from the layout's entries.
class GameControl : public layer::Layer {
public:
    GameControlHelper& Helper() { return mHelper; }

private:
    GameControlHelper mHelper;
};

} // namespace gui
