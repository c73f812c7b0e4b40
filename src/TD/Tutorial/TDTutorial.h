#pragma once
#include "Core/Base/Result.h"
#include "Core/Base/Singletone.h"
#include "TD/Screens/HUDServices.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace render {
class Graphics;
}
struct TDTutorialHooks;
class TDMap;
class TDProfile;
class TDTutorialView;

// One command of a step: a name and its argument.
struct TDTutorialCommand {
    std::string param;
    int value = 0;
};

// One step of the script. It waits (state 0) for its `activate` event, is
// active (1) until its `complete` event and is then completed (2); the state
// is kept in the player's profile under the step's id.
struct TDTutorialStep {
    int id = 0;
    int state = 0;
    // -1 binds the step to one level of the battlefield; anything else lets
    // it react anywhere.
    int shop = 0;
    int episode = 0, level = 0;   // from 0
    std::string activate, complete;
    std::u16string folder;        // below the layout "td/data/tutorial"
    // Placeholder entry name (lower case) -> string key of its text.
    std::map<std::string, std::u16string> texts;
    std::vector<TDTutorialCommand> commands;     // run when the step starts
    std::vector<TDTutorialCommand> onComplete;   // run when it completes
};

// The scripted tutorial of "td/tutorial.xml": steps that wait for named game
// events, then show pictures and texts from the layout "td/data/tutorial"
// and adjust the battlefield (pause, block parts of the interface, grant
// gems or gold, pin a build spot) until a second event completes them.
// The player's profile keeps every step's state, so a step is shown once,
// and whether the tutorial is on at all.
class TDTutorial : public base::Singletone<TDTutorial> {
public:
    TDTutorial();
    ~TDTutorial() override;
    // Its pictures and fonts are resources: the resource manager outlives it.
    std::vector<std::type_index> GetDependencies() const override;

    // Binds the tutorial to the game's battlefield and profile, reads the
    // script and the layout, sets back the steps of every group whose final
    // step is not done, and clears what the tutorial sets on the
    // battlefield. A missing or broken script leaves the tutorial without
    // steps (logged).
    void Attach(TDMap& map, TDProfile& profile, const HUDServices& services);
    // Drops the battlefield, the profile and the pictures (before they go).
    void Detach();
    // What the battlefield calls (level starts, the pointer, the in-game menu).
    TDTutorialHooks MapHooks();
    // Opens the question whether to skip the tutorial (set by the game).
    std::function<void()> confirmSkip;

    // A game event by name; every step that waits for it reacts, in file order.
    void OnEvent(const std::string& name);
    // After a profile switch or reset: enabled and every step's state anew.
    void Reload();
    // A level starts or restarts: its active steps wait again, what the
    // tutorial set on the battlefield is cleared, and a step still active
    // elsewhere is shown again. The level's start event follows separately.
    void RestartLevel(int episode, int level);
    // The player skipped the tutorial: it is switched off for the profile
    // and everything it set on the battlefield is cleared.
    void Cancel();
    // The player declined to skip: the step shows again.
    void ResumeAfterSkipQuestion();

    // Removes the shown step; hides it for a while (remembering whether it
    // showed); shows it again after that.
    void HideVisuals();
    void SuspendVisuals();
    void ResumeVisuals();

    // The pointer reaches the skip button while a step shows; a release on
    // it asks the player whether to skip (true: the click is taken).
    void OnMouseMove(float x, float y);
    bool OnClick(float x, float y);

    void Update(float dt);
    KVResultEnum Draw(render::Graphics& graphics);

    bool Enabled() const { return mEnabled; }
    bool Showing() const { return mShowing; }
    bool SkipRequested() const { return mSkipRequested; }
    const std::vector<TDTutorialStep>& Steps() const { return mSteps; }
    // The step whose visuals are up (shown or suspended), -1 none.
    int ShownStep() const { return mShownStep; }
    TDTutorialView* View() const { return mView.get(); }

    // Reads a script; steps without `condition` or `show` are left out
    // (logged). False when the text is no script.
    static bool ParseScript(std::string_view text, std::vector<TDTutorialStep>& steps);

private:
    bool Holds(const TDTutorialStep& step) const;
    void SetState(TDTutorialStep& step, int state);
    void Run(const std::vector<TDTutorialCommand>& commands, bool completing);
    void Show(const TDTutorialStep& step);
    void ResetUnfinishedGroups();
    void ClearBattlefieldSettings();

    TDMap* mMap = nullptr;
    TDProfile* mProfile = nullptr;
    HUDServices mServices;
    std::vector<TDTutorialStep> mSteps;
    std::unique_ptr<TDTutorialView> mView;
    bool mEnabled = false;
    bool mShowing = false;
    bool mSuspended = false;
    bool mSavedShowing = false;
    bool mSkipRequested = false;
    int mShownStep = -1;
};
