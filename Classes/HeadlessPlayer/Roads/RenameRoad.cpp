#include <string>

#include "Classes/HeadlessPlayer/Roads/Road.h"
#include "Classes/HeadlessPlayer/Roads/RoadSteps.h"
#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "LudraEngine/GameObject.h"

namespace roads
{
namespace
{
// The player screen's name button, the change-name box's text and button.
constexpr const char* kChangeNameButtonName = "PlayerChangeNameBtn";
constexpr const char* kRenameInputName = "ChangeNameInput";
constexpr const char* kRenameSureButtonName = "ChangeNameSureBtn";

// A rename from the main city, as the login input's player does it
// ("rename=<name>"): the header's background opens the player screen, its
// name button the change-name box, whose text takes the name before its
// button is tapped; once the box has gone the player screen's close button
// shows the city again; each tapped once it has shown for a moment. Done
// when the header shows the new name.
class RenameRoad final : public Road
{
public:
    explicit RenameRoad(RoadSteps& steps) : m_Steps(steps), m_Name(steps.LoginInput("rename")) {}
    RoadOutcome Walk(const RoadFrame& frame) override;

private:
    RoadSteps& m_Steps;
    std::string m_Name;
    int m_Step = 0;  // the taps done: header, name button, box's button, close button
};

RoadOutcome RenameRoad::Walk(const RoadFrame& frame)
{
    const double now = frame.now;
    try
    {
        if (m_Step == 0)
        {
            LudraEngine::GameObject* header = LudraEngine::GameObject::Find(Kelto::Str(kHeaderButtonName));
            if (frame.number - frame.entered >= 10 && m_Steps.SeenLongEnough(header, kHeaderButtonName) &&
                m_Steps.PressOn(header, "the header", now))
                ++m_Step;
            return RoadOutcome::WALKING;
        }
        if (m_Step == 1)
        {
            LudraEngine::GameObject* button = LudraEngine::GameObject::Find(Kelto::Str(kChangeNameButtonName));
            if (m_Steps.SeenLongEnough(button, kChangeNameButtonName) &&
                m_Steps.PressOn(button, "the player screen's name button", now))
                ++m_Step;
            return RoadOutcome::WALKING;
        }
        if (m_Step == 2)
        {
            if (m_Steps.TypeAndPress(kRenameInputName, kRenameSureButtonName, m_Name, "the change-name box's button",
                                     now))
                ++m_Step;
            return RoadOutcome::WALKING;
        }
        if (m_Step == 3)
        {
            // The box closes itself once the server has taken the name.
            LudraEngine::GameObject* close = LudraEngine::GameObject::Find(Kelto::Str(kPlayerCloseButtonName));
            if (LudraEngine::GameObject::Find(Kelto::Str(kRenameSureButtonName)) == nullptr &&
                m_Steps.SeenLongEnough(close, kPlayerCloseButtonName) &&
                m_Steps.PressOn(close, "the player screen's close button", now))
                ++m_Step;
            return RoadOutcome::WALKING;
        }
        if (HeaderShows().rfind("name " + m_Name + ",", 0) == 0)
        {
            NoteTheHeader(m_Steps.Writer());
            return RoadOutcome::DONE;
        }
    }
    catch (const Kelto::ScriptThrow&)
    {
        m_Steps.Writer().Say("The rename road could not be tapped");
    }
    return RoadOutcome::WALKING;
}
}  // namespace

std::unique_ptr<Road> MakeRenameRoad(RoadSteps& steps)
{
    return std::make_unique<RenameRoad>(steps);
}
}  // namespace roads
