#include <cmath>
#include <memory>

#include "Classes/HeadlessPlayer/Roads/Road.h"
#include "Classes/HeadlessPlayer/Roads/RoadSteps.h"
#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "LudraEngine/GameObject.h"
#include "vask/zuv/guide/GuideManager.h"
#include "vask/zuv/guide/GuideModel.h"
#include "vask/zuv/guide/GuideScreens.h"

namespace roads
{
namespace
{
// The pointer the guide's screen shows, or null.
LudraEngine::GameObject* ShownGuidePointer()
{
    auto* screen = ShownOne<vask::zuv::basal::GuideUIController>();
    if (screen == nullptr)
        return nullptr;
    for (LudraEngine::GameObject* pointer :
         {screen->funOpenContainer.Get(), screen->identifyContainer.Get(), screen->emptyContainer.Get()})
        if (pointer != nullptr && pointer->get_activeInHierarchy())
            return pointer;
    return nullptr;
}

// A new player's road in the main city ("road=new-player"): the guide's
// first step points at the menu button; its pointer is tapped once it has
// shown over the button for a moment, then the menu opens (the step's
// operation) and the step is reported.
class GuideRoad final : public Road
{
public:
    explicit GuideRoad(RoadSteps& steps) : m_Steps(steps) {}
    RoadOutcome Walk(const RoadFrame& frame) override;

private:
    RoadSteps& m_Steps;
    bool m_Listening = false;
    // The guide's step finished last, shared with the guides' handler,
    // which outlives the road.
    std::shared_ptr<int32_t> m_Finished = std::make_shared<int32_t>(0);
    bool m_PointerTapped = false;
    bool m_MenuOpened = false;
    bool m_ReportWaits = false;  // the finished step waits for its report
};

RoadOutcome GuideRoad::Walk(const RoadFrame& frame)
{
    const double now = frame.now;
    try
    {
        if (!m_Listening)
        {
            m_Listening = true;
            using Guides = vask::zuv::basal::GuideEvents;
            Guides::get_INS()->onGuideDisappeared->Add(
                Guides::E::Handler::FromLambda([finished = m_Finished](Guides::E::Info* info) {
                    if (info->Args != nullptr)
                        *finished = info->Args->get_GuideStepID();
                }));
        }
        vask::zuv::basal::GuideManager* guides = vask::zuv::basal::GuideManager::get_Current();
        if (guides == nullptr)
            return RoadOutcome::WALKING;
        if (!m_PointerTapped)
        {
            LudraEngine::GameObject* pointer = ShownGuidePointer();
            LudraEngine::GameObject* target = LudraEngine::GameObject::Find(Kelto::Str(kMenuButtonName));
            if (target == nullptr || !m_Steps.SeenLongEnough(pointer, "the guide's pointer"))
                return RoadOutcome::WALKING;
            const CGPoint at = ScreenPointOf(pointer), over = ScreenPointOf(target);
            m_Steps.Writer().Say("Guide: the pointer shows at (%.0f, %.0f), %.0f points from the menu button's centre",
                                 at.x, at.y, std::hypot(at.x - over.x, at.y - over.y));
            m_PointerTapped = m_Steps.PressOn(pointer, "the guide's pointer", now);
            return RoadOutcome::WALKING;
        }
        if (!m_MenuOpened && guides->get_MenuOpend())
        {
            m_MenuOpened = true;
            m_Steps.Writer().Say("Guide: the menu opened");
        }
        // The report goes out within the interval and clears the waiting step.
        if (*m_Finished != 0 && guides->sendStepID == *m_Finished)
            m_ReportWaits = true;
        if (m_MenuOpened && m_ReportWaits && guides->sendStepID == 0)
        {
            m_Steps.Writer().Say("Guide: step %d done and reported", *m_Finished);
            return RoadOutcome::DONE;
        }
    }
    catch (const Kelto::ScriptThrow&)
    {
        m_Steps.Writer().Say("The guide's road could not be walked");
    }
    return RoadOutcome::WALKING;
}
}  // namespace

std::unique_ptr<Road> MakeGuideRoad(RoadSteps& steps)
{
    return std::make_unique<GuideRoad>(steps);
}
}  // namespace roads
