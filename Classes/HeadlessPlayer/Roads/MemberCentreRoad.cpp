#include "Classes/HeadlessPlayer/Roads/ChannelScreens.h"
#include "Classes/HeadlessPlayer/Roads/Road.h"
#include "Classes/HeadlessPlayer/Roads/RoadSteps.h"
#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "TarnwelSDK/Controller/MemberCenter/EmbeddedWebpageViewController.h"
#include "TarnwelSDK/Platform/ZQAssistiveTouch.h"
#include "TarnwelSDK/Platform/ZQAssistiveTouchMenuViewController.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"

namespace roads
{
namespace
{
// The member centre's road after the entry into the main city: the
// assistant is tapped, then its name item; the page the web container
// loads is finished as the web would, and its title printed.
enum class MemberCentreStep
{
    ASSISTANT,
    NAME,
    PAGE,
};

class MemberCentreRoad final : public Road
{
public:
    explicit MemberCentreRoad(RoadSteps& steps) : m_Steps(steps) {}
    RoadOutcome Walk(const RoadFrame& frame) override;

private:
    RoadSteps& m_Steps;
    MemberCentreStep m_Step = MemberCentreStep::ASSISTANT;
};

RoadOutcome MemberCentreRoad::Walk(const RoadFrame&)
{
    tarnwel::ZQPlatform& platform = tarnwel::ZQPlatform::shared();
    switch (m_Step)
    {
    case MemberCentreStep::ASSISTANT:
        // The assistant comes with the login; the menu opens on its tap.
        if (platform.zqAssistiveTouch() == nullptr || platform.messageMenu() != nullptr ||
            platform.rootViewController() == nullptr ||
            platform.rootViewController()->PresentedViewController() != nullptr)
            return RoadOutcome::WALKING;
        platform.onAssistiveTouch(&platform.zqAssistiveTouch()->assistiveButton());
        m_Steps.Writer().Say("Member centre: tapped the floating assistant");
        m_Step = MemberCentreStep::NAME;
        return RoadOutcome::WALKING;
    case MemberCentreStep::NAME:
        if (auto* menu = ShownSdkScreen<tarnwel::ZQAssistiveTouchMenuViewController>();
            menu != nullptr && !menu->isShowMsg)
        {
            menu->nameButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
            m_Steps.Writer().Say("Member centre: tapped the name item");
            m_Step = MemberCentreStep::PAGE;
        }
        return RoadOutcome::WALKING;
    case MemberCentreStep::PAGE:
        if (auto* page = ShownSdkScreen<tarnwel::EmbeddedWebpageViewController>())
        {
            page->webview()->SimulateStartLoad();
            page->webview()->SimulateFinishLoad();
            m_Steps.Writer().Say("Member centre: %s", page->titlelable()->text.c_str());
            return RoadOutcome::DONE;
        }
        return RoadOutcome::WALKING;
    }
    return RoadOutcome::WALKING;
}
}  // namespace

std::unique_ptr<Road> MakeMemberCentreRoad(RoadSteps& steps)
{
    return std::make_unique<MemberCentreRoad>(steps);
}
}  // namespace roads
