#ifdef LUDRA_DEVELOPER_BUILD
#include <string>

#include "Classes/HeadlessPlayer/Roads/Road.h"
#include "Classes/HeadlessPlayer/Roads/RoadSteps.h"
#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "Classes/UI/Keyboard.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "vask/zuv/login/dev/DevLoginController.h"

namespace roads
{
namespace
{
// The developer level's road ("dev-login=<open id>", "dev-port=<port>"):
// the form's switch tapped, the open id and the game server's port typed
// into the form's fields, and the enter button without the story, which
// creates a missing role. The form is drawn by the layout GUI, so its
// controls have no objects: the finger goes to where the form's layout
// puts them on the 1024 x 768 screen (fractions of it, as the form sizes
// its rows).
enum class DevLoginStep
{
    FORM_SHOWN,
    SWITCH,
    OPEN_ID_FIELD,
    OPEN_ID,
    PORT_FIELD,
    PORT,
    ENTER,
};

// Where the form's controls lie, as fractions of the screen from its top left.
constexpr float kDevSwitchX = 0.125f, kDevSwitchY = 0.9f;
constexpr float kDevOpenIdX = 0.45f, kDevOpenIdY = 0.1f;
constexpr float kDevPortX = 0.89f, kDevPortY = 0.3f;
constexpr float kDevEnterX = 0.58f, kDevEnterY = 0.5f;
// Frames between two steps: the form draws the last one's outcome first.
constexpr long kDevStepFrames = 10;

class DevLoginRoad final : public Road
{
public:
    explicit DevLoginRoad(RoadSteps& steps)
        : m_Steps(steps), m_OpenId(steps.LoginInput("dev-login")), m_Port(steps.LoginInput("dev-port"))
    {
    }
    RoadOutcome Walk(const RoadFrame& frame) override;

private:
    void TapTheForm(float x, float y, const char* what, double now);
    bool TypeIntoTheForm(const std::string& text, const char* what);

    RoadSteps& m_Steps;
    DevLoginStep m_Step = DevLoginStep::FORM_SHOWN;
    std::string m_OpenId;
    std::string m_Port;
    long m_Since = 0;  // the frame the last step was taken in
};

void DevLoginRoad::TapTheForm(float x, float y, const char* what, double now)
{
    UIScreen* screen = UIScreen::MainScreen();
    const float scale = screen->scale > 0 ? screen->scale : 1.0f;
    m_Steps.PutFingerDown({x * screen->bounds.width, y * screen->bounds.height}, what, now, scale);
    m_Steps.Writer().Say("Login: tapped %s", what);
}

// Types into the keyboard the tapped field opened, over its text, and closes it.
bool DevLoginRoad::TypeIntoTheForm(const std::string& text, const char* what)
{
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    if (keyboard == nullptr || !keyboard->isInputViewStillEditing())
        return false;
    keyboard->setText("");
    keyboard->TypeText(text.c_str());
    keyboard->textInputDone();
    m_Steps.Writer().Say("Login: typed %s", what);
    return true;
}

RoadOutcome DevLoginRoad::Walk(const RoadFrame& frame)
{
    const double now = frame.now;
    if (frame.number - m_Since < kDevStepFrames)
        return RoadOutcome::WALKING;
    auto* form = ShownOne<vask::zuv::login::DevLoginController>();
    if (form == nullptr)
        return RoadOutcome::WALKING;
    RoadOutcome outcome = RoadOutcome::WALKING;
    switch (m_Step)
    {
    case DevLoginStep::FORM_SHOWN:
        if (!form->gameInitiatorOK)
            return RoadOutcome::WALKING;
        m_Steps.Writer().Say("Login: the developer form's switch shows");
        m_Step = DevLoginStep::SWITCH;
        break;
    case DevLoginStep::SWITCH:
        TapTheForm(kDevSwitchX, kDevSwitchY, "the developer form's switch", now);
        m_Step = DevLoginStep::OPEN_ID_FIELD;
        break;
    case DevLoginStep::OPEN_ID_FIELD:
        if (!form->devLogin)
            return RoadOutcome::WALKING;
        TapTheForm(kDevOpenIdX, kDevOpenIdY, "the open id's field", now);
        m_Step = DevLoginStep::OPEN_ID;
        break;
    case DevLoginStep::OPEN_ID:
        if (!TypeIntoTheForm(m_OpenId, "the open id"))
            return RoadOutcome::WALKING;
        m_Step = DevLoginStep::PORT_FIELD;
        break;
    case DevLoginStep::PORT_FIELD:
        TapTheForm(kDevPortX, kDevPortY, "the port's field", now);
        m_Step = DevLoginStep::PORT;
        break;
    case DevLoginStep::PORT:
        if (!TypeIntoTheForm(m_Port, "the port"))
            return RoadOutcome::WALKING;
        m_Step = DevLoginStep::ENTER;
        break;
    case DevLoginStep::ENTER:
        TapTheForm(kDevEnterX, kDevEnterY, "the enter button that creates a missing role", now);
        outcome = RoadOutcome::DONE;
        break;
    }
    m_Since = frame.number;
    return outcome;
}
}  // namespace

std::unique_ptr<Road> MakeDevLoginRoad(RoadSteps& steps)
{
    return std::make_unique<DevLoginRoad>(steps);
}
}  // namespace roads
#endif
