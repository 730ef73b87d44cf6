#include "Classes/HeadlessPlayer/Roads/LoginRoad.h"

#include <vector>

#include "Classes/HeadlessPlayer/Roads/ChannelScreens.h"
#include "Classes/HeadlessPlayer/Roads/RoadSteps.h"
#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Platform/Native/UIKit/Packages.h"
#include "TarnwelSDK/Controller/Login/LoginScreens.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/login/EntryControllers.h"
#include "vask/zuv/main/entry/EntryScene.h"

namespace roads
{
namespace
{
// The login scene's enter button, entry box and server list's grids
// (tools/assetwriter/login-scene.txt).
constexpr const char* kEnterButtonName = "EntryBtn";
constexpr const char* kEntryBoxName = "CurrEntry";
constexpr const char* kRecentServersGridName = "LateGrid";
constexpr const char* kServersGridName = "Grid";
// The role screen's buttons.
constexpr const char* kMaleRoleButtonName = "MaleRoleBtn";
constexpr const char* kFemaleRoleButtonName = "FemaleRoleBtn";
constexpr const char* kCreateRoleButtonName = "CreateRoleBtn";
// The name panel's text and the button that takes the name.
constexpr const char* kNameInputName = "CreateNameInput";
constexpr const char* kNameSureButtonName = "CreateNameSureBtn";

tarnwel::LoginBoxView* ShownLoginBox()
{
    auto* login = ShownSdkScreen<tarnwel::ZQLoginViewController>();
    return login != nullptr ? login->loginBoxView() : nullptr;
}

// The shown item of the server list that names the server, or null.
LudraEngine::GameObject* ShownServerItem(const std::string& name)
{
    for (const char* grid : {kRecentServersGridName, kServersGridName})
    {
        LudraEngine::GameObject* holder = LudraEngine::GameObject::Find(Kelto::Str(grid));
        LudraEngine::Transform* items = holder != nullptr ? holder->get_transform() : nullptr;
        for (int32_t i = 0; items != nullptr && i < items->get_childCount(); ++i)
        {
            LudraEngine::GameObject* item = items->GetChild(i)->get_gameObject();
            auto* controller = item->GetComponent<vask::zuv::login::EntryItemController>();
            vask::zuv::main::GameEntry* entry = controller != nullptr ? controller->get_Entry() : nullptr;
            if (item->get_activeInHierarchy() && entry != nullptr && entry->Name != nullptr &&
                entry->Name->ToUTF8() == name)
                return item;
        }
    }
    return nullptr;
}
}  // namespace

LoginRoad::LoginRoad(RoadSteps& steps)
    : m_Steps(steps), m_Account(steps.LoginInput("account")), m_Password(steps.LoginInput("password")),
      m_EntryName(steps.LoginInput("entry")), m_Role(steps.LoginInput("role")), m_Name(steps.LoginInput("name"))
{
#ifdef LUDRA_DEVELOPER_BUILD
    if (steps.InLoginInput("dev-login"))
        m_DevForm = MakeDevLoginRoad(steps);
#endif
}

void LoginRoad::WatchTheTipsAndBoxes()
{
    if (!m_TipsHeard)
    {
        m_TipsHeard = true;
        RoadWriter* writer = &m_Steps.Writer();
        using Shown = vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>;
        vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->Add(
            Shown::Handler::FromLambda([writer](Shown::Info* info) {
                vask::zuv::TipBoxArgs* tip = info != nullptr ? info->Args.Get() : nullptr;
                System::String* text = tip != nullptr ? tip->get_Tip() : nullptr;
                writer->Say("Tip: %s", text != nullptr ? text->ToUTF8().c_str() : "");
            }));
    }
    const std::vector<ProgressOverlay::Shown>& shown = ProgressOverlay::History();
    for (; m_BoxesSeen < shown.size(); ++m_BoxesSeen)
        if (shown[m_BoxesSeen].mode == ProgressOverlayModeText)
            m_Steps.Writer().Noted("Message box: %s", shown[m_BoxesSeen].labelText.c_str());
}

void LoginRoad::ReadTheAnnouncements()
{
    auto* dialog = ShownSdkScreen<tarnwel::NoticeViewController>();
    const tarnwel::ZQSystemNoticeInfo* notice = dialog != nullptr ? dialog->currentInfo() : nullptr;
    if (notice == m_Read)
        return;
    m_Read = notice;
    if (notice == nullptr)
        return;
    m_Steps.Writer().Say("Login: announcement %s", notice->title.value_or("").c_str());
    dialog->btnKnown()->SendActionsForControlEvents(UIControlEventTouchUpInside);
}

void LoginRoad::TypeTheAccount(bool authorised)
{
    tarnwel::LoginBoxView* box = m_Account.empty() || authorised ? nullptr : ShownLoginBox();
    if (box != nullptr && !m_BoxShown)
    {
        box->usernameTextField()->SetText(m_Account);
        box->passwordTextField()->SetText(m_Password);
        box->loginButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
        m_Typed = true;
    }
    m_BoxShown = box != nullptr;
}

void LoginRoad::WalkTheDeveloperForm(const RoadFrame& frame)
{
    if (!m_DevFormDone)
        m_DevFormDone = m_DevForm->Walk(frame) == RoadOutcome::DONE;
}

void LoginRoad::TapTheNewRole(const RoadFrame& frame)
{
    TapTheRoleScreen(frame.now);
    if (m_Role.empty() || m_RoleCreateTapped)
        TapTheNamePanel(frame.now);
}

// The role screen of an account without a role, as the login input's
// player works it: the button under the figure of the gender asked for,
// then the create button, each once it has shown for a moment.
void LoginRoad::TapTheRoleScreen(double now)
{
    if (m_Role.empty() || m_RoleCreateTapped)
        return;
    try
    {
        if (!m_RoleGenderTapped)
        {
            const bool female = m_Role == "FEMALE";
            const char* name = female ? kFemaleRoleButtonName : kMaleRoleButtonName;
            LudraEngine::GameObject* button = LudraEngine::GameObject::Find(Kelto::Str(name));
            if (m_Steps.SeenLongEnough(button, name))
                m_RoleGenderTapped =
                    m_Steps.PressOn(button, female ? "the female figure's button" : "the male figure's button", now);
            return;
        }
        LudraEngine::GameObject* create = LudraEngine::GameObject::Find(Kelto::Str(kCreateRoleButtonName));
        if (m_Steps.SeenLongEnough(create, kCreateRoleButtonName))
            m_RoleCreateTapped = m_Steps.PressOn(create, "the create button", now);
    }
    catch (const Kelto::ScriptThrow&)
    {
        m_Steps.Writer().Say("The role screen could not be tapped");
    }
}

// The name panel of a player without a name, as the login input's player
// works it: the name typed over the drawn one, then the button that takes
// it, once the panel has shown for a moment.
void LoginRoad::TapTheNamePanel(double now)
{
    if (m_Name.empty() || m_NameTaken)
        return;
    try
    {
        m_NameTaken = m_Steps.TypeAndPress(kNameInputName, kNameSureButtonName, m_Name, "the name's button", now);
    }
    catch (const Kelto::ScriptThrow&)
    {
        m_Steps.Writer().Say("The name panel could not be tapped");
    }
}

void LoginRoad::TapTheLoginScreen(const RoadFrame& frame)
{
    const double now = frame.now;
    try
    {
        if (!m_EntryName.empty() && !m_EntryPicked)
        {
            if (!m_ListOpened)
            {
                LudraEngine::GameObject* box = LudraEngine::GameObject::Find(Kelto::Str(kEntryBoxName));
                if (m_Steps.SeenLongEnough(box, kEntryBoxName))
                    m_ListOpened = m_Steps.PressOn(box, "the entry box", now);
                return;
            }
            LudraEngine::GameObject* item = ShownServerItem(m_EntryName);
            if (m_Steps.SeenLongEnough(item, m_EntryName))
                m_EntryPicked = m_Steps.PressOn(item, ("the server " + m_EntryName).c_str(), now);
            return;
        }
        if (frame.number - m_LastPress < 60)
            return;
        LudraEngine::GameObject* button = LudraEngine::GameObject::Find(Kelto::Str(kEnterButtonName));
        if (m_Steps.SeenLongEnough(button, kEnterButtonName) && m_Steps.PressOn(button, "the enter button", now))
            m_LastPress = frame.number;
    }
    catch (const Kelto::ScriptThrow&)
    {
        m_Steps.Writer().Say("The login screen could not be tapped");
    }
}
}  // namespace roads
