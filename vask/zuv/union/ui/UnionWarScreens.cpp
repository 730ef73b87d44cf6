/*
 * Draws the union war map, where a castle item is cloned for each castle model and filled with the
 * data of the side in view. A click on a castle hands it to one shared panel, which requests its
 * details and lists its levels, and a level row starts an attack or a repair. The screens keep
 * little of their own: they read the UnionWar object again whenever a war or castle event arrives,
 * so requests are sent without waiting for a reply here. The view and the panel add their event
 * listeners when enabled and remove them when disabled.
 */
#include "vask/zuv/union/ui/UnionWarScreens.h"

#include <algorithm>
#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemTypes.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"
#include "vask/zuv/main/tips/ToolTips.h"
#include "vask/zuv/player/module/PlayerHeadController.h"
#include "vask/zuv/union/ui/UnionConfig.h"
#include "vask/zuv/union/ui/UnionScreenParts.h"
#include "vask/zuv/union/ui/UnionScreens.h"
#include "vask/zuv/union/ui/ZuvUnionUiLiterals.h"
#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::union_
{
namespace
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::ZuvLudraUtil;
using basal::domain::DomainUtil;
using basal::domain::ResourcesType;
using basal::domain::ZuvColor;
using common::SetOnClick;
using common::SetShown;
using LudraEngine::GameObject;
using main::ZuvAudioName;
using screenparts::ComponentOf;
using screenparts::Relayout;
using screenparts::Succeeded;
using screenparts::Escaped;
using screenparts::Text;
using screenparts::Write;
using screenparts::WriteOutlined;
using Click = common::ClickHandler;
using Callback = server::ResponseCallback;

// Looked up anew on each call instead of being stored, so callers work on the current war object.
// They use the result without a null check of their own.
UnionWar* TheWar()
{
    return Kelto::NotNull(DomainUtil::GD<UnionWar>());
}

// Gives null both when there is no resource owner and when the owner has no such resource, so
// callers test the result before reading the recovery time or the maximum.
basal::domain::Resource* ActionPoints()
{
    basal::domain::ResourceOwner* resources = DomainUtil::get_ResourceOwner();
    return resources != nullptr ? resources->GetResourceByType(ResourcesType::GVG_ACTION_POINT) : nullptr;
}

// A check with a side effect: when no points are held it shows the tip itself, so a caller only
// has to return. It takes no points away.
bool HasActionPoints()
{
    if (screenparts::Held(static_cast<int32_t>(ResourcesType::GVG_ACTION_POINT)) > 0)
        return true;
    ZuvLudraUtil::ShowLabelTip(Kelto::Str(L::kUnionWarNoPointTip));
    return false;
}

void ShowStars(GameObject* bar, int32_t stars)
{
    if (auto* row = ComponentOf<UnionWarStarBarController>(bar))
        row->UpdateStar(stars);
}

// Reading the model may throw a ScriptThrow. The fighter then counts as an ordinary one and keeps
// its place in the team grid instead of stopping the drawing of the whole team.
bool IsTotem(fighter::FighterInfo* info)
{
    try
    {
        fighter::FighterModel* model = info->get_Model();
        return model != nullptr && model->get_ItemType() == basal::domain::ZuvItemType::TOTEM;
    }
    catch (const Kelto::ScriptThrow&)
    {
        return false;
    }
}

// Both numbers become floats before the division, since whole numbers would round down: 3 stars of
// 12 give 0.25, not 0.
void ShowSlider(GameObject* bar, int32_t star, int32_t most)
{
    // A star total of 0 or less (the key missing) shows the bar empty.
    if (auto* slider = ComponentOf<vask::widgets::UISlider>(bar))
        slider->set_value(most > 0 ? static_cast<float>(star) / static_cast<float>(most) : 0.0f);
}
}  // namespace

// --- The star bar.

void UnionWarStarBarController::UpdateStar(int32_t num)
{
    // std::clamp needs its lower bound to be no greater than the upper one, so a negative MAX_STAR
    // is raised to 0 first. With a maximum of 3, a num of 5 becomes 3 and -1 becomes 0.
    const int32_t most = MAX_STAR > 0 ? MAX_STAR : 0;
    num = std::clamp(num, 0, most);
    // The list from the previous call is passed back in and the returned one is kept for the next
    // update. The grey stars below work the same way.
    if (lightStarIns != nullptr && lightStarGrid != nullptr)
        lightStarList = ZuvLudraUtil::GetShowGameObjectList(lightStarIns, most, lightStarList, lightStarGrid, true);
    if (greyStarIns != nullptr && greyStarGrid != nullptr)
        greyStarList = ZuvLudraUtil::GetShowGameObjectList(greyStarIns, most, greyStarList, greyStarGrid, true);
    // At each position either the light or the grey star is shown. With a maximum of 3 and num 2,
    // light stars 0 and 1 and grey star 2 are visible.
    for (int32_t i = 0; i < most; ++i)
    {
        if (lightStarList != nullptr && i < lightStarList->get_Count())
            SetShown(lightStarList->get_Item(i), i < num);
        if (greyStarList != nullptr && i < greyStarList->get_Count())
            SetShown(greyStarList->get_Item(i), i >= num);
    }
    // Comes after the loop so that the grids are arranged with the final choice of visible stars.
    Relayout(lightStarGrid);
    Relayout(greyStarGrid);
}

// --- A castle's level.

void UnionWarCastleLevelController::UpdateLevelInfo(UnionWarCastleLevelInfo* level)
{
    // Kept for the two click handlers, which read the level at the time of the click. A row that
    // is given another level therefore acts on the new one.
    LevelInfo = Kelto::NotNull(level);
    Write(levelLabel, level->get_Name(), level->get_NameColor());
    // The side decides which button is shown and the state decides whether it works: an enemy
    // level can be attacked while it stands, an own level can be repaired once it is destroyed.
    const bool opponent = level->CampType == UnionWarCampType::OPPONENT;
    SetShown(attackBtn, opponent);
    SetShown(repairBtn, !opponent);
    if (auto* attack = ComponentOf<vask::widgets::UIButton>(attackBtn))
        attack->set_isEnabled(!level->Destroyed);
    if (auto* repair = ComponentOf<vask::widgets::UIButton>(repairBtn))
        repair->set_isEnabled(level->Destroyed);
    SetOnClick(attackBtn, Click::Bind<&UnionWarCastleLevelController::AttackHandler>(this));
    SetOnClick(repairBtn, Click::Bind<&UnionWarCastleLevelController::RepairHandler>(this));
    if (level->Destroyed)
        Write(nameLabel, Escaped(level->DestroyerName), ZuvColor::PURPLE);
    else
        Write(nameLabel, Kelto::Str(L::kUnionWarIntactText), ZuvColor::GREY);
}

// Sends nothing to the server itself. It packs the war, union, castle and level IDs with the
// attack formation kind and hands them to the formation screen, where the attack goes on.
void UnionWarCastleLevelController::AttackHandler(GameObject*)
{
    UnionWarCastleLevelInfo* level = LevelInfo;
    if (level == nullptr || !HasActionPoints())
        return;
    // Castle index and level ID are separate entries: the index picks the castle within the union,
    // the ID picks the level within that castle.
    auto* bag = Kelto::New<basal::Attr>();
    bag->Set(Kelto::Str(L::kUnionWarIDKey), Kelto::Box(TheWar()->ID));
    bag->Set(Kelto::Str(L::kUnionWarUnionKey), Kelto::Box(level->UnionID));
    bag->Set(Kelto::Str(L::kCastleIndexKey), Kelto::Box(level->CastleIndex));
    bag->Set(Kelto::Str(L::kCastleLevelKey), Kelto::Box(level->ID));
    bag->Set(Kelto::Str(L::kFormationKindKey), Kelto::Box(static_cast<int32_t>(fighter::FormationID::UNION_WAR_ATT)));
    Kelto::NotNull(DomainUtil::GD<formation::FormationOwner>())->OpenFormation(bag);
}

// Unlike an attack, a repair needs no formation, so the request goes out directly with the same
// four values that identify the level.
void UnionWarCastleLevelController::RepairHandler(GameObject*)
{
    UnionWarCastleLevelInfo* level = LevelInfo;
    if (level == nullptr || !HasActionPoints())
        return;
    screenparts::War()->RepairCastle(TheWar()->ID, level->UnionID, level->CastleIndex, level->ID,
                                     Callback::Bind<&UnionWarCastleLevelController::RepairCallback>(this));
}

void UnionWarCastleLevelController::RepairCallback(basal::ZuvResponse*)
{
    // The war's reply handling applies the castle and shows the award.
}

// --- The castle's panel.

void UnionWarCastlePanelController::Start()
{
    SetOnClick(checkBtn, Click::Bind<&UnionWarCastlePanelController::CheckHandler>(this));
    SetOnClick(closeBtn, Click::Bind<&UnionWarCastlePanelController::CloseHandler>(this));
    SetOnClick(changeBtn, Click::Bind<&UnionWarCastlePanelController::ChangeHandler>(this));
}

// Adding and removing live in one method so that the two lists of events stay in step. The
// handlers are bound in the same way on both paths, because Remove has to be given a match for
// what Add received.
void UnionWarCastlePanelController::Listen(bool on)
{
    UnionEvents* events = UnionEvents::get_INS();
    auto* changed = UnionEvents::E::Handler::Bind<&UnionWarCastlePanelController::ChangedHandler>(this);
    auto* error = MainEvents::E<SystemErrorCodeArgs*>::Handler::Bind<&UnionWarCastlePanelController::ErrorCodeHandler>(this);
    if (on)
    {
        // One handler serves both events. It ignores the event's argument and looks its castle up
        // again, so it does not matter which of the two fired.
        events->onUnionWarCastleChanged->Add(changed);
        events->onUnionWarChanged->Add(changed);
        MainEvents::get_INS()->onSystemErrorCode->Add(error);
        return;
    }
    events->onUnionWarCastleChanged->Remove(changed);
    events->onUnionWarChanged->Remove(changed);
    MainEvents::get_INS()->onSystemErrorCode->Remove(error);
}

// Passes no callback: the panel is redrawn by ChangedHandler once the war data changes. Until then
// the guard's name is written from the castle already at hand. Without a castle nothing is
// requested.
void UnionWarCastlePanelController::Request()
{
    UnionWarCastleInfo* castle = CastleInfo;
    if (castle == nullptr)
        return;
    screenparts::War()->GetUnionCastleInfo(TheWar()->ID, castle->UnionID, castle->Index, nullptr);
    Write(nameLabel, Escaped(castle->GuardName), ZuvColor::GOLD);
}

void UnionWarCastlePanelController::OnEnable()
{
    // Listening starts before the request, so a change event raised by the reply cannot come too
    // early to be heard. CastleInfo must be set before the panel is shown, as Request reads it.
    Listen(true);
    Request();
}

void UnionWarCastlePanelController::OnDisable()
{
    // Closes the team view along with the panel, so the next castle opens with its team folded
    // away.
    SetShown(fighterPanel, false);
    Listen(false);
}

void UnionWarCastlePanelController::ChangedHandler(PlainInfo*)
{
    // Finds the castle by union and index instead of reusing the stored pointer, which picks up an
    // object that has been replaced in the war. If none is found, UpdateCastle leaves the panel as
    // it is.
    if (UnionWarCastleInfo* castle = CastleInfo)
        UpdateCastle(TheWar()->GetCastle(castle->UnionID, castle->Index));
}

// The code to react to comes from the value properties. A missing table or key gives 0, which
// turns the reaction off; otherwise a system error with that same code makes the panel request its
// castle again.
void UnionWarCastlePanelController::ErrorCodeHandler(ErrorInfo* info)
{
    basal::Properties* values = Zuv::valueProperties;
    const int32_t code = values != nullptr ? values->GetInt(Kelto::Str(L::kUnionWarErrorCodeKey), 0) : 0;
    if (info != nullptr && info->Args != nullptr && code != 0 && info->Args->Code == code)
        Request();
}

void UnionWarCastlePanelController::UpdateCastle(UnionWarCastleInfo* castle)
{
    if (castle == nullptr)
        return;
    // Stored before the formation is tested, so a castle whose details have not arrived is still
    // remembered for the next request. The drawing below waits until a formation is there.
    CastleInfo = castle;
    if (castle->Formation == nullptr)
        return;
    if (castle->PlayerHeadID != 0)
        if (auto* portrait = ComponentOf<player::PlayerHeadController>(head))
            portrait->SetIcon(castle->PlayerHeadID, true);
    Write(nameLabel, Escaped(castle->GuardName) + L::kUnionWarGuardSeparator + std::to_string(castle->PlayerLevel), ZuvColor::GOLD);
    Write(powerLabel, std::to_string(castle->get_Power()), ZuvColor::WHITE);
    ShowStars(starBar, castle->Star);
    // The two buttons exclude each other: the player's own castle offers the change of defence,
    // another player's castle offers a look at the team.
    SetShown(checkBtn, !castle->get_IsMyself());
    SetShown(changeBtn, castle->get_IsMyself());
    UnionWarCastleInfo::Levels* levels = castle->GetLevelList();
    // A castle without levels hides the rows of the one shown before.
    if (levelIns != nullptr && levelGrid != nullptr)
    {
        // Asks for one row per level, so row i and level i belong together in the loop that
        // follows.
        levelList = ZuvLudraUtil::GetShowGameObjectList(levelIns, levels->get_Count(), levelList, levelGrid, false);
        for (int32_t i = 0; i < levels->get_Count(); ++i)
            if (auto* row = ComponentOf<UnionWarCastleLevelController>(levelList->get_Item(i)))
                row->UpdateLevelInfo(levels->get_Item(i));
        Relayout(levelGrid);
    }
    ShowTeam(castle);
}

// Works in two passes: first every slot is emptied, then the fighters present are placed. Slots
// left without a fighter thus stay blank and do not react to clicks.
void UnionWarCastlePanelController::ShowTeam(UnionWarCastleInfo* castle)
{
    const int32_t slots = FIGHTER_NUM > 0 ? FIGHTER_NUM : 0;
    if (fighterItem != nullptr && fighterGrid != nullptr)
        fighterItemList = ZuvLudraUtil::GetShowGameObjectList(fighterItem, slots, fighterItemList, fighterGrid, false);
    Relayout(fighterGrid);
    for (int32_t i = 0; fighterItemList != nullptr && i < fighterItemList->get_Count(); ++i)
        if (auto* slot = ComponentOf<UnionFighterItemController>(fighterItemList->get_Item(i)))
        {
            slot->Reset();
            // Removes the click left from the castle shown before, so that an empty slot opens no
            // tip.
            SetOnClick(fighterItemList->get_Item(i), nullptr);
        }
    auto* totem = ComponentOf<UnionFighterItemController>(totemItem);
    if (totem != nullptr)
    {
        totem->Reset();
        SetOnClick(totemItem, nullptr);
    }
    fighter::FighterFormation* team = castle->Formation;
    fighter::FighterFormation::Fighters* fighters = team->GetFighterList();
    for (int32_t i = 0; i < fighters->get_Count(); ++i)
    {
        fighter::FighterInfo* info = fighters->get_Item(i);
        // A totem in the fighter list gets no grid slot. The totem item is filled from the team's
        // own Totem field further down.
        if (info == nullptr || IsTotem(info))
            continue;
        // The two slots of each pair swap: place 0 shows in slot 1, 3 in 2.
        const int32_t slot = info->Index % 2 == 0 ? info->Index + 1 : info->Index - 1;
        // Drops a fighter whose place lies outside the grid. With six slots, index 6 would swap to
        // slot 7 and is skipped; index -1 leads to -2 and is skipped as well.
        if (fighterItemList == nullptr || slot < 0 || slot >= fighterItemList->get_Count())
            continue;
        GameObject* go = fighterItemList->get_Item(slot);
        Kelto::NotNull(ComponentOf<UnionFighterItemController>(go))->UpdateByData(info);
        SetOnClick(go, Click::Bind<&UnionWarCastlePanelController::FighterClickHandler>(this));
    }
    if (totem != nullptr && team->Totem != nullptr)
    {
        totem->UpdateByData(team->Totem);
        SetOnClick(totemItem, Click::Bind<&UnionWarCastlePanelController::FighterClickHandler>(this));
    }
}

// Shared by the grid slots and the totem item: the clicked object tells which fighter is meant,
// through the info its controller holds.
void UnionWarCastlePanelController::FighterClickHandler(GameObject* obj)
{
    auto* slot = ComponentOf<UnionFighterItemController>(obj);
    if (slot == nullptr || slot->get_FighterInfo() == nullptr)
        return;
    screenparts::Sound(ZuvAudioName::COMMON_CLICK());
    main::ToolTipsManager::GetInstance()->ShowFighterTips(slot->get_FighterInfo());
}

void UnionWarCastlePanelController::CheckHandler(GameObject*)
{
    // Flips the team view, so the same button opens and closes it.
    if (fighterPanel != nullptr)
        SetShown(fighterPanel, !fighterPanel->get_activeSelf());
}

void UnionWarCastlePanelController::CloseHandler(GameObject*)
{
    SetShown(get_gameObject(), false);
}

void UnionWarCastlePanelController::ChangeHandler(GameObject*)
{
    OpenUnionWarDefence();
}

// --- A castle on the map.

void UnionWarCastleController::Init(UnionWarCastleModel* model)
{
    Kelto::NotNull(model);
    // The index ties this map item to the war data: ShowCastles uses it to find the castle for the
    // side in view. It stays the same when the side changes.
    Index = model->Index;
    get_transform()->set_localPosition(LudraEngine::Vector3(static_cast<float>(model->PositionX), static_cast<float>(model->PositionY), 0.0f));
    common::SetSprite(castleSprite, Text(model->ImageName));
    // Background and picture share one handler, so a click on either opens the castle. The handler
    // reads CastleInfo when clicked, so binding once is enough for later updates.
    SetOnClick(bg, Click::Bind<&UnionWarCastleController::ClickHandler>(this));
    SetOnClick(castleSprite, Click::Bind<&UnionWarCastleController::ClickHandler>(this));
}

// Null is a normal value here and stands for a position without castle data. It blanks the name,
// hides the stars and, being stored, makes clicks do nothing.
void UnionWarCastleController::UpdateCastle(UnionWarCastleInfo* castle)
{
    CastleInfo = castle;
    if (castle == nullptr)
    {
        Write(nameLabel, std::string(), ZuvColor::WHITE);
        SetShown(starBar, false);
        return;
    }
    // The index counts from 0 but players see numbers from 1, so index 0 is written as 1.
    Write(nameLabel, std::to_string(castle->Index + 1) + L::kUnionWarCastleSeparator + Escaped(castle->GuardName),
          castle->get_NameColor());
    SetShown(starBar, true);
    ShowStars(starBar, castle->Star);
}

void UnionWarCastleController::ClickHandler(GameObject*)
{
    UnionWarCastleInfo* castle = CastleInfo;
    if (castle == nullptr || castle->get_Empty())
        return;
    auto* panel = ComponentOf<UnionWarCastlePanelController>(castlePanel);
    if (panel == nullptr)
        return;
    // Set before the panel is shown, because enabling it starts the request for this castle. A
    // panel that is already open is hidden first, since showing it again would not enable it anew.
    panel->CastleInfo = castle;
    // Showing the panel asks for the castle afresh.
    if (castlePanel->get_activeSelf())
        SetShown(castlePanel, false);
    SetShown(castlePanel, true);
}

// --- The war's view.

void UnionWarController::Start()
{
    // Opens on the enemy side. The buttons set further down must agree with this: each names the
    // side it leads to, so only the one for the own side is visible.
    CampType = UnionWarCampType::OPPONENT;
    castleMap = Kelto::New<CastleMap>();
    castleList = Kelto::New<Objects>();
    auto* tables = DomainUtil::GD<UnionWarModelOwner>();
    UnionWarModelOwner::Castles* rows = tables != nullptr ? tables->GetCastleModelList() : nullptr;
    // If the table, the template or the scroll view is missing, the loop makes no castles, and the
    // rest of the view is still set up with an empty list.
    for (int32_t i = 0; rows != nullptr && castleIns != nullptr && scrollView != nullptr && i < rows->get_Count(); ++i)
    {
        GameObject* go = ZuvLudraUtil::Clone(castleIns);
        basal::ZuvLudraUtil::AddChildAndReset(go, scrollView);
        SetShown(go, true);
        auto* castle = Kelto::NotNull(ComponentOf<UnionWarCastleController>(go));
        // Every clone points to the same panel, so opening another castle replaces the contents
        // instead of adding a second panel.
        castle->castlePanel = castlePanel.Get();
        castle->Init(rows->get_Item(i));
        castleList->Add(go);
        castleMap->set_Item(rows->get_Item(i)->Index, go);
    }
    // The template is hidden only after the cloning, and each clone is shown explicitly, so the
    // template itself does not appear as an extra castle.
    SetShown(castleIns, false);
    SetOnClick(descBtn, Click::Bind<&UnionWarController::DescBtnHandler>(this));
    SetOnClick(ownBtn, Click::Bind<&UnionWarController::OwnBtnHandler>(this));
    SetOnClick(opponentBtn, Click::Bind<&UnionWarController::OpponentBtnHandler>(this));
    SetOnClick(closeBtn, Click::Bind<&UnionWarController::CloseBtnHandler>(this));
    SetShown(ownBtn, true);
    SetShown(opponentBtn, false);
    // Draws at once from the data already held; later changes come in through the events.
    ShowActionPoints();
    ShowSides();
    ShowCastles();
}

// Action points are an ordinary resource and change outside the war events too, so their changes
// come from the main events.
void UnionWarController::Listen(bool on)
{
    UnionEvents* events = UnionEvents::get_INS();
    auto* war = UnionEvents::E::Handler::Bind<&UnionWarController::WarChangedHandler>(this);
    auto* castle = UnionEvents::E::Handler::Bind<&UnionWarController::CastleChangedHandler>(this);
    auto* resource = MainEvents::E<ResourceChangedArgs*>::Handler::Bind<&UnionWarController::ResourceChangedHandler>(this);
    if (on)
    {
        events->onUnionWarChanged->Add(war);
        events->onUnionWarCastleChanged->Add(castle);
        MainEvents::get_INS()->onResourceChanged->Add(resource);
        return;
    }
    events->onUnionWarChanged->Remove(war);
    events->onUnionWarCastleChanged->Remove(castle);
    MainEvents::get_INS()->onResourceChanged->Remove(resource);
}

void UnionWarController::OnEnable()
{
    Listen(true);
    // Scrolling is held in both the panel's clip offset and the view's position. They go back to
    // zero together, so that the castles and the visible window line up again.
    if (auto* view = ComponentOf<vask::widgets::UIScrollView>(scrollView))
        view->ResetPosition();
    if (auto* panel = ComponentOf<vask::widgets::UIPanel>(scrollView))
        panel->set_clipOffset(LudraEngine::Vector2(0.0f, 0.0f));
    if (scrollView != nullptr)
        scrollView->get_transform()->set_localPosition(LudraEngine::Vector3(0.0f, 0.0f, 0.0f));
}

void UnionWarController::OnDisable()
{
    Listen(false);
}

void UnionWarController::Update()
{
    // Both labels are blanked before the countdowns are tested, so one that has run out leaves no
    // old time standing.
    WriteOutlined(actionPointRefreshTime, std::string(), ZuvColor::GREEN);
    WriteOutlined(endTimeLabel, std::string(), ZuvColor::GOLD);
    if (basal::domain::Resource* points = ActionPoints(); points != nullptr && points->GetRecoverTime() > 0)
        WriteOutlined(actionPointRefreshTime, basal::CommonUtil::GetTimeTextByFormat_1(points->GetRecoverTime()), ZuvColor::GREEN);
    // Measured against the server's clock, so a wrong device clock does not shift the countdown.
    // With an end at 1000 and a server time of 940, 60 is left; at 0 or below the label stays
    // blank.
    const int64_t left = TheWar()->EndTime - ZuvClock::GetServerTime();
    if (left > 0)
        WriteOutlined(endTimeLabel, basal::CommonUtil::GetTimeTextByFormat_1(left), ZuvColor::GOLD);
}

// Written as held amount, separator, maximum. If the resource is missing the maximum reads 0.
void UnionWarController::ShowActionPoints()
{
    basal::domain::Resource* points = ActionPoints();
    WriteOutlined(actionPointLabel,
          std::string(L::kUnionWarPointLead) + std::to_string(screenparts::Held(static_cast<int32_t>(ResourcesType::GVG_ACTION_POINT))) +
              L::kUnionCountSeparator + std::to_string(points != nullptr ? points->get_MaxNumber() : 0),
          ZuvColor::YELLOW);
}

void UnionWarController::ShowSides()
{
    // Both sides are measured against the same maximum, so the lengths of the two bars can be
    // compared directly.
    const int32_t most = UnionWarCamp::get_MaxStar();
    UnionWarCamp* own = TheWar()->GetCamp(UnionWarCampType::OWN_SIDE);
    UnionWarCamp* other = TheWar()->GetCamp(UnionWarCampType::OPPONENT);
    WriteOutlined(ownUnionName, Escaped(own->UnionName), ZuvColor::YELLOW);
    WriteOutlined(opponentUnionName, Escaped(other->UnionName), ZuvColor::YELLOW);
    ShowSlider(ownUnionProgressBar, own->Star, most);
    ShowSlider(opponentUnionProgressBar, other->Star, most);
    WriteOutlined(ownUnionProgressValue, std::to_string(own->Star) + L::kUnionCountSeparator + std::to_string(most), ZuvColor::YELLOW);
    WriteOutlined(opponentUnionProgressValue, std::to_string(other->Star) + L::kUnionCountSeparator + std::to_string(most), ZuvColor::YELLOW);
}

void UnionWarController::ShowCastles()
{
    // The map is created in Start together with the list, so null means an event arrived before
    // the castles were built. Start draws them itself at its end.
    if (castleMap == nullptr)
        return;
    for (int32_t i = 0; i < castleList->get_Count(); ++i)
    {
        GameObject* go = castleList->get_Item(i);
        // Combines the side in view with the item's fixed index. A castle the war does not have
        // clears its item.
        if (auto* castle = ComponentOf<UnionWarCastleController>(go))
            castle->UpdateCastle(TheWar()->GetCastle(CampType, castle->Index));
    }
}

void UnionWarController::WarChangedHandler(PlainInfo*)
{
    ShowActionPoints();
    ShowSides();
    ShowCastles();
}

void UnionWarController::CastleChangedHandler(PlainInfo*)
{
    // Only the castles are redrawn; the star totals and the action points wait for a war or
    // resource event.
    ShowCastles();
}

void UnionWarController::ResourceChangedHandler(ResourceInfo* info)
{
    // The event covers other resources too, so changes to those are passed over.
    if (info != nullptr && info->Args != nullptr && info->Args->GetResourcesType() == ResourcesType::GVG_ACTION_POINT)
        ShowActionPoints();
}

// Does not redraw the castles itself: it requests the side's camp data, and the change event that
// follows leads to ShowCastles. CampType is set first so that this redraw already uses the new
// side.
void UnionWarController::SwitchSide(UnionWarCampType side)
{
    CampType = side;
    SetShown(ownBtn, side == UnionWarCampType::OPPONENT);
    SetShown(opponentBtn, side == UnionWarCampType::OWN_SIDE);
    screenparts::War()->GetUnionWarCampInfo(TheWar()->ID, TheWar()->GetCamp(side)->UnionID, nullptr);
}

void UnionWarController::OwnBtnHandler(GameObject*)
{
    SwitchSide(UnionWarCampType::OWN_SIDE);
}

void UnionWarController::OpponentBtnHandler(GameObject*)
{
    SwitchSide(UnionWarCampType::OPPONENT);
}

void UnionWarController::DescBtnHandler(GameObject*)
{
    // The box is handed over once it is loaded, so the work continues in ExplainLoaded.
    screenparts::LoadBox(UnionAssetBundleName::get_UNION_ACTIVITY(), L::kUnionExplainPrefab,
                         screenparts::Loaded::Bind<&UnionWarController::ExplainLoaded>(this));
}

void UnionWarController::ExplainLoaded(GameObject* box)
{
    // The type is set before the box is opened, so it comes up with the war's explanation.
    if (auto* explain = ComponentOf<UnionActivityExplainController>(box))
        explain->set_Type(UnionActivityType::UNION_WAR);
    screenparts::OpenPopBox(this, box);
}

void UnionWarController::CloseBtnHandler(GameObject*)
{
    // Returns to the enemy side and hides the castle panel, because a view that is kept and opened
    // again does not run Start a second time. This also requests the enemy camp's data.
    SwitchSide(UnionWarCampType::OPPONENT);
    SetShown(castlePanel, false);
    screenparts::Sound(ZuvAudioName::COMMON_CLOSEUI());
    screenparts::CloseView(ViewKeys::UNION_WAR_VIEW);
}
}  // namespace vask::zuv::union_

// The quoted class names are plain strings, so renaming a class in C++ does not change the name it
// is registered under.
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionWarStarBarController, "", "UnionWarStarBarController")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionWarCastleLevelController, "", "UnionWarCastleLevelController")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionWarCastlePanelController, "", "UnionWarCastlePanelController")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionWarCastleController, "", "UnionWarCastleController")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionWarController, "", "UnionWarController")
