/*
 * Draws a totem's promotion tab and sends its quality and star upgrades to the server.
 * UpdateByData stores the totem and sets a flag, and the next Update does the drawing, so several
 * calls within a frame cost one redraw. The answers to requests draw nothing themselves: a new
 * quality shows at the next UpdateByData, where the difference from oldQuality starts the effect.
 * A star that was just won is hidden by Update and revealed when its pop box closes. Ability gains
 * arrive through an event, wait in a queue and rise as bubbles while the panel is enabled.
 */
#include "vask/zuv/fighter/screens/FighterTotemPanel.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/fighteritem/ZuvCampaignFighterItemLiterals.h"
#include "vask/zuv/common/MenuController.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/screens/FighterChipBox.h"
#include "vask/zuv/fighter/screens/ScreenParts.h"
#include "vask/zuv/fighter/screens/ZuvFighterScreensLiterals.h"

namespace vask::zuv::fighter
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::FighterQuality;
using basal::domain::ZuvColor;
using common::PlaySound;
using common::SetShown;
using common::SetSprite;
using LudraEngine::GameObject;
using Effect = vask::widgets::UILabel::Effect;
using screenparts::ComponentOf;
using screenparts::Roster;
using screenparts::Tip;

constexpr int32_t kTotemStars = 5;
constexpr int32_t kTotemBubbleFrames = 16;
constexpr float kTotemBubbleSeconds = 2.0f;
// The id of the pop box whose closing reveals the newest star; the close handler ignores other
// ids.
constexpr int32_t kTotemStarBox = 50;
}  // namespace

// Runs once, with starItemList as the mark that it has. Update also calls it before a redraw,
// since Redraw and DrawPower use both lists without a null check.
void TotemPromoteContainerController::Start()
{
    if (starItemList != nullptr)
        return;
    powerNumIconList = Kelto::New<ObjectList>();
    starItemList = Kelto::New<ObjectList>();
    screenparts::FillTemplateRow(starItemList, starItem, ComponentOf<vask::widgets::UIGrid>(starContainer), kTotemStars);
}

// The handlers are bound anew on every call, so Remove has to recognise the earlier ones by target
// and method, not by identity. Add and Remove share the bindings here so that the two sides cannot
// drift apart.
void TotemPromoteContainerController::Listen(bool on)
{
    auto* raised = FighterEvents::E<FighterAbilityChangedArgs*>::Handler::Bind<
        &TotemPromoteContainerController::FighterAbilityChangedHandler>(this);
    auto* closed =
        MainEvents::E<RequestPopBoxCloseArgs*>::Handler::Bind<&TotemPromoteContainerController::RequestPopBoxCloseHandler>(this);
    if (on)
    {
        FighterEvents::get_INS()->onFighterAbilityChanged->Add(raised);
        MainEvents::get_INS()->onRequestPopBoxClose->Add(closed);
        return;
    }
    FighterEvents::get_INS()->onFighterAbilityChanged->Remove(raised);
    MainEvents::get_INS()->onRequestPopBoxClose->Remove(closed);
}

void TotemPromoteContainerController::OnEnable()
{
    Listen(true);
}

void TotemPromoteContainerController::OnDisable()
{
    // Gains still waiting are dropped; otherwise they would float up when the panel is next shown,
    // perhaps over another totem.
    if (bubbleInfoQueue != nullptr)
        bubbleInfoQueue->Clear();
    Listen(false);
}

void TotemPromoteContainerController::UpdateByData(Fighter* value)
{
    if (value == nullptr)
        return;
    // For another totem the old quality starts at its present one, so merely switching plays no
    // effect. For the same id it keeps the quality last drawn, so a raise is noticed in Redraw.
    // The test must come before fighter is replaced.
    if (fighter == nullptr || fighter->get_ID() != value->get_ID())
        oldQuality = value->get_Quality();
    fighter = value;
    changed = true;
}

void TotemPromoteContainerController::Update()
{
    // The counter advances only while something is queued, because && stops before the increment
    // on an empty queue. Starting from 0, a bubble leaves on the 16th frame.
    if (bubbleInfoQueue != nullptr && bubbleInfoQueue->get_Count() > 0 && ++bubbleTime >= kTotemBubbleFrames)
    {
        bubbleTime = 0;
        FloatBubble();
    }
    if (changed && fighter != nullptr)
    {
        changed = false;
        Start();
        Redraw();
    }
    // Must follow the redraw, which lights every star below the totem's count and would show the
    // new one again. At 3 stars the newest is index 2; at 0 stars the index is -1 and nothing is
    // hidden.
    if (hideLastStar && fighter != nullptr && starItemList != nullptr)
    {
        hideLastStar = false;
        const int32_t newest = fighter->get_Star() - 1;
        if (newest >= 0 && newest < starItemList->get_Count())
            starItemList->get_Item(newest)->SetActive(false);
    }
}

void TotemPromoteContainerController::FloatBubble()
{
    // The text is taken out even without a label, so the queue still drains. The caller has made
    // sure that it is not empty. A bubble rises 150 units in 2 seconds, longer than 16 frames
    // normally last, so several can be in the air together.
    System::String* text = bubbleInfoQueue->Dequeue();
    if (bubbleLabel == nullptr)
        return;
    screenparts::FloatBubble(bubbleLabel, get_gameObject(), text, LudraEngine::Vector3(-125, -45, 0), LudraEngine::Vector3(-125, 105, 0),
                             kTotemBubbleSeconds);
}

void TotemPromoteContainerController::OnComplete(GameObject* bubble)
{
    screenparts::GiveBack(bubble);
}

void TotemPromoteContainerController::DrawPower()
{
    // The old digits are given back before new ones are made, so a shorter number leaves none
    // behind. A power of 1230 makes four copies, whose sprite names are 1, 2, 3 and 0.
    for (int32_t i = 0, n = powerNumIconList->get_Count(); i < n; ++i)
        screenparts::GiveBack(powerNumIconList->get_Item(i));
    powerNumIconList->Clear();
    if (powerNumIcon == nullptr)
        return;
    auto* grid = ComponentOf<vask::widgets::UIGrid>(powerNumContainer);
    // Every digit of the power, however many the row was made for.
    for (char digit : std::to_string(fighter->get_Power()))
    {
        GameObject* copy = ZuvLudraUtil::Clone(powerNumIcon);
        powerNumIconList->Add(copy);
        copy->SetActive(true);
        if (grid != nullptr)
            grid->AddChild(copy->get_transform());
        // Set after the copy has joined the grid, since a local scale is relative to the parent.
        copy->get_transform()->set_localScale(LudraEngine::Vector3(1, 1, 1));
        if (auto* sprite = copy->GetComponent<vask::widgets::UISprite>())
        {
            sprite->set_spriteName(Kelto::Str(std::string(1, digit)));
            sprite->MakePixelPerfect();
        }
    }
    if (grid != nullptr)
        grid->Reposition();
}

// Expects a fighter and filled lists, which Update guarantees by its test and its call of Start.
void TotemPromoteContainerController::Redraw()
{
    Fighter* shown = fighter;
    DrawPower();
    System::String* avatarID = shown->get_AvatarID();
    SetSprite(icon, L::kFighterTotemPicturePrefix + (avatarID != nullptr ? avatarID->ToUTF8() : std::string()));
    for (int32_t j = 0, n = starItemList->get_Count(); j < n; ++j)
        starItemList->get_Item(j)->SetActive(j < shown->get_Star());
    const FighterQuality quality = shown->get_Quality();
    const bool top = quality >= Roster()->get_MaxQuality();
    SetShown(qualityContainer, !top);
    SetShown(maxQualityContainer, top);
    // Compared before oldQuality is overwritten two steps later, so the effect plays once per
    // change and not at each redraw.
    if (quality != oldQuality)
        ShowEffect();
    oldQuality = quality;
    screenparts::DrawQualityFrame(curBg, curQualityIcon, L::kFighterItemFramePrefix, quality);
    if (main::IconManager* icons = Zuv::IconManager)
        for (GameObject* go : {curIcon.Get(), nextIcon.Get()})
            if (auto* sprite = ComponentOf<vask::widgets::UISprite>(go))
                icons->GetUIIcon(sprite, shown->get_ItemID());
    // At the top there is no next quality, so adding 1 would leave the range the roster allows.
    if (!top)
        screenparts::DrawQualityFrame(nextBg, nextQualityIcon, L::kFighterItemFramePrefix,
                                      static_cast<FighterQuality>(static_cast<int32_t>(quality) + 1));
    if (basal::domain::DemandResult* cost = shown->GetFirstUpgradeQualityGoodsCost())
    {
        if (main::IconManager* icons = Zuv::IconManager)
            if (auto* sprite = ComponentOf<vask::widgets::UISprite>(costIcon))
                icons->GetUIIcon(sprite, cost->GetItemID());
        // Shows held and needed amounts, so 3 held of 10 needed puts the separator between 3 and
        // 10 and turns the text red.
        if (costLabel != nullptr)
            ZuvLudraUtil::SetLabelText(costLabel,
                                       Kelto::Str(std::to_string(cost->GetCurrentValue()) + L::kFighterCountSeparator +
                                                  std::to_string(cost->GetExpectValue())),
                                       cost->IsSatisfy() ? ZuvColor::WHITE : ZuvColor::RED, Effect::Shadow);
    }
    // Just the name is escaped, so that symbols in it are shown as they are and not read as label
    // markup.
    if (nameLabel != nullptr)
        ZuvLudraUtil::SetLabelText(nameLabel,
                                   Kelto::Str(vask::widgets::WexoText::EscapeSymbols(shown->get_Name())->ToUTF8() +
                                              basal::domain::FighterQualitys::GetFighterQualityNumDesc(quality)->ToUTF8()),
                                   basal::domain::FighterQualitys::GetZuvColor(quality), Effect::Shadow);
    screenparts::DrawChips(chipLabel, ComponentOf<vask::widgets::UISlider>(chipBar), shown);
    SetShown(upgradeRedPoint, CanUpgrade());
    SetShown(riseUpgradePoint, CanRise());
}

// Decides the red dot. Reaching the level exactly is enough: with 20 needed, 20 passes and 19 does
// not. A totem without a goods cost gives false.
bool TotemPromoteContainerController::CanUpgrade()
{
    if (fighter == nullptr)
        return false;
    basal::domain::DemandResult* cost = fighter->GetFirstUpgradeQualityGoodsCost();
    return cost != nullptr && cost->IsSatisfy() && fighter->get_Quality() < Roster()->get_MaxQuality() &&
           fighter->get_Level() >= FighterOwner::GetUpgradeQualityLevel(fighter->get_Quality());
}

bool TotemPromoteContainerController::CanRise()
{
    return screenparts::CanRiseStar(fighter);
}

void TotemPromoteContainerController::ShowEffect()
{
    if (auto* controller = ComponentOf<common::UIEffectController>(effect))
        controller->Show(true);
}

void TotemPromoteContainerController::UpgradeBtnClickHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    Fighter* shown = fighter;
    if (shown == nullptr)
        return;
    // The top quality is tested first, so the level is looked up only for a quality that can still
    // be left. The conditions match CanUpgrade apart from the goods.
    if (shown->get_Quality() >= Roster()->get_MaxQuality())
        return Tip(this, L::kFighterQualityMaxTip);
    const int32_t needed = FighterOwner::GetUpgradeQualityLevel(shown->get_Quality());
    if (shown->get_Level() < needed)
        return Tip(this, (L::kFighterTotemLevelTipPrefix + std::to_string(needed) + L::kFighterTotemLevelTipSuffix).c_str());
    Kelto::NotNull(Zuv::GetService<server::FighterService>())
        ->UpgradeQuality(shown->get_ID(),
                         server::ResponseCallback::Bind<&TotemPromoteContainerController::UpgradeQualityResponseCallback>(this));
}

void TotemPromoteContainerController::UpgradeQualityResponseCallback(basal::ZuvResponse* response)
{
    if (response != nullptr && response->get_Succeed())
        PlaySound(main::ZuvAudioName::COMMON_EVOLVE());
}

// Sends nothing yet: ConfirmStarRise receives sureHandler, which makes the request.
void TotemPromoteContainerController::RiseBtnClickHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    screenparts::ConfirmStarRise(this, fighter, Kelto::Delegate<void()>::Bind<&TotemPromoteContainerController::sureHandler>(this));
}

void TotemPromoteContainerController::sureHandler()
{
    // The totem is read when this runs, not when the button was pressed, and it must not be null.
    Fighter* shown = Kelto::NotNull(fighter.Get());
    Kelto::NotNull(Zuv::GetService<server::FighterService>())
        ->UpgradeStar(shown->get_ID(), server::ResponseCallback::Bind<&TotemPromoteContainerController::ResponseCallback>(this));
}

// A null or failed answer leaves the stars as they are. On success the flag makes Update hide star
// number get_Star, so the totem must already hold the raised count by then: from 2 to 3 stars,
// index 2 goes dark.
void TotemPromoteContainerController::ResponseCallback(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    PlaySound(main::ZuvAudioName::COMMON_EVOLVE());
    hideLastStar = true;
}

void TotemPromoteContainerController::AddBtnClickHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    // Without a totem the click makes its sound and opens no box.
    if (Fighter* shown = fighter)
        OpenChipBox(this, shown->GetFirstUpStarGoodsCost(), shown->get_Star());
}

void TotemPromoteContainerController::FighterAbilityChangedHandler(AbilityInfo* info)
{
    FighterAbilityChangedArgs* args = info != nullptr ? info->Args : nullptr;
    FighterAbilityChangedArgs::Abilities* gains = args != nullptr ? args->GetAbilityList() : nullptr;
    if (gains == nullptr)
        return;
    // The queue is made at the first gain, which is why Update and OnDisable test it for null.
    // Three gains arriving together on an empty queue with the counter at 0 leave on frames 16, 32
    // and 48.
    if (bubbleInfoQueue == nullptr)
        bubbleInfoQueue = Kelto::New<TextQueue>();
    for (int32_t i = 0, n = gains->get_Count(); i < n; ++i)
        if (basal::domain::Ability* gain = gains->get_Item(i))
            bubbleInfoQueue->Enqueue(Kelto::Str(screenparts::GainText(gain)));
}

// The other half of hideLastStar: the star stays dark while the box is open and appears once it
// closes.
void TotemPromoteContainerController::RequestPopBoxCloseHandler(PopBoxCloseInfo* info)
{
    RequestPopBoxCloseArgs* args = info != nullptr ? info->Args : nullptr;
    if (args != nullptr && args->get_ID() == kTotemStarBox)
        screenparts::RevealNewestStar(starItemList, fighter);
}
}  // namespace vask::zuv::fighter

KELTO_DEFINE(vask::zuv::fighter::TotemPromoteContainerController)
