/*
 * Shows one fighter with its stars, power and name, and a live avatar that can be tapped.
 * set_Fighter starts a fiber that loads the avatar, then its shadow, and only the shadow's
 * callback places the pair; the labels are drawn separately in Update. As loads finish later, each
 * callback checks again that the component is active and has no avatar, and gives back what it
 * cannot use. Taps and ability changes set triggers on the avatar's animator, with fibers that
 * return it to idle. OnDisable stops the tap's fiber and releases the avatar.
 */
#include "vask/zuv/ware/ui/WareFighterView.h"

#include <string>

#include "LudraEngine/Animator.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Mesh.h"
#include "LudraEngine/Random.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/Callbacks.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battlestage/AvatarTriggers.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterAvatarManager.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"
#include "vask/zuv/fighter/screens/FighterPanels.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/ware/ui/WareScreenParts.h"
#include "vask/zuv/ware/ui/ZuvWareScreensLiterals.h"

namespace vask::zuv::ware
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::ZuvColor;
using LudraEngine::GameObject;
using Effect = vask::widgets::UILabel::Effect;
using screenparts::ComponentOf;

// The first two are positions in avatarStateList, the next two are state values. The list is 2, 3,
// 5, 1, so position 2 holds state 5 and position 3 holds state 1; a change to the list's order
// must be carried over here.
constexpr int32_t kCelebrateIndex = 2;
constexpr int32_t kIdleIndex = 3;
constexpr int32_t kCelebrate = 5;
constexpr int32_t kIdle = 1;
constexpr int32_t kInterfaceLayer = 5;
constexpr float kAvatarScale = 100;

void Repositioned(GameObject* grid)
{
    if (auto* layout = ComponentOf<vask::widgets::UIGrid>(grid))
        layout->Reposition();
}
}  // namespace

void WareFighterController::Ctor()
{
    avatarStateList = Kelto::New<States>();
    for (int32_t state : {2, 3, 5, 1})
        avatarStateList->Add(state);
}

void WareFighterController::Start()
{
    if (greyStar != nullptr && greyStarGrid != nullptr)
    {
        greyStarList = ZuvLudraUtil::GetShowGameObjectList(greyStar, kGreyStars, greyStarList, greyStarGrid, true);
        Repositioned(greyStarGrid);
    }
}

void WareFighterController::OnEnable()
{
    common::SetOnClick(avatarContainer, common::ClickHandler::Bind<&WareFighterController::OnClickAvatarHandler>(this));
    fighter::FighterEventsEX::GetFighterEvents(nullptr)->onFighterAbilityChanged->Add(
        fighter::FighterEvents::E<fighter::FighterAbilityChangedArgs*>::Handler::Bind<&WareFighterController::FighterAbilityChangedHandler>(this));
}

void WareFighterController::OnDisable()
{
    fighter::FighterEventsEX::GetFighterEvents(nullptr)->onFighterAbilityChanged->Remove(
        fighter::FighterEvents::E<fighter::FighterAbilityChangedArgs*>::Handler::Bind<&WareFighterController::FighterAbilityChangedHandler>(this));
    if (animeID != 0)
        Zuv::StopFiber(animeID);
    animeID = 0;
    Release();
}

// Disposes the avatar by its key in the avatar manager, the one LoadShadowCallback registers it
// under. Clearing the field is what lets DoLoad fetch another.
void WareFighterController::Release()
{
    AvatarReleases = AvatarReleases + 1;
    if (fighter::FighterAvatarManager* avatars = fighter::FighterAvatarManager::GetIns())
        avatars->DisposeAvatar(Kelto::Str(L::kWareAvatarKey));
    avatar = nullptr;
}

void WareFighterController::set_Fighter(fighter::Fighter* value)
{
    // The avatar is dropped only for a fighter with another ID. Setting the same fighter again
    // keeps it, and DoLoad then ends early.
    if (fighter != nullptr && value != nullptr && fighter->get_ID() != value->get_ID())
        Release();
    // A nonzero ID means an earlier load is still waiting at its first yield. It is stopped, so of
    // several calls in a row only the last one loads.
    if (coroutineID != 0)
        Zuv::StopFiber(coroutineID);
    coroutineID = value != nullptr ? Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(DoLoad(value))) : 0;
    fighter = value;
    isChanged = true;
}

void WareFighterController::Update()
{
    if (!isChanged || fighter == nullptr)
        return;
    isChanged = false;
    if (powerLabel != nullptr)
        ZuvLudraUtil::SetLabelText(powerLabel, System::Int32::ToString(fighter->get_Power()), ZuvColor::YELLOW, Effect::Shadow);
    if (lightStar != nullptr && lightStarGrid != nullptr)
    {
        // The stars lit are the fighter's own count, laid out apart from the grey ones, which
        // Start places once.
        lightStarList = ZuvLudraUtil::GetShowGameObjectList(lightStar, fighter->get_Star(), lightStarList, lightStarGrid, true);
        Repositioned(lightStarGrid);
    }
    common::SetSprite(fightAdept, fighter::screenparts::LowerName(util::Enums::GetName(fighter->get_Adept())));
    if (nameLabel != nullptr)
    {
        const basal::domain::FighterQuality quality = fighter->get_Quality();
        System::String* suffix = basal::domain::FighterQualitys::GetFighterQualityNumDesc(quality);
        const std::string name = vask::widgets::WexoText::EscapeSymbols(fighter->get_Name())->ToUTF8() +
                                 (suffix != nullptr ? suffix->ToUTF8() : std::string());
        ZuvLudraUtil::SetLabelText(nameLabel, Kelto::Str(name), basal::domain::FighterQualitys::GetZuvColor(quality), Effect::Shadow);
    }
}

// The references are held in locals because the fiber goes on after the call has returned, when
// the raw pointers alone would keep nothing alive.
Kelto::Enumerator WareFighterController::DoLoad(fighter::Fighter* shown)
{
    Kelto::Ref<WareFighterController> self = this;
    Kelto::Ref<fighter::Fighter> target = shown;
    co_yield nullptr;
    // From here on the fiber is past its wait, so set_Fighter must no longer try to stop it.
    self->coroutineID = 0;
    if (self->avatar != nullptr || target == nullptr)
        co_return;
    System::String* id = target->get_AvatarID();
    basal::AssetStorage* storage = Zuv::get_AS();
    if (storage == nullptr || id == nullptr || id->get_Length() == 0)
        co_return;
    self->AvatarLoads = self->AvatarLoads + 1;
    using Loaded = basal::CallbackNoState<GameObject*>;
    storage->Load<GameObject>(Kelto::Str(L::kStageAvatarBundlePrefix + id->ToUTF8()), id,
                              Kelto::New<Loaded>(Loaded::One::Bind<&WareFighterController::LoadAvatarCallback>(self.Get())));
}

void WareFighterController::LoadAvatarCallback(GameObject* loaded)
{
    if (loaded == nullptr)
        return;
    // The tab may have closed, or another avatar may have been placed, while this one loaded.
    if (!get_isActiveAndEnabled() || avatar != nullptr)
        return fighter::screenparts::GiveBack(loaded);
    using WithAvatar = Kelto::Delegate<void(GameObject*, GameObject*)>;
    // The avatar travels along as the load's state and is not placed until the shadow arrives.
    System::String* shadow = Kelto::Str(L::kBattleStageBundleNames[3]);
    Kelto::NotNull(Zuv::get_AS())
        ->Load<GameObject, GameObject*>(shadow, shadow, WithAvatar::Bind<&WareFighterController::LoadShadowCallback>(this), loaded);
}

void WareFighterController::LoadShadowCallback(GameObject* shadow, GameObject* loaded)
{
    // The same checks are needed again after the second load, and the avatar may have been
    // destroyed in the meantime. Both objects are given back, as neither has an owner yet.
    if (loaded == nullptr || !LudraEngine::Object::op_Implicit(loaded) || !get_isActiveAndEnabled() || avatar != nullptr)
    {
        fighter::screenparts::GiveBack(shadow);
        return fighter::screenparts::GiveBack(loaded);
    }
    avatar = loaded;
    // The shadow's height is the negated local y of the avatar: at y 0.5 it is put at -0.5. This
    // must be read before the avatar moves into the container.
    LudraEngine::Transform* placed = loaded->get_transform();
    // The shadow on the avatar's ground line, wherever it stands in its prefab.
    if (shadow != nullptr)
        ZuvLudraUtil::AddChild(loaded, shadow, LudraEngine::Vector3(0, -placed->get_localPosition().y, 0));
    // Taken before the avatar gets its new parent and written back afterwards, so a change made by
    // the parenting does not last. A prefab scale of 0.8 becomes 80.
    const LudraEngine::Vector3 scale = placed->get_localScale() * 1.0f * kAvatarScale;
    if (avatarContainer != nullptr)
        ZuvLudraUtil::AddChild(avatarContainer, loaded, LudraEngine::Vector3(0, 0, 0));
    placed->set_localScale(scale);
    auto* panel = GetComponentInParent<vask::widgets::UIPanel>();
    // One above the panel's starting queue, for example 3001 for 3000; without a panel it is 1.
    const int32_t queue = (panel != nullptr ? panel->startingRenderQueue : 0) + 1;
    // Passing true includes inactive children, so parts that are switched on later have the right
    // queue and layer as well.
    Kelto::Array<LudraEngine::Renderer*>* renderers = loaded->GetComponentsInChildren<LudraEngine::Renderer>(true);
    for (int32_t i = 0; i < renderers->get_Length(); ++i)
    {
        LudraEngine::Renderer* renderer = (*renderers)[i];
        if (LudraEngine::Material* material = renderer->get_sharedMaterial())
            material->set_renderQueue(queue);
        renderer->get_gameObject()->set_layer(kInterfaceLayer);
    }
    // Registered under the key that Release disposes; without this Release would not reach the
    // avatar.
    fighter::FighterAvatarManager::GetIns()->AddAvatar(Kelto::Str(L::kWareAvatarKey), loaded);
}

void WareFighterController::Trigger(int32_t state)
{
    GameObject* figure = avatar;
    if (figure == nullptr)
        return;
    if (auto* animator = figure->GetComponentInChildren<LudraEngine::Animator>())
        animator->SetTrigger(battlestage::AvatarTriggers::GetTriggerName(static_cast<battlestage::AvatarState>(state)));
}

// Picks a random state for the tap. The upper bound passed is 4 - 1 = 3, the position of idle.
void WareFighterController::OnClickAvatarHandler(GameObject*)
{
    // State 5 is the only one with a timed return to idle. A tap during it stops that fiber first,
    // as it would otherwise cut into the state chosen next.
    if (curIndex == kCelebrateIndex)
    {
        if (animeID != 0)
            Zuv::StopFiber(animeID);
        animeID = 0;
        curIndex = kIdleIndex;
        Trigger(avatarStateList->get_Item(kIdleIndex));
    }
    curIndex = LudraEngine::Random::Range(0, avatarStateList->get_Count() - 1);
    Trigger(avatarStateList->get_Item(curIndex));
    if (curIndex == kCelebrateIndex)
        animeID = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(DoAnime()));
}

// Returns to idle after one second. Clearing animeID at the end keeps OnDisable and the next tap
// from stopping a fiber that has finished.
Kelto::Enumerator WareFighterController::DoAnime()
{
    Kelto::Ref<WareFighterController> self = this;
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(1.0f);
    self->curIndex = kIdleIndex;
    self->Trigger(self->avatarStateList->get_Item(kIdleIndex));
    self->animeID = 0;
}

// Plays state 5 directly, without touching curIndex or animeID, so the tap logic does not take it
// for its own. The floating numbers need both the container and the arguments; the trigger does
// not.
void WareFighterController::FighterAbilityChangedHandler(AbilityInfo* info)
{
    Trigger(kCelebrate);
    fighter::FighterAbilityChangedArgs* args = info != nullptr ? info->Args.Get() : nullptr;
    if (animeContainer != nullptr && args != nullptr)
    {
        animeContainer->SetActive(true);
        if (auto* floating = animeContainer->GetComponent<fighter::FighterAnimeConroller>())
            floating->ShowAnime(args->GetAbilityList(), 20, -15, 105);
    }
    // This fiber's ID is not kept, so OnDisable does not stop it.
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(DoFighterAbilityAnime()));
}

Kelto::Enumerator WareFighterController::DoFighterAbilityAnime()
{
    Kelto::Ref<WareFighterController> self = this;
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(1.0f);
    // The avatar may have been released during the wait, in which case there is nothing to return
    // to idle.
    if (self->avatar != nullptr)
        self->Trigger(kIdle);
}
}  // namespace vask::zuv::ware

KELTO_DEFINE(vask::zuv::ware::WareFighterController)
