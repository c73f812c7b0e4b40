/*
 * Shows the profile list. Refresh writes up to five names into the text areas
 * "profile1".."profile5" and into the labels of buttons "p1".."p5". A press on a used row's text
 * area switches to that profile and refreshes. ButtonAt passes the menu command on and, for
 * "delete", opens the confirmation only while a named profile is selected.
 */
#include "TD/Screens/HUDProfiles.h"

#include "TD/Progress/TDProfile.h"
#include "TD/Screens/HUDMainMenu.h"

#include <algorithm>
#include <string>

namespace {

// Row k counts from 1: row 3 uses the text area "profile3".
std::string RowArea(int k)
{
    return "profile" + std::to_string(k);
}

} // namespace

HUDProfiles::HUDProfiles(const HUDServices& services, TDProfile* profile, std::function<void()> confirmDelete)
    : HUDMenuWindow(services), mProfile(profile), mConfirmDelete(std::move(confirmDelete))
{
    LoadMenuLayout(kLayout);
    SetFont(HUDFont(kHUDFontMain));
    SetText("caption", Services().Localize(u"profiles_caption"));
    SetText("select", Services().Localize(u"profiles_select"));
    Refresh();
}

int HUDProfiles::RowCount() const
{
    // A null profile gives 0 rows; with seven names only the first five get rows.
    return mProfile ? std::min<int>(kMaxProfiles, int(mProfile->GetProfileNames().size())) : 0;
}

void HUDProfiles::Refresh()
{
    const int rows = RowCount();
    const std::u16string selected = mProfile ? mProfile->GetSelectedProfileName() : std::u16string();
    for (int k = 1; k <= kMaxProfiles; ++k) {
        const std::u16string name =
            k <= rows ? mProfile->GetProfileNames()[k - 1] : Services().Localize(u"empty_profile");
        SetText(RowArea(k), name);
        if (HUDButtonOver* button = FindMenuButton("p" + std::to_string(k))) {
            button->SetLabel(name);
            button->SetFont(HUDFont(kHUDFontMain));
            // Only the row holding the selected name has its button enabled; empty rows never do.
            button->enabled = k <= rows && name == selected;
        }
    }
    // "confirm" follows the row count, not whether the selection is named.
    if (HUDButtonOver* confirm = FindMenuButton("confirm")) confirm->enabled = rows > 0;
}

void HUDProfiles::OnMouseDown(float x, float y)
{
    HUDMenuWindow::OnMouseDown(x, y);
    const int rows = RowCount();
    for (int k = 1; k <= rows; ++k) {
        const auto area = TextAreas().find(RowArea(k));
        if (area == TextAreas().end()) continue;
        const TDFrameEntry& r = area->second;
        // Strict bounds: a press exactly on the edge misses the row.
        if (x > r.x && x < r.x + r.width && y > r.y && y < r.y + r.height) {
            mProfile->SwitchProfile(mProfile->GetProfileNames()[k - 1]);
            // Returns after the first hit, so one press switches at most one profile.
            Refresh();
            return;
        }
    }
}

std::string HUDProfiles::ButtonAt(float x, float y)
{
    std::string command = HUDMenuWindow::ButtonAt(x, y);
    // "delete" is still returned when the question is not opened.
    if (command == "delete" && HUDMainMenu::HasNamedProfile(mProfile) && mConfirmDelete) mConfirmDelete();
    return command;
}
