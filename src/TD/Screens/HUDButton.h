#pragma once
#include "Core/Base/Result.h"

namespace render {
class Graphics;
}

// A button drawn and hit-tested by a screen itself (not a layout hot spot).
class HUDButton {
public:
    virtual ~HUDButton() = default;
    virtual KVResultEnum Draw(render::Graphics& graphics) = 0;
    virtual void Update(float dt) = 0;
    virtual bool HitTest(float x, float y) const = 0;
    virtual void OnMouseMove(float x, float y) = 0;
    virtual void OnMouseDown(float x, float y) = 0;
    virtual void OnMouseUp(float x, float y) = 0;
};
