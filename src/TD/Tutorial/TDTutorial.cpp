/*
 * Runs a scripted tutorial over the battlefield. Attach reads and parses the XML script into
 * steps, loads each step's state from the profile and sets back half-finished groups. Game events
 * then reach OnEvent, which moves steps from waiting (0) to active (1) to done (2), runs their
 * commands against the map and HUD, and shows their visuals through the view. The profile is the
 * record: states are read from it again on each event, reload and level restart. MapHooks gives
 * the map lambdas that capture this, and skip clicks go out through confirmSkip and are answered
 * by Cancel or ResumeAfterSkipQuestion.
 */
#include "TD/Tutorial/TDTutorial.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"
#include "Core/Resource/ResourceManager.h"
#include "TD/Battle/TDBattleData.h"
#include "TD/Battle/TDMap.h"
#include "TD/Progress/TDProfile.h"
#include "TD/Screens/HUD.h"
#include "TD/Tutorial/TDTutorialView.h"

#include <tinyxml2.h>

#include <algorithm>
#include <array>

namespace {

constexpr const char16_t* kScriptPath = u"td/tutorial.xml";

// Steps that belong together: when the final step of a group is not done at
// start-up, the player left in the middle of it and the whole group starts
// over. `firstIfOpen` is set back only while it is not done itself.
struct StepGroup {
    int final;
    int other;
    bool firstIfOpen;
};
// For example, {4, 3, false}: while step 4 is not done, step 4 and step 3 both go back to waiting,
// even when 3 is done. {51, 5, true}: step 5 is set back only while it is not done. An other of -1
// finds a step only if the script gives some step that id.
constexpr std::array<StepGroup, 7> kGroups = {{
    {1, 0, false}, {2, -1, false}, {4, 3, false}, {51, 5, true}, {6, -1, false}, {7, -1, false}, {8, -1, false}}};

std::vector<TDTutorialCommand> ReadCommands(const tinyxml2::XMLElement* list)
{
    std::vector<TDTutorialCommand> commands;
    // A missing cmds or onComplete element gives an empty command list.
    if (!list) return commands;
    for (const tinyxml2::XMLElement* cmd = list->FirstChildElement("cmd"); cmd; cmd = cmd->NextSiblingElement("cmd")) {
        const char* param = cmd->Attribute("param");
        // A missing param becomes an empty name that Run matches to nothing. A missing or
        // non-numeric value reads as 0.
        commands.push_back({param ? param : "", cmd->IntAttribute("value", 0)});
    }
    return commands;
}

std::string Text(const tinyxml2::XMLElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? value : "";
}

} // namespace

TDTutorial::TDTutorial() = default;

TDTutorial::~TDTutorial() = default;

std::vector<std::type_index> TDTutorial::GetDependencies() const
{
    return {std::type_index(typeid(resource::ResourceManager))};
}

bool TDTutorial::ParseScript(std::string_view text, std::vector<TDTutorialStep>& steps)
{
    tinyxml2::XMLDocument document;
    // The size is passed so the text does not need a terminating zero.
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = document.FirstChildElement("tutorial");
    if (!root) return false;
    for (const tinyxml2::XMLElement* element = root->FirstChildElement("step"); element;
         element = element->NextSiblingElement("step")) {
        TDTutorialStep step;
        // A step without an id gets 0.
        step.id = element->IntAttribute("id", 0);
        const tinyxml2::XMLElement* condition = element->FirstChildElement("condition");
        const tinyxml2::XMLElement* show = element->FirstChildElement("show");
        if (!condition || !show) {
            KV_LOG(u"Tutorial: step %d has no %s; it is left out\n")
                << step.id << std::u16string(condition ? u"show" : u"condition");
            continue;
        }
        step.activate = Text(element, "activate");
        step.complete = Text(element, "complete");
        step.shop = condition->IntAttribute("shop", 0);
        step.episode = condition->IntAttribute("episode", 0);
        step.level = condition->IntAttribute("level", 0);
        step.folder = base::ConvertToWide(Text(show, "folder"));
        for (const tinyxml2::XMLElement* entry = show->FirstChildElement("text"); entry;
             entry = entry->NextSiblingElement("text")) {
            std::string place = Text(entry, "place");
            // Only ASCII A–Z is lowered, which matches the lowering BaseName applies to layout
            // entry names in the view. A later entry with the same place replaces an earlier one.
            std::transform(place.begin(), place.end(), place.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
            step.texts[place] = base::ConvertToWide(Text(entry, "string"));
        }
        step.commands = ReadCommands(element->FirstChildElement("cmds"));
        step.onComplete = ReadCommands(element->FirstChildElement("onComplete"));
        steps.push_back(std::move(step));
    }
    return true;
}

void TDTutorial::Attach(TDMap& map, TDProfile& profile, const HUDServices& services)
{
    mMap = &map;
    mProfile = &profile;
    mServices = services;
    mSteps.clear();
    // Every view flag is reset, so attaching again starts with nothing shown or pending.
    mShowing = mSuspended = mSavedShowing = mSkipRequested = false;
    mShownStep = -1;
    mView = std::make_unique<TDTutorialView>(services);
    mEnabled = profile.IsTutorialEnabled();

    std::string text;
    // mSteps was cleared above, so on either failure it stays empty and the loops below do
    // nothing.
    if (!ReadDataFile(kScriptPath, text)) {
        KV_LOG(u"Tutorial: %s is missing; the tutorial has no steps\n") << std::u16string(kScriptPath);
    } else if (std::vector<TDTutorialStep> steps; !ParseScript(text, steps)) {
        KV_LOG(u"Tutorial: %s is no tutorial script; the tutorial has no steps\n") << std::u16string(kScriptPath);
    } else {
        mSteps = std::move(steps);
    }
    // Step states have to be loaded before ResetUnfinishedGroups, which decides from them.
    for (TDTutorialStep& step : mSteps) step.state = profile.GetTutorialStepState(step.id);
    ResetUnfinishedGroups();
    ClearBattlefieldSettings();
}

void TDTutorial::Detach()
{
    mView.reset();
    // OnClick needs confirmSkip, so clearing it makes the skip button take no further clicks.
    confirmSkip = nullptr;
    mMap = nullptr;
    mProfile = nullptr;
    mSteps.clear();
    mShowing = mSuspended = mSkipRequested = false;
    mShownStep = -1;
}

TDTutorialHooks TDTutorial::MapHooks()
{
    TDTutorialHooks hooks;
    // Each hook captures this, so the map must not call them after the tutorial is destroyed.
    hooks.levelStart = [this](int episode, int level) { RestartLevel(episode, level); };
    hooks.pointerMove = [this](float x, float y) { OnMouseMove(x, y); };
    hooks.pointerUp = [this](float x, float y) { return OnClick(x, y); };
    hooks.suspendVisuals = [this] { SuspendVisuals(); };
    hooks.resumeVisuals = [this] { ResumeVisuals(); };
    hooks.hideVisuals = [this] { HideVisuals(); };
    return hooks;
}

void TDTutorial::ResetUnfinishedGroups()
{
    auto find = [this](int id) {
        const auto step = std::find_if(mSteps.begin(), mSteps.end(), [id](const TDTutorialStep& s) { return s.id == id; });
        return step == mSteps.end() ? nullptr : &*step;
    };
    for (const StepGroup& group : kGroups) {
        TDTutorialStep* final = find(group.final);
        // A group whose final step is missing or already done is left alone.
        if (!final || final->state == 2) continue;
        if (final->state != 0) SetState(*final, 0);
        TDTutorialStep* other = find(group.other);
        // For example, group {51, 5, true} with 51 active and 5 done: 51 returns to 0 and 5 stays
        // 2. If 5 were active instead, it would return to 0 too.
        if (other && other->state != 0 && !(group.firstIfOpen && other->state == 2)) SetState(*other, 0);
    }
}

void TDTutorial::ClearBattlefieldSettings()
{
    if (!mMap) return;
    mMap->dropChanceOverride = 0.0f;
    mMap->pinnedSpot = -1;
    if (HUD* hud = mMap->GetHUD()) {
        hud->shopBlock = 0;
        hud->uiBlock = 0;
    }
}

void TDTutorial::SetState(TDTutorialStep& step, int state)
{
    step.state = state;
    if (mProfile) mProfile->SetTutorialStepState(step.id, state);
}

bool TDTutorial::Holds(const TDTutorialStep& step) const
{
    // A step whose shop is not -1 holds anywhere. With -1 it holds only on the matching map, e.g.
    // episode 0 and level 2 hold only when the map's episode is 0 and its levelIndex is 2. With no
    // map, only such steps fail.
    return step.shop != -1 || (mMap && mMap->episode == step.episode && mMap->levelIndex == step.level);
}

void TDTutorial::OnEvent(const std::string& name)
{
    if (!mEnabled || !mProfile) return;
    for (TDTutorialStep& step : mSteps) {
        // The profile is the record: another step's "completeStep" may have changed it.
        step.state = mProfile->GetTutorialStepState(step.id);
        // Because of the else-if, a step that just went from 0 to 1 is not tested for completion
        // in the same call. A step whose activate and complete names are equal needs the event
        // twice.
        if (step.state == 0 && name == step.activate && Holds(step)) {
            // Logged, so that a session can be followed through the tutorial.
            KV_LOG(u"Tutorial: step %d starts on \"%s\"\n") << step.id << base::ConvertToWide(name);
            SetState(step, 1);
            Run(step.commands, false);
            // Show hides whatever was up first, so when one event starts several steps, the last
            // in file order keeps its visuals.
            Show(step);
        } else if (step.state == 1 && name == step.complete && Holds(step)) {
            KV_LOG(u"Tutorial: step %d completes on \"%s\"\n") << step.id << base::ConvertToWide(name);
            SetState(step, 2);
            // completeStep runs only here. It can mark later steps done before the loop reaches
            // them; their state is read back from the profile, so they no longer react.
            Run(step.onComplete, true);
            // This clears the view even if the shown visuals belong to another step.
            HideVisuals();
        }
    }
}

void TDTutorial::Run(const std::vector<TDTutorialCommand>& commands, bool completing)
{
    if (!mMap) return;
    HUD* hud = mMap->GetHUD();
    for (const TDTutorialCommand& command : commands) {
        const int value = command.value;
        if (command.param == "pause") {
            // A pause value of 1 stops the game and 0 restores speed 1.0. Any other value changes
            // no speed and only refreshes the battle buttons.
            if (value == 0) mMap->SetGameSpeed(1.0f);
            else if (value == 1) mMap->SetGameSpeed(0.0f);
            if (hud) hud->RefreshBattleButtons();
        } else if (command.param == "dropChanceOverride") {
            // Stored in the profile so RestartLevel can restore the override after clearing the
            // battlefield.
            if (mProfile) mProfile->SetTutorialParam("dropChanceOverride", value);
            mMap->dropChanceOverride = static_cast<float>(value);
        } else if (command.param == "blockShop") {
            if (hud) hud->shopBlock = value;
        } else if (command.param == "blockUI") {
            if (hud) hud->uiBlock = value;
        } else if (command.param == "addGems") {
            mMap->economy.AddGems(value);
        } else if (command.param == "addMoney") {
            mMap->AddGold(value, "award");
        } else if (!completing) {
            // The others only finish a step.
            continue;
        } else if (command.param == "spot") {
            mMap->pinnedSpot = value;
        } else if (command.param == "resetSpell") {
            if (hud) hud->ResetSpellButtons();
        } else if (command.param == "completeStep") {
            // Every step with that id is marked done. The profile is written directly rather than
            // per step, so an id missing from the script is still recorded.
            for (TDTutorialStep& step : mSteps)
                if (step.id == value) step.state = 2;
            if (mProfile) mProfile->SetTutorialStepState(value, 2);
        }
    }
}

void TDTutorial::Show(const TDTutorialStep& step)
{
    HideVisuals();
    if (!mView) return;
    std::map<std::string, std::u16string> texts;
    // The step holds string keys; they are localized here so the view receives finished texts.
    for (const auto& [place, key] : step.texts) texts[place] = mServices.Localize(key);
    mView->Show(step.folder, texts);
    mShowing = true;
    mShownStep = step.id;
}

void TDTutorial::HideVisuals()
{
    if (mView) mView->Clear();
    // The suspended state is dropped too, so a ResumeVisuals after a hide brings nothing back.
    mShowing = mSuspended = mSavedShowing = false;
    mShownStep = -1;
}

void TDTutorial::SuspendVisuals()
{
    if (mSuspended) return;
    // A repeated suspend keeps the first saved value. mShownStep is kept, so ShownStep still names
    // the hidden step.
    mSavedShowing = mShowing;
    mShowing = false;
    mSuspended = true;
}

void TDTutorial::ResumeVisuals()
{
    if (!mSuspended) return;
    mShowing = mSavedShowing;
    mSuspended = false;
}

void TDTutorial::Reload()
{
    HideVisuals();
    mSkipRequested = false;
    if (!mProfile) return;
    mEnabled = mProfile->IsTutorialEnabled();
    for (TDTutorialStep& step : mSteps) step.state = mProfile->GetTutorialStepState(step.id);
}

void TDTutorial::RestartLevel(int episode, int level)
{
    HideVisuals();
    mSkipRequested = false;
    if (!mProfile || !mEnabled) return;
    ClearBattlefieldSettings();
    // ClearBattlefieldSettings set the override to 0; the value stored by a dropChanceOverride
    // command is restored here, so it lasts across restarts.
    mMap->dropChanceOverride = static_cast<float>(mProfile->GetTutorialParam("dropChanceOverride"));
    const TDTutorialStep* stillActive = nullptr;
    for (TDTutorialStep& step : mSteps) {
        step.state = mProfile->GetTutorialStepState(step.id);
        if (step.state != 1) continue;
        // Active steps bound to the restarted level go back to waiting, for its start event to
        // activate again. Of the other active steps that still hold, the last in file order is
        // shown.
        if (step.shop == -1 && step.episode == episode && step.level == level) SetState(step, 0);
        else if (Holds(step)) stillActive = &step;
    }
    if (stillActive) Show(*stillActive);
}

void TDTutorial::Cancel()
{
    KV_LOG(u"Tutorial: skipped; off for this profile\n");
    mSkipRequested = false;
    mEnabled = false;
    HideVisuals();
    ClearBattlefieldSettings();
    if (!mProfile) return;
    // Storing 0 keeps a later RestartLevel from restoring an override.
    mProfile->SetTutorialParam("dropChanceOverride", 0);
    mProfile->SetTutorialEnabled(false);
}

void TDTutorial::ResumeAfterSkipQuestion()
{
    if (!mSkipRequested) return;
    mSkipRequested = false;
    // OnClick set a request only while a step was showing, so showing is switched back on.
    mShowing = true;
}

void TDTutorial::OnMouseMove(float x, float y)
{
    if (mView) mView->Skip().OnMouseMove(x, y);
}

bool TDTutorial::OnClick(float x, float y)
{
    // Without anyone to ask, the button takes no click.
    if (!mShowing || !mEnabled || !mView || !confirmSkip || !mView->Skip().Hit(x, y)) return false;
    // The step hides while the question is open, and mSkipRequested marks the answer as pending.
    mShowing = false;
    mSkipRequested = true;
    if (confirmSkip) confirmSkip();
    return true;
}

void TDTutorial::Update(float dt)
{
    if (mView) mView->Update(dt);
}

KVResultEnum TDTutorial::Draw(render::Graphics& graphics)
{
    // Drawing depends only on mShowing, so suspended or skip-pending visuals stay in the view
    // without being drawn.
    return mShowing && mView ? mView->Draw(graphics) : KV_OK;
}
