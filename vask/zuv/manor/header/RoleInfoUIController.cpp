/*
 * Draws the city header and its resource counters from the player's domain objects, and turns
 * clicks on them into sounds, views and boxes. Both controllers work by flag: an event handler
 * sets changed, and the next Update clears it and redraws, so several events in one frame cost one
 * redraw. The power digits can also be rewritten at once, through FighterOwnerChangedHandler.
 * OnEnable subscribes and OnDisable unsubscribes; OnEnable also sets changed, so whatever happened
 * in between is picked up. Start has to make powerNumList before any power digit can appear.
 */
#include "vask/zuv/manor/header/RoleInfoUIController.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/Callbacks.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/MainAssetBundleName.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/FighterEvents.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/manor/header/ZuvManorHeaderLiterals.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/PlayerHeadController.h"
#include "vask/zuv/player/module/PlayerHeads.h"
#include "vask/zuv/player/module/VIPOwner.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"

namespace vask::zuv::manor
{
namespace
{
namespace L = LudraLiterals;
using basal::domain::DomainUtil;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using Click = vask::widgets::UIEventListener::VoidDelegate;
using RoleEvent = player::PlayerEvents::E<vask::core::EventArgs*>;
using UpgradedEvent = player::PlayerEvents::E<player::PlayerUpgradedArgs*>;
using ResourceEvent = MainEvents::E<ResourceChangedArgs*>;

// Without an audio manager this stays silent and the click goes on.
void PlayOpenSound()
{
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(main::ZuvAudioName::COMMON_OPENUI(), false);
}

// Name and activation go together, because an earlier, shorter value may have switched the sprite
// off.
void ShowSprite(vask::widgets::UISprite* sprite, const std::string& name)
{
    sprite->set_spriteName(Kelto::Str(name));
    sprite->get_gameObject()->SetActive(true);
}

void Hide(vask::widgets::UISprite* sprite) { sprite->get_gameObject()->SetActive(false); }
}  // namespace

void RoleInfoUIController::Start()
{
    vask::widgets::UIEventListener::Get(Kelto::NotNull(bg.Get()))->onClick =
        Click::Bind<&RoleInfoUIController::ClickBgHandler>(this);
    vask::widgets::UIEventListener::Get(Kelto::NotNull(vipIcon.Get()))->onClick =
        Click::Bind<&RoleInfoUIController::ClickVIPHandler>(this);
    // UpdatePower returns while this list is null, so a fighter event that comes before Start
    // draws nothing and a later Redraw fills in the digits.
    powerNumList = Kelto::New<ObjectList>();
    player::PlayerEventsEX::GetPlayerEvents(this)->onPlayerFightersPowerChanged->Add(
        RoleEvent::Handler::Bind<&RoleInfoUIController::OnPlayerFightersPowerChangedHandler>(this));
}

void RoleInfoUIController::OnEnable()
{
    // ShowPowerAnime scales this grid, and a pulse cut short by disabling could leave it enlarged,
    // so enabling starts again from the normal size.
    if (vask::widgets::UIGrid* grid = powerGrid)
        grid->get_transform()->set_localScale(Vector3(1, 1, 1));
    player::PlayerEvents* events = player::PlayerEventsEX::GetPlayerEvents(this);
    events->onChangedRoleDomain->Add(RoleEvent::Handler::Bind<&RoleInfoUIController::OnChangedRoleDomainHandler>(this));
    events->onVIPLevelUpgraded->Add(RoleEvent::Handler::Bind<&RoleInfoUIController::OnChangedRoleDomainHandler>(this));
    events->onPlayerUpgraded->Add(UpgradedEvent::Handler::Bind<&RoleInfoUIController::OnPlayerUpgradedHandler>(this));
    fighter::FighterEventsEX::GetFighterEvents(this)->onFighterOwnerChanged->Add(
        RoleEvent::Handler::Bind<&RoleInfoUIController::FighterOwnerChangedHandler>(this));
    changed = true;
}

// Mirrors OnEnable, with one Remove for each Add there. The handlers are bound anew, so method and
// object must be the same as in the Add for the two to match. The power listener from Start is
// left in place.
void RoleInfoUIController::OnDisable()
{
    player::PlayerEvents* events = player::PlayerEventsEX::GetPlayerEvents(this);
    events->onChangedRoleDomain->Remove(
        RoleEvent::Handler::Bind<&RoleInfoUIController::OnChangedRoleDomainHandler>(this));
    events->onVIPLevelUpgraded->Remove(
        RoleEvent::Handler::Bind<&RoleInfoUIController::OnChangedRoleDomainHandler>(this));
    events->onPlayerUpgraded->Remove(UpgradedEvent::Handler::Bind<&RoleInfoUIController::OnPlayerUpgradedHandler>(this));
    fighter::FighterEventsEX::GetFighterEvents(this)->onFighterOwnerChanged->Remove(
        RoleEvent::Handler::Bind<&RoleInfoUIController::FighterOwnerChangedHandler>(this));
}

void RoleInfoUIController::ClickBgHandler(GameObject*)
{
    PlayOpenSound();
    Zuv::get_ViewManager()->OpenView(Kelto::Str(basal::ViewKeys::PLAYER_VIEW), nullptr);
}

// The sound comes first, so it plays even when there is no VIP owner to open the view.
void RoleInfoUIController::ClickVIPHandler(GameObject*)
{
    PlayOpenSound();
    if (auto* vip = DomainUtil::GD<player::VIPOwner>())
        vip->OpenVIPView(player::VIPViewType::VIP);
}

void RoleInfoUIController::OnChangedRoleDomainHandler(Info*) { changed = true; }

void RoleInfoUIController::OnPlayerUpgradedHandler(UpgradedInfo*) { changed = true; }

// Goes round the changed flag: the digits are rewritten, while name, level and badge stay as they
// are.
void RoleInfoUIController::FighterOwnerChangedHandler(Info*) { UpdatePower(); }

// Asks for the pulse and leaves the digits to UpdatePower. A rise from 1200 to 1250 passes the
// test, while an equal or lower power returns early. One open view of the three is enough, so the
// loop ends at the first.
void RoleInfoUIController::OnPlayerFightersPowerChangedHandler(Info*)
{
    auto* roster = DomainUtil::GD<fighter::FighterOwner>();
    basal::ViewManager* views = Zuv::get_ViewManager();
    if (roster == nullptr || views == nullptr || roster->get_Powers() - roster->get_OldPowers() < 1)
        return;
    for (const char* key : {basal::ViewKeys::TOTEM_VIEW, basal::ViewKeys::GENERAL_VIEW, basal::ViewKeys::WARE_VIEW})
        if (views->IsOpened(Kelto::Str(key)))
        {
            powerChanged = true;
            return;
        }
}

// Each flag is cleared before its work starts, so a change reported during that work sets it again
// and is handled on the next frame instead of being lost.
void RoleInfoUIController::Update()
{
    if (powerChanged)
    {
        powerChanged = false;
        ShowPowerAnime();
    }
    if (changed)
    {
        changed = false;
        Redraw();
    }
}

// Rewrites the whole header from the current domain state, whichever event asked for it. A Player
// is required here, while a missing VIP owner counts as level 0.
void RoleInfoUIController::Redraw()
{
    auto* self = Kelto::NotNull(DomainUtil::GD<player::Player>());
    // The name is the player's own typed text: it shows as typed, opening no
    // colour or link markup of the player's making.
    basal::ZuvLudraUtil::SetLabelText(nameLabel, vask::widgets::WexoText::EscapeSymbols(self->get_Name()),
                                      vask::widgets::UILabel::Effect::None);

    // Up to three level digits; the container moves left as they grow.
    const std::string level = std::to_string(self->get_Level());
    // Level 42 shows 4 in the first icon and 2 in the second, and hides the third. The text has at
    // least one character, so the first icon is shown at every redraw.
    vask::widgets::UISprite* digits[] = {levelIcon1, levelIcon2, levelIcon3};
    for (size_t i = 0; i < 3; ++i)
    {
        if (i < level.size())
            ShowSprite(Kelto::NotNull(digits[i]), std::string(L::kHeaderLevelDigitPrefix) + level[i]);
        else if (i > 0)
            Hide(Kelto::NotNull(digits[i]));
    }
    LudraEngine::Transform* container = Kelto::NotNull(levelContainer.Get());
    Vector3 at = container->get_localPosition();
    // Level 7 puts the container at -95, level 42 at -100 and level 100 at -110; y and z keep the
    // values read above.
    at.x = level.size() == 1 ? kLevelX1 : level.size() == 2 ? kLevelX2 : kLevelX3;
    container->set_localPosition(at);

    if (GameObject* head = playerHeadIcon)
        if (auto* portrait = head->GetComponent<player::PlayerHeadController>())
            portrait->SetIcon(self->GetHeadID(), true);

    // VIP 0: the zero badge alone; above it the plain badge and the number.
    auto* vip = DomainUtil::GD<player::VIPOwner>();
    const int32_t vipLevel = vip != nullptr ? vip->Level : 0;
    auto* badge = Kelto::NotNull(Kelto::NotNull(vipIcon.Get())->GetComponent<vask::widgets::UISprite>());
    GameObject* number = Kelto::NotNull(vipNumIcon.Get());
    if (vipLevel == 0)
    {
        badge->set_spriteName(Kelto::Str(std::string(L::kHeaderVIPPrefix) + "0"));
        number->SetActive(false);
    }
    else
    {
        badge->set_spriteName(Kelto::Str(L::kHeaderVIPPrefix));
        // ShowSprite also switches the number back on after a redraw at level 0 had hidden it.
        ShowSprite(Kelto::NotNull(number->GetComponent<vask::widgets::UISprite>()),
                   std::string(L::kHeaderVIPPrefix) + std::to_string(vipLevel));
    }
    // Catches up with power changes that came while the header was disabled and not listening for
    // them.
    UpdatePower();
}

// Writes the power as decimal text, one sprite a character, and reuses the sprites in
// powerNumList. Going from 980 to 1250 clones a fourth digit; going back to 980 keeps it in the
// list, inactive, for the next time.
void RoleInfoUIController::UpdatePower()
{
    auto* roster = DomainUtil::GD<fighter::FighterOwner>();
    vask::widgets::UIGrid* grid = powerGrid;
    if (roster == nullptr || grid == nullptr || powerNumList == nullptr)
        return;
    const std::string power = std::to_string(roster->get_Powers());
    while (powerNumList->get_Count() < static_cast<int32_t>(power.size()))
    {
        GameObject* digit = basal::ZuvLudraUtil::Clone(Kelto::NotNull(powerNum.Get()));
        digit->SetActive(true);
        powerNumList->Add(digit);
        grid->AddChild(digit->get_transform());
        // Set after AddChild, so that whatever the new parent did to the scale is overwritten.
        digit->get_transform()->set_localScale(Vector3(1, 1, 1));
    }
    for (int32_t i = 0; i < powerNumList->get_Count(); ++i)
    {
        GameObject* digit = powerNumList->get_Item(i);
        // Entry i of the list shows character i of the number, so the list must keep the order in
        // which the digits joined the grid.
        const bool shown = i < static_cast<int32_t>(power.size());
        digit->SetActive(shown);
        if (shown)
            Kelto::NotNull(digit->GetComponent<vask::widgets::UISprite>())
                ->set_spriteName(Kelto::Str(std::string(L::kHeaderPowerDigitPrefix) + power[static_cast<size_t>(i)]));
    }
}

// The growth runs from 0 to 0.2 s. The shrink starts at 0.1 s and takes 0.3 s, so the pulse is
// over after 0.4 s, back at the scale that OnEnable sets.
void RoleInfoUIController::ShowPowerAnime()
{
    GameObject* grid = Kelto::NotNull(powerGrid.Get())->get_gameObject();
    // Two parameter sets: the growth keeps its end while the shrink waits.
    TweenKit::Tweens::Start(grid, 0.2f, TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitScale), Vector3(2, 2, 2)));
    TweenKit::Tweens::Start(
        grid, 0.3f, TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitScale), Vector3(1, 1, 1))->SetDelay(0.1f));
}

void ResourceItemController::OnEnable()
{
    MainEventsEx::GetMainEvents(this)->onResourceChanged->Add(
        ResourceEvent::Handler::Bind<&ResourceItemController::ResourceChangedHandler>(this));
    // Makes the next Update fill in the number without waiting for a change event.
    changed = true;
}

void ResourceItemController::OnDisable()
{
    MainEventsEx::GetMainEvents(this)->onResourceChanged->Remove(
        ResourceEvent::Handler::Bind<&ResourceItemController::ResourceChangedHandler>(this));
}

// The event serves as a signal: a coin change flags a coin counter and leaves an energy counter
// alone. The amount is read later, in Update.
void ResourceItemController::ResourceChangedHandler(ChangedInfo* info)
{
    ResourceChangedArgs* args = Kelto::NotNull(info)->Args;
    if (args != nullptr && args->GetResourcesType() == type)
        changed = true;
}

// The number is read from the owner at drawing time, so after several changes in one frame the
// latest is shown. A ResourceOwner must exist by then.
void ResourceItemController::Update()
{
    if (!changed)
        return;
    changed = false;
    basal::domain::Resource* resource =
        Kelto::NotNull(DomainUtil::GD<basal::domain::ResourceOwner>())->GetResourceByType(type);
    std::string text = std::to_string(resource->get_Number());
    if (type == basal::domain::ResourcesType::ENERGY)
        text += std::string(L::kBoxCountSeparator) + std::to_string(resource->get_MaxNumber());
    basal::ZuvLudraUtil::SetLabelText(numText, Kelto::Str(text), vask::widgets::UILabel::Effect::None);
}

// Does nothing for resources other than energy. The load answers through LoadMessageBoxCallback,
// which does the opening.
void ResourceItemController::OnClick()
{
    basal::AssetStorage* storage = Zuv::get_AS();
    if (type != basal::domain::ResourcesType::ENERGY || storage == nullptr)
        return;
    storage->Load<GameObject>(main::MainAssetBundleName::BOX_UI(), Kelto::Str(L::kEnergyMessageBoxPrefab),
                              Kelto::New<basal::CallbackNoState<GameObject*>>(
                                  basal::CallbackNoState<GameObject*>::One::Bind<&ResourceItemController::LoadMessageBoxCallback>(
                                      this)));
}

void ResourceItemController::LoadMessageBoxCallback(GameObject* box)
{
    if (box == nullptr)
        return;
    // The bounds are measured when the prefab arrives, not at the click, so the box follows a
    // counter that has moved meanwhile. A centre of (1.0, 0.5) places the box at (0.7, 0.1), with
    // z unchanged.
    const LudraEngine::Bounds bounds = vask::widgets::WexoMath::CalculateAbsoluteWidgetBounds(get_transform());
    const Vector3 centre = bounds.get_center();
    MainEventsEx::GetMainEvents(this)->onRequestMessageBoxOpen->Trigger(
        this, RequestMessageBoxOpenEventArgs::Create(box, Vector3(centre.x - 0.3f, centre.y - 0.4f, centre.z), false));
}

// The sound comes before the type test, so a counter with nothing to buy still answers the click.
// The boxed type is the one parameter, and tells the buy box which resource is meant.
void ResourceItemController::AddBtnClickHandler(GameObject*)
{
    PlayOpenSound();
    if (type != basal::domain::ResourcesType::COIN && type != basal::domain::ResourcesType::ENERGY)
        return;
    auto* params = main::ConfirmBoxManager::Params::New(1);
    (*params)[0] = Kelto::Box(type);
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::BUY_RES_BOX, params);
}
}  // namespace vask::zuv::manor

KELTO_DEFINE(vask::zuv::manor::RoleInfoUIController)
KELTO_DEFINE(vask::zuv::manor::ResourceItemController)
