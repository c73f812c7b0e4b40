#pragma once
#include "Core/Gui/GameControlHelper.h"
#include "Core/Layer/RectHitLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Widget/Dialog.h"
#include "TD/Screens/HUDServices.h"

#include <memory>
#include <string>
#include <vector>

namespace widget {
class FrameManager;
}
class GalloxButton;

// Base of the game's modal widget dialogs (options, message box): a layout
// folder opened through its helper part, and the controls and texts built
// on it. From construction until its show effect has finished the dialog is
// disabled and ignores input; closing disables it again and lets the toolkit
// play the hide effect and delete it.
class GalloxDialog : public widget::Dialog, public gui::GameControlHelper {
public:
    GalloxDialog(std::u16string name, const HUDServices& services);
    ~GalloxDialog() override;

    // Loads the layout and creates the controls; a failure means the dialog
    // must not be shown.
    virtual KVResultEnum Build() = 0;

    // Builds the dialog and, when that works, hands it to `manager` as a
    // modal frame (joining at the manager's next update); the manager deletes
    // it once it has closed. False (and the dialog deleted) when the build failed.
    static bool Open(std::unique_ptr<GalloxDialog> dialog, widget::FrameManager* manager);

    void OnShown() override;
    // Disabled again, then the toolkit's close (hide effect, removal, deletion).
    void CloseDialog();

protected:
    const HUDServices& Services() const { return mServices; }
    KVResultEnum OpenLayout(const std::u16string& folder);
    // A button of three layout entries, owned by the dialog; null when it cannot be built.
    GalloxButton* AddButton(const std::u16string& normal, const std::u16string& highlighted,
                            const std::u16string& extra);
    // Takes a built control (owned from now on) into the dialog.
    template <class Control>
    Control* Adopt(std::unique_ptr<Control> control)
    {
        Control* raw = control.get();
        AddChild(raw, GetRootLayer());
        mControls.push_back(std::move(control));
        return raw;
    }
    // The text centred on the rectangle of the layout entry, wrapped and
    // shrunk to fit it; false when the layout has no such entry.
    bool AddText(const std::u16string& entry, const std::u16string& text, const char16_t* font);

private:
    HUDServices mServices;
    std::vector<std::unique_ptr<widget::Widget>> mControls;
    std::vector<std::unique_ptr<layer::TextLayer>> mTexts;
};
