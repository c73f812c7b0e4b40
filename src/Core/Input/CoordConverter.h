#pragma once
#include "Core/Input/InputListener.h"

namespace input {

// Turns a client-area position in pixels into logical units.
class CoordConverter {
public:
    virtual ~CoordConverter() = default;
    virtual Point Convert(const Point& screen) const = 0;
};

} // namespace input
