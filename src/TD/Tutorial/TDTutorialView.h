#pragma once
#include "TD/Screens/HUDWindow.h"
#include "TD/Tutorial/TutorialButton.h"

#include <map>
#include <string>
#include <vector>

// What the tutorial shows of its active step, from the layout folder
// "td/data/tutorial": the step's pictures, its texts and the skip button
// (the entries "skip/button/b4_normal" and "skip/button/b4_over").
//
// A step's folder holds pictures and text placeholders alike, and every
// layout entry carries a picture. An entry is a text placeholder when the
// step maps a text to its name; its picture is never drawn, its rectangle
// takes the text (wrapped to its width, centred). Every other entry is a
// picture, drawn where the layout puts it.
class TDTutorialView : public HUDWindow {
public:
    // One text placeholder of the shown step.
    struct Placeholder {
        TDFrameEntry area;
        std::u16string text;
    };

    explicit TDTutorialView(const HUDServices& services);

    // Replaces what is shown by the entries under `folder` (all depths, in
    // the layout's order); `texts` maps placeholder names (lower case) to
    // their shown texts.
    void Show(const std::u16string& folder, const std::map<std::string, std::u16string>& texts);
    // Nothing shown; the skip button hides.
    void Clear();

    const std::vector<TDFrameEntry>& Pictures() const { return mPictures; }
    const std::vector<Placeholder>& Placeholders() const { return mPlaceholders; }
    TutorialButton& Skip() { return mSkip; }

    void Update(float dt) override;
    KVResultEnum Draw(render::Graphics& graphics) override;

private:
    std::vector<TDFrameEntry> mPictures;
    std::vector<Placeholder> mPlaceholders;
    TutorialButton mSkip;
};
