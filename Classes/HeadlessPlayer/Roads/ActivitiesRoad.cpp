/*
 * Plays a fixed tour of the activity hub and the hunting trials by pressing what the screens show,
 * and logs what it reads there. Walk is called once a frame and looks only at the current step: it
 * returns WALKING until the awaited screen is up and drawn, then presses and moves on to the next
 * step. ShownCharge and ShownTrials turn a screen into text, and their empty result also serves as
 * the sign to keep waiting. A script exception on the way ends the road as FAILED.
 */
#include <string>

#include "Classes/HeadlessPlayer/Roads/Road.h"
#include "Classes/HeadlessPlayer/Roads/RoadSteps.h"
#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "LudraEngine/GameObject.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/activity/ui/ActivitySceneClasses.h"
#include "vask/zuv/activity/ui/ActivityScreens.h"
#include "vask/zuv/main/commonicon/AwardItemList.h"
#include "vask/zuv/main/commonicon/CommonIconController.h"
#include "vask/zuv/manor/ui/ManorUI.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/trial/ui/TrialSceneClasses.h"
#include "vask/zuv/trial/ui/TrialScreens.h"

namespace roads
{
namespace
{
// The activity road from the main city: the city's activity icon opens the
// hub, whose first-charge button opens the first-charge screen over it; its
// rewards and the button its mission's state shows, its close button back
// to the hub and the hub's close button. Then the hunting building, dragged
// on the screen and tapped: the trial screen's family as its reply draws
// it, the first trial's award preview and its close button, the screen's
// back button.
enum class ActivitiesStep
{
    // A step names what the road is waiting for, not what it has done: CHARGE_CLOSED is entered
    // once the close button has been pressed, and it lasts until the screen is really gone. The
    // steps are walked in this order, with none skipped or gone back to.
    ICON,
    HUB,
    CHARGE,
    CHARGE_CLOSED,
    HUB_CLOSED,
    TRIAL_CITY,
    TRIALS,
    PREVIEW,
    PREVIEW_CLOSED,
    TRIALS_CLOSED,
};
// Serves both as the object name to search the scene for and as the label under which its time on
// screen is counted.
constexpr const char* kHuntingBuildingName = "DailyHunting";

// The first-charge screen's rewards, "name xcount" each; empty while it has
// still to draw them.
std::string ShownCharge(vask::zuv::activity::FirstChargePanelController* screen)
{
    std::string listed;
    // The null check sits in the loop's condition, so a screen without its list yet gives an empty
    // text, the same as one with no item showing.
    for (int32_t i = 0; screen->itemList != nullptr && i < screen->itemList->get_Count(); ++i)
    {
        LudraEngine::GameObject* item = screen->itemList->get_Item(i);
        auto* icon = item->GetComponent<vask::zuv::package::PackageIconController>();
        // Items that are switched off or have no icon are passed over. Two showing items could
        // read "Sword x1, Potion x5"; the separator goes in only once something is listed.
        if (icon != nullptr && item->get_activeSelf())
            listed += (listed.empty() ? "" : ", ") + LabelText(icon->nameLabel) + " x" + LabelText(icon->numLabel);
    }
    return listed;
}

// The shown family's trials: each one's name, open with its challenges
// left or closed with its opening note; empty while one has still to draw.
std::string ShownTrials(vask::zuv::trial::DailyContainerPanelController* family)
{
    std::string listed;
    for (int32_t i = 0; family->itemList != nullptr && i < family->itemList->get_Count(); ++i)
    {
        LudraEngine::GameObject* item = family->itemList->get_Item(i);
        auto* trial = item->GetComponent<vask::zuv::trial::DailyItemController>();
        // A switched-off item or one without its trial data is skipped and does not hold up the
        // rest.
        if (trial == nullptr || !item->get_activeSelf() || trial->get_TrialInfo() == nullptr)
            continue;
        // A single trial still to be redrawn empties the whole list, so the caller waits and does
        // not log a mix of old and new texts.
        if (trial->isChanged)
            return std::string();
        vask::zuv::trial::TrialInfo* info = trial->get_TrialInfo();
        // An open and a closed trial could give "First open, 3 left; Second closed, from level
        // 30", with the wording taken from the labels themselves.
        listed += (listed.empty() ? "" : "; ") + info->GetTrialModel()->get_Name()->ToUTF8() +
                  (info->Open ? " open, " + WithoutMarkup(LabelText(trial->challengeCountLabel))
                              : " closed, " + LabelText(trial->openDescLabel));
    }
    return listed;
}

// Holds a reference to the steps, which must outlive the road. m_Step is all it remembers between
// frames, so everything on screen is looked up afresh in each call.
class ActivitiesRoad final : public Road
{
public:
    explicit ActivitiesRoad(RoadSteps& steps) : m_Steps(steps) {}
    RoadOutcome Walk(const RoadFrame& frame) override;

private:
    void Step(const std::string& milestone) { m_Steps.Writer().Step("Activities", milestone); }

    RoadSteps& m_Steps;
    ActivitiesStep m_Step = ActivitiesStep::ICON;
};

// Handles at most one step per call. Pointers to screens and buttons are not carried over to the
// next frame, since a screen may have closed or been rebuilt by then.
RoadOutcome ActivitiesRoad::Walk(const RoadFrame& frame)
{
    const double now = frame.now;
    using namespace vask::zuv;
    try
    {
        switch (m_Step)
        {
        case ActivitiesStep::ICON:
        {
            auto* icons = ShownOne<manor::ActivityUIController>();
            LudraEngine::GameObject* entry = nullptr;
            // The order of the tests matters: `entry` is filled in by TryGetValue, so it may be
            // looked at only after that has succeeded. The icon must then have been showing for
            // long enough before it is pressed.
            if (icons == nullptr || !icons->btnMap->TryGetValue(manor::ManorMenuType::ACTIVITY, entry) ||
                Showing(entry) == nullptr || !m_Steps.SeenLongEnough(entry, "the activity icon"))
                return RoadOutcome::WALKING;
            // The step changes only when PressOn reports a press; otherwise the same step runs
            // again next frame.
            if (m_Steps.PressOn(entry, "the city's activity icon", now))
                m_Step = ActivitiesStep::HUB;
            return RoadOutcome::WALKING;
        }
        case ActivitiesStep::HUB:
        {
            if (ShownOne<activity::ActivityController>() == nullptr)
                return RoadOutcome::WALKING;
            LudraEngine::GameObject* button = LudraEngine::GameObject::Find(Kelto::Str("ActivityFirstChargeBtn"));
            // Find may come back with nothing, and the object it finds may not be showing. Both
            // cases mean waiting another frame.
            if (!m_Steps.SeenLongEnough(Showing(button), "ActivityFirstChargeBtn"))
                return RoadOutcome::WALKING;
            Step("the activity hub with its first-charge button");
            if (m_Steps.PressOn(button, "the hub's first-charge button", now))
                m_Step = ActivitiesStep::CHARGE;
            return RoadOutcome::WALKING;
        }
        case ActivitiesStep::CHARGE:
        {
            auto* screen = ShownOne<activity::FirstChargePanelController>();
            // Waits for the drawn rewards as well as for the screen, since the log line below
            // would otherwise have nothing to list.
            if (screen == nullptr || screen->isChanged || ShownCharge(screen).empty())
                return RoadOutcome::WALKING;
            LudraEngine::GameObject* close = Showing(screen->closeBtn);
            if (!m_Steps.SeenLongEnough(close, "the first charge's close button"))
                return RoadOutcome::WALKING;
            // The first of the three that is showing decides, so with both the charge button and
            // the claim button up the text says "the charge button".
            const std::string button = Showing(screen->chargeBtn) != nullptr ? "the charge button"
                                       : Showing(screen->gainBtn) != nullptr ? "the claim button"
                                       : Showing(screen->gainImg) != nullptr ? "claimed"
                                                                             : "no button";
            Step("the first charge: " + ShownCharge(screen) + "; " + button);
            if (m_Steps.PressOn(close, "the first charge's close button", now))
                m_Step = ActivitiesStep::CHARGE_CLOSED;
            return RoadOutcome::WALKING;
        }
        case ActivitiesStep::CHARGE_CLOSED:
            // Both conditions are needed: the first-charge screen must be gone and the hub back in
            // view, or the press meant for the hub's close button could come too early.
            if (ShownOne<activity::FirstChargePanelController>() != nullptr ||
                ShownOne<activity::ActivityController>() == nullptr)
                return RoadOutcome::WALKING;
            if (m_Steps.PressNamed("ActivityCloseBtn", "the hub's close button", now))
                m_Step = ActivitiesStep::HUB_CLOSED;
            return RoadOutcome::WALKING;
        case ActivitiesStep::HUB_CLOSED:
            if (ShownOne<activity::ActivityController>() != nullptr)
                return RoadOutcome::WALKING;
            Step("back on the hub, then its close button: the city");
            // Nothing is pressed in this step; the search for the building starts with the next
            // frame.
            m_Step = ActivitiesStep::TRIAL_CITY;
            return RoadOutcome::WALKING;
        case ActivitiesStep::TRIAL_CITY:
        {
            LudraEngine::GameObject* building = LudraEngine::GameObject::Find(Kelto::Str(kHuntingBuildingName));
            // The drag is tried only once the building has been seen for long enough. While
            // DragTheCityTowards returns true the finger is busy moving the city, and the press
            // has to wait until it returns false.
            if (!m_Steps.SeenLongEnough(building, kHuntingBuildingName) || m_Steps.DragTheCityTowards(building, now))
                return RoadOutcome::WALKING;
            if (m_Steps.PressOn(building, "the hunting building", now))
                m_Step = ActivitiesStep::TRIALS;
            return RoadOutcome::WALKING;
        }
        case ActivitiesStep::TRIALS:
        {
            auto* screen = ShownOne<trial::TrialPanelController>();
            // `family` stays null while there is no screen, which lets the test below cover both
            // in one place. The screen and the family carry separate changed flags, and both must
            // have cleared.
            trial::DailyContainerPanelController* family =
                screen != nullptr ? screen->huntingController.Get() : nullptr;
            if (screen == nullptr || screen->IsChanged || family == nullptr ||
                Showing(screen->huntingPanel) == nullptr || family->isChanged)
                return RoadOutcome::WALKING;
            const std::string shown = ShownTrials(family);
            LudraEngine::GameObject* first = family->itemList != nullptr && family->itemList->get_Count() > 0
                                                 ? family->itemList->get_Item(0)
                                                 : nullptr;
            // A null anywhere along the way (no list, no first item, no controller, button not
            // showing) ends up as a null `preview`, for which the road keeps waiting.
            auto* trial = first != nullptr ? first->GetComponent<trial::DailyItemController>() : nullptr;
            LudraEngine::GameObject* preview = trial != nullptr ? Showing(trial->checkBtn) : nullptr;
            if (shown.empty() || !m_Steps.SeenLongEnough(preview, "the trial's award preview button"))
                return RoadOutcome::WALKING;
            Step("the hunting trials: " + shown);
            if (m_Steps.PressOn(preview, "the trial's award preview button", now))
                m_Step = ActivitiesStep::PREVIEW;
            return RoadOutcome::WALKING;
        }
        case ActivitiesStep::PREVIEW:
        {
            auto* preview = ShownOne<trial::TrialAwardPanelController>();
            if (preview == nullptr || preview->isChanged || preview->itemList == nullptr ||
                preview->trialInfo == nullptr)
                return RoadOutcome::WALKING;
            trial::TrialInfo::Awards* awards = preview->trialInfo->GetPreviewAwardList();
            std::string shown;
            // Names come from the award data and level limits from the icons, matched by position.
            // The loop stops at the shorter of the two: with three icons and two awards, only
            // positions 0 and 1 are read.
            for (int32_t i = 0; i < preview->itemList->get_Count() && i < awards->get_Count(); ++i)
            {
                LudraEngine::GameObject* item = preview->itemList->get_Item(i);
                auto* icon = item->GetComponent<package::PackageIconController>();
                if (icon == nullptr || !item->get_activeSelf())
                    continue;
                // The limit's text is added only while its mark is showing, as in "Sword (Lv 20),
                // Potion".
                shown += (shown.empty() ? "" : ", ") + awards->get_Item(i)->get_Name()->ToUTF8() +
                         (Showing(icon->limit) != nullptr ? " (" + LabelText(icon->limitLevel) + ")" : std::string());
            }
            if (shown.empty() || !m_Steps.SeenLongEnough(Showing(preview->closeBtn), "TrialAwardCloseBtn"))
                return RoadOutcome::WALKING;
            Step("the award preview: " + shown);
            if (m_Steps.PressOn(preview->closeBtn, "the award preview's close button", now))
                m_Step = ActivitiesStep::PREVIEW_CLOSED;
            return RoadOutcome::WALKING;
        }
        case ActivitiesStep::PREVIEW_CLOSED:
            // The preview has to disappear first, so that the back button is pressed on the trial
            // screen itself.
            if (ShownOne<trial::TrialAwardPanelController>() != nullptr)
                return RoadOutcome::WALKING;
            if (m_Steps.PressNamed("TrialBackBtn", "the trial screen's back button", now))
                m_Step = ActivitiesStep::TRIALS_CLOSED;
            return RoadOutcome::WALKING;
        case ActivitiesStep::TRIALS_CLOSED:
            if (ShownOne<trial::TrialPanelController>() != nullptr)
                return RoadOutcome::WALKING;
            Step("back in the city");
            // Reported only once the trial screen has gone, so the next user of the finger finds
            // the city in front.
            return RoadOutcome::DONE;
        }
    }
    catch (const Kelto::ScriptThrow&)
    {
        // Only script exceptions are turned into a failed road; any other C++ exception passes
        // through to the caller. LoginRun ends the run for a failed tabled road and merely drops
        // one walked beside it.
        m_Steps.Writer().Say("The activity road could not be walked");
        return RoadOutcome::FAILED;
    }
    // Each case returns by itself, so this is reached only if m_Step held none of the listed
    // values.
    return RoadOutcome::WALKING;
}
}  // namespace

// The class is in the unnamed namespace, so other sources can get this road only through this
// function and see it only as a Road. The caller owns the result, which starts at the activity
// icon.
std::unique_ptr<Road> MakeActivitiesRoad(RoadSteps& steps)
{
    return std::make_unique<ActivitiesRoad>(steps);
}
}  // namespace roads
