/*
 * Takes a player from the channel's first screens into the city, one frame at a time, by looking
 * for what shows now and pressing it through RoadSteps. Walk chooses the branch: the developer
 * form when there is one, the story, role and name screens once authorised, the login screen
 * before that. HearAndRead and TypeTheAccount run beside it and handle what the game and the
 * channel show on their own. Progress lives in member flags that are set when a press goes
 * through, so a press that fails is tried again on a later frame. The event handlers hold the
 * writer and the shared battle state but not the road itself.
 */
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
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/drama/DramaActions.h"
#include "vask/zuv/drama/DramaBoxes.h"
#include "vask/zuv/drama/DramaManager.h"
#include "vask/zuv/guide/GuideModel.h"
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

// Null both when the login screen is not shown and when it has no box yet, so callers need one
// test only.
tarnwel::LoginBoxView* ShownLoginBox()
{
    auto* login = ShownSdkScreen<tarnwel::ZQLoginViewController>();
    return login != nullptr ? login->loginBoxView() : nullptr;
}

// The shown item of the server list that names the server, or null.
LudraEngine::GameObject* ShownServerItem(const std::string& name)
{
    // The recent servers come first, so a server that shows in both grids is tapped there.
    for (const char* grid : {kRecentServersGridName, kServersGridName})
    {
        LudraEngine::GameObject* holder = LudraEngine::GameObject::Find(Kelto::Str(grid));
        LudraEngine::Transform* items = holder != nullptr ? holder->get_transform() : nullptr;
        // The null test sits in the loop's condition so that a grid not found is passed over and
        // the next one is still searched.
        for (int32_t i = 0; items != nullptr && i < items->get_childCount(); ++i)
        {
            LudraEngine::GameObject* item = items->GetChild(i)->get_gameObject();
            auto* controller = item->GetComponent<vask::zuv::login::EntryItemController>();
            vask::zuv::main::GameEntry* entry = controller != nullptr ? controller->get_Entry() : nullptr;
            // An item with the right name in a hidden part of the list is skipped, since a player
            // could not tap it. The name must match exactly, byte for byte in UTF-8.
            if (item->get_activeInHierarchy() && entry != nullptr && entry->Name != nullptr &&
                entry->Name->ToUTF8() == name)
                return item;
        }
    }
    return nullptr;
}
std::string StoryText(System::String* text)
{
    return text != nullptr ? text->ToUTF8() : std::string();
}
}  // namespace

// The inputs are copied once here; later changes to them are not seen. Without
// LUDRA_DEVELOPER_BUILD m_DevForm stays null and Walk takes the ordinary screens.
LoginRoad::LoginRoad(RoadSteps& steps)
    : m_Steps(steps), m_Account(steps.LoginInput("account")), m_Password(steps.LoginInput("password")),
      m_EntryName(steps.LoginInput("entry")), m_Role(steps.LoginInput("role")), m_Name(steps.LoginInput("name"))
{
#ifdef LUDRA_DEVELOPER_BUILD
    if (steps.InLoginInput("dev-login"))
        m_DevForm = MakeDevLoginRoad(steps);
#endif
}

void LoginRoad::HearAndRead()
{
    // HearAndRead runs each frame, so the handler is added under a flag; adding it again would
    // print each tip once more per frame.
    if (!m_TipsHeard)
    {
        m_TipsHeard = true;
        // The handler captures this pointer and not the road, as it stays on the event when the
        // road is gone. The writer has to live as long as the event can fire.
        RoadWriter* writer = &m_Steps.Writer();
        using Shown = vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>;
        vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->Add(
            Shown::Handler::FromLambda([writer](Shown::Info* info) {
                vask::zuv::TipBoxArgs* tip = info != nullptr ? info->Args.Get() : nullptr;
                System::String* text = tip != nullptr ? tip->get_Tip() : nullptr;
                writer->Say("Tip: %s", text != nullptr ? text->ToUTF8().c_str() : "");
            }));
    }
    // The history is read on from where the last frame stopped: with 3 boxes seen and 5 in the
    // list, entries 3 and 4 are looked at. Boxes of another mode count as seen but are not noted.
    const std::vector<ProgressOverlay::Shown>& shown = ProgressOverlay::History();
    for (; m_BoxesSeen < shown.size(); ++m_BoxesSeen)
        if (shown[m_BoxesSeen].mode == ProgressOverlayModeText)
            m_Steps.Writer().Noted("Message box: %s", shown[m_BoxesSeen].labelText.c_str());
    HearTheStoryAndTheGuide();
    ReadTheAnnouncements();
}

void LoginRoad::HearTheStoryAndTheGuide()
{
    // One flag covers the story, battle and guide handlers together, so they are added in one go
    // and only once.
    if (m_Heard)
        return;
    m_Heard = true;
    RoadWriter* writer = &m_Steps.Writer();
    using Story = vask::zuv::drama::DramaEvents;
    Story* story = Story::get_INS();
    story->onAfterDrama->Add(Story::AfterDrama::Handler::FromLambda([writer](Story::AfterDrama::Info* info) {
        vask::zuv::drama::Drama* scene = info->Sender;
        if (scene != nullptr)
            writer->Say("Story: scene %d played (%s)", scene->get_ID(), StoryText(scene->get_Desc()).c_str());
    }));
    story->onAfterGroup->Add(Story::AfterGroup::Handler::FromLambda([writer](Story::AfterGroup::Info* info) {
        vask::zuv::drama::DramaGroup* group = info->Sender;
        if (group != nullptr)
            writer->Say("Story: group %d played (%s)", group->get_ID(), StoryText(group->get_Desc()).c_str());
    }));
    // The story's battle plays to its end before the story closes it.
    using Stage = vask::zuv::battlestage::BattleStageEvents;
    // The lambda copies the shared pointer, which keeps the battle state alive for a handler that
    // fires after the road was destroyed.
    Stage::get_Instance()->onBattleFinished->Add(
        Stage::FieldEvent::Handler::FromLambda([writer, battle = m_Battle](Stage::FieldEvent::Info* info) {
            vask::zuv::battlestage::StageBattlefield* field = info->Sender;
            // Only a battle that WatchTheStoryBattle has already marked as showing counts as the
            // story's; the end of another one is ignored.
            if (field == nullptr || !battle->on)
                return;
            battle->finished = true;
            // Two outcomes are told apart: a winner other than ATTACK prints as the other side.
            writer->Say("Story: the battle played to its end in round %d, won by the %s", field->get_CurrRound(),
                        field->get_Winner() == vask::zuv::battle::Camp::ATTACK ? "lord's side" : "other side");
        }));

    using Guides = vask::zuv::basal::GuideEvents;
    Guides* guides = Guides::get_INS();
    guides->onGuideAppearing->Add(Guides::E::Handler::FromLambda([writer](Guides::E::Info* info) {
        if (info->Args != nullptr)
            writer->Say("Guide: step %d of guide %d shows", info->Args->get_GuideStepID(), info->Args->get_GuideID());
    }));
    guides->onGuideDisappeared->Add(Guides::E::Handler::FromLambda([writer](Guides::E::Info* info) {
        if (info->Args == nullptr)
            return;
        writer->Noted("The guide's step %d finished", info->Args->get_GuideStepID());
    }));
}

void LoginRoad::ReadTheAnnouncements()
{
    auto* dialog = ShownSdkScreen<tarnwel::NoticeViewController>();
    const tarnwel::ZQSystemNoticeInfo* notice = dialog != nullptr ? dialog->currentInfo() : nullptr;
    // Compared by address, so one announcement is pressed once even if its dialog stays up for
    // several frames.
    if (notice == m_Read)
        return;
    // Null is stored too when no dialog shows, so an announcement that comes back later is read
    // and pressed again.
    m_Read = notice;
    if (notice == nullptr)
        return;
    m_Steps.Writer().Say("Login: announcement %s", notice->title.value_or("").c_str());
    // The dialog cannot be null here, as a notice was only taken from a shown one.
    dialog->btnKnown()->SendActionsForControlEvents(UIControlEventTouchUpInside);
}

void LoginRoad::TypeTheAccount(bool authorised)
{
    // With no account, or once authorised, the box counts as not shown and the screen is not even
    // searched.
    tarnwel::LoginBoxView* box = m_Account.empty() || authorised ? nullptr : ShownLoginBox();
    // Acts only on the frame the box appears. If it shows in frames 10 to 12 and again from 20,
    // the account is typed in frames 10 and 20 and left alone in between.
    if (box != nullptr && !m_BoxShown)
    {
        // Both fields are filled before the button's event is sent, so that the login starts with
        // them in place.
        box->usernameTextField()->SetText(m_Account);
        box->passwordTextField()->SetText(m_Password);
        box->loginButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
        m_Typed = true;
    }
    m_BoxShown = box != nullptr;
}

void LoginRoad::Walk(const RoadFrame& frame, bool authorised)
{
    // The developer form goes first whether or not the login has authorised, and the role screen
    // and name panel are not tapped from here on this path.
    if (m_DevForm != nullptr)
    {
        // Only DONE ends the form; after another outcome it is walked again in the next frame.
        if (!m_DevFormDone)
            m_DevFormDone = m_DevForm->Walk(frame) == RoadOutcome::DONE;
        TapTheStory(frame.now);
        return;
    }
    if (authorised)
    {
        TapTheStory(frame.now);
        TapTheRoleScreen(frame.now);
        // The name panel has to wait for the role: with a role asked for it is left alone until
        // the create button was pressed, with none it may be tapped at once.
        if (m_Role.empty() || m_RoleCreateTapped)
            TapTheNamePanel(frame.now);
        return;
    }
    TapTheLoginScreen(frame);
}

// A battle coming on the stage and leaving it while the story plays; a
// story's battle sends no settlement.
void LoginRoad::WatchTheStoryBattle()
{
    // Both are needed: a current stage and the game saying it is in battle.
    const bool on = vask::zuv::battlestage::BattleStage::GetCurrent() != nullptr && vask::zuv::Zuv::IsInBattle;
    if (on == m_Battle->on)
        return;
    // Shared with the finish handler, which uses it to decide whether a battle's end belongs to
    // the story.
    m_Battle->on = on;
    if (on)
        m_Steps.Writer().Say("Story: the battle plays on the stage");
    else
        m_Steps.Writer().Say("Story: the battle closed%s, %s", m_Battle->finished ? "" : " before its end",
                             SettlementText().empty() ? "no settlement sent" : "a settlement sent");
}

// The dialogue box as a player reads it: each new line printed, then the
// box tapped once the line has shown for a moment.
void LoginRoad::TapTheStory(double now)
{
    try
    {
        WatchTheStoryBattle();
        auto* box = ShownOne<vask::zuv::drama::DialogBoxController>();
        vask::zuv::drama::DialogContent* line = box != nullptr ? box->get_Content() : nullptr;
        if (line == nullptr)
            return;
        // A new line is known by its content object's address, not its text, so the same words in
        // a new object are printed and tapped again.
        if (line != m_Line)
        {
            m_Line = line;
            m_LineTapped = false;
            ++m_Lines;
            using Box = vask::zuv::drama::DialogBoxController;
            m_Steps.Writer().Say("Story: %s says \"%s\"", StoryText(Box::WithPlayerName(line->get_BustName())).c_str(),
                                 StoryText(Box::WithPlayerName(line->get_Content())).c_str());
        }
        if (m_LineTapped)
            return;
        // The running number gives each line its own name, so the time one line has shown is asked
        // for separately from the next.
        const std::string what = "the dialogue's line " + std::to_string(m_Lines);
        // A press that fails leaves the flag false, and the same line is tried again in the next
        // frame without being printed twice.
        if (m_Steps.SeenLongEnough(box->boxBg, what))
            m_LineTapped = m_Steps.PressOn(box->boxBg, what.c_str(), now);
    }
    catch (const Kelto::ScriptThrow&)
    {
        m_Steps.Writer().Say("The story could not be tapped");
    }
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
            // Only the exact text FEMALE chooses the female figure; another value that is not
            // empty takes the male one.
            const bool female = m_Role == "FEMALE";
            const char* name = female ? kFemaleRoleButtonName : kMaleRoleButtonName;
            LudraEngine::GameObject* button = LudraEngine::GameObject::Find(Kelto::Str(name));
            if (m_Steps.SeenLongEnough(button, name))
                m_RoleGenderTapped =
                    m_Steps.PressOn(button, female ? "the female figure's button" : "the male figure's button", now);
            // Returns even after a successful press, so the create button is looked for in a later
            // frame at the earliest.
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
        // With no server asked for, this block is skipped and the enter button takes the server
        // already shown.
        if (!m_EntryName.empty() && !m_EntryPicked)
        {
            if (!m_ListOpened)
            {
                LudraEngine::GameObject* box = LudraEngine::GameObject::Find(Kelto::Str(kEntryBoxName));
                if (m_Steps.SeenLongEnough(box, kEntryBoxName))
                    m_ListOpened = m_Steps.PressOn(box, "the entry box", now);
                // The list's items are searched from the next frame on, once the entry box was
                // pressed.
                return;
            }
            LudraEngine::GameObject* item = ShownServerItem(m_EntryName);
            if (m_Steps.SeenLongEnough(item, m_EntryName))
                m_EntryPicked = m_Steps.PressOn(item, ("the server " + m_EntryName).c_str(), now);
            return;
        }
        // At least 60 frames lie between two presses: after one in frame 300 the next can come in
        // frame 360. The start value of -1000 keeps the very first press from being held back.
        if (frame.number - m_LastPress < 60)
            return;
        LudraEngine::GameObject* button = LudraEngine::GameObject::Find(Kelto::Str(kEnterButtonName));
        // No flag marks this as done; the presses repeat until Walk is called with authorised set.
        // The frame is stored only for a press that went through, so a failed one does not start
        // the wait.
        if (m_Steps.SeenLongEnough(button, kEnterButtonName) && m_Steps.PressOn(button, "the enter button", now))
            m_LastPress = frame.number;
    }
    catch (const Kelto::ScriptThrow&)
    {
        m_Steps.Writer().Say("The login screen could not be tapped");
    }
}
}  // namespace roads
