#pragma once
#include "Core/Base/Result.h"

#include <vector>

namespace widget {

class Widget;

// An ordered list of child widgets; it does not own them unless asked to
// delete them when clearing.
class WidgetContainer {
public:
    WidgetContainer() = default;
    virtual ~WidgetContainer() = default;
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;

    virtual void AppendChild(Widget* child);
    // 0 when removed, 1 when the widget is not a child.
    virtual int DetachChild(Widget* child);
    // With `recursive` every child clears its own children first; with
    // `deleteChildren` every child is deleted. The list ends empty.
    virtual void ClearChildren(bool deleteChildren, bool recursive);

    const std::vector<Widget*>& GetChildren() const { return mChildren; }

protected:
    std::vector<Widget*> mChildren;
};

} // namespace widget
