/*
 * A plain list of child pointers with no ownership. Duplicates and null are refused, and clearing
 * deletes only on request.
 */
#include "Core/Widget/WidgetContainer.h"

#include "Core/Widget/Widget.h"

#include <algorithm>

namespace widget {

void WidgetContainer::AppendChild(Widget* child)
{
    if (child && std::find(mChildren.begin(), mChildren.end(), child) == mChildren.end()) mChildren.push_back(child);
}

int WidgetContainer::DetachChild(Widget* child)
{
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    // Not a child: the list is unchanged and 1 is returned.
    if (it == mChildren.end()) return 1;
    mChildren.erase(it);
    return 0;
}

void WidgetContainer::ClearChildren(bool deleteChildren, bool recursive)
{
    std::vector<Widget*> children;
    // The list is swapped out first, so it is already empty while children are cleared or deleted.
    children.swap(mChildren);
    for (Widget* child : children) {
        if (recursive) child->ClearChildren(deleteChildren, true);
        if (deleteChildren) delete child;
    }
}

} // namespace widget
