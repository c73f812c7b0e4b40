#pragma once
#include "TD/Screens/HUDMenuWindow.h"

#include <functional>

class TDProfile;

// The profile list: up to five rows of names, the selected one lit. A press
// on a row's name selects that profile; "create", "rename", "delete", "back"
// and "confirm" act on the list ("delete" asks first).
class HUDProfiles : public HUDMenuWindow {
public:
    static constexpr const char16_t* kLayout = u"td/data/profiles";
    static constexpr int kMaxProfiles = 5;

    // `confirmDelete` opens the delete question.
    HUDProfiles(const HUDServices& services, TDProfile* profile, std::function<void()> confirmDelete);

    // Names into the rows; "empty slot" in the others; only the selected row's
    // button shows; "confirm" only with a named profile.
    void Refresh() override;
    void OnMouseDown(float x, float y) override;
    std::string ButtonAt(float x, float y) override;

    // The rows in use: the named profiles, at most five.
    int RowCount() const;

private:
    TDProfile* mProfile;
    std::function<void()> mConfirmDelete;
};
