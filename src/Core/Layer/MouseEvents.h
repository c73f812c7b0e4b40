#pragma once
#include "Core/Layer/Geometry.h"

namespace layer {

// The mouse events a layer tree is hit-tested with; points are in the space
// of the layer the traversal starts on. Buttons: 1 left, 3 right.
struct OnMouseDown {
    Point3 point;
    int button = 1;
};
struct OnMouseUp {
    Point3 point;
    int button = 1;
};
struct OnMouseDoubleClick {
    Point3 point;
    int button = 1;
};
struct OnMouseMove {
    Point3 point;
};
struct OnMouseDrag {
    Point3 point;
};
struct OnMouseWheel {
    Point3 point;
    int delta = 0;
};

} // namespace layer
