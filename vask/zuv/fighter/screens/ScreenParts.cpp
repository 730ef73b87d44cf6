/*
 * Builds and animates the pieces that several fighter panels draw alike, and decides whether a
 * star can rise. The functions keep no state: they work on the objects and lists passed in and
 * read the star limit and costs afresh at each call. DrawChips, CanRiseStar and ConfirmStarRise
 * look at the same soul stone cost, so the count shown and the button's answer agree. A floating
 * text is cloned, animated and then handed to GiveBack by its own tween, so its caller has nothing
 * to clean up.
 */
#include "vask/zuv/fighter/screens/ScreenParts.h"

#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"
#include "vask/zuv/fighter/screens/ZuvFighterScreensLiterals.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::fighter::screenparts
{
namespace
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;

}  // namespace

void SetShadowed(LudraEngine::GameObject* label, const std::string& text)
{
    if (label != nullptr)
        basal::ZuvLudraUtil::SetLabelText(label, Kelto::Str(text), vask::widgets::UILabel::Effect::Shadow);
}

// The template is entry 0 and copies start at 1, so a count of 5 makes four copies and a count of
// 0 still lists the template. Entries are appended to whatever the list holds. The template is not
// added to the grid here, so it lines up with its copies if the grid is already its parent.
void FillTemplateRow(ObjectList* list, GameObject* first, vask::widgets::UIGrid* grid, int32_t count)
{
    list->Add(Kelto::NotNull(first));
    for (int32_t i = 1; i < count; ++i)
    {
        GameObject* copy = basal::ZuvLudraUtil::Clone(first);
        if (grid != nullptr)
            grid->AddChild(copy->get_transform());
        copy->get_transform()->set_localScale(LudraEngine::Vector3(1, 1, 1));
        list->Add(copy);
    }
    if (grid != nullptr)
        grid->Reposition();
}

// Takes just the object: a list that still holds it keeps its entry, which the caller has to drop.
void GiveBack(GameObject* go)
{
    if (!LudraEngine::Object::op_Implicit(go))
        return;
    go->SetActive(false);
    if (basal::AssetStorage* storage = Zuv::get_AS())
        storage->Back(go);
    else
        LudraEngine::Object::Destroy(go);
}

void FloatBubble(GameObject* bubbleTemplate, GameObject* parent, System::String* text, LudraEngine::Vector3 from,
                 LudraEngine::Vector3 to, float seconds)
{
    GameObject* bubble = basal::ZuvLudraUtil::Clone(Kelto::NotNull(bubbleTemplate));
    bubble->get_transform()->set_parent(Kelto::NotNull(parent)->get_transform());
    // Scale and position are local to the parent, so they are set after it.
    bubble->get_transform()->set_localScale(LudraEngine::Vector3(1, 1, 1));
    bubble->get_transform()->set_localPosition(from);
    // The template may be hidden, as a copy source usually is, so the copy is switched on
    // explicitly.
    bubble->SetActive(true);
    basal::ZuvLudraUtil::SetLabelText(bubble, text, vask::widgets::UILabel::Effect::Shadow);
    // The callback runs seconds later, so it keeps the bubble through a handle. If the bubble was
    // destroyed meanwhile, GiveBack finds that out and does nothing.
    Kelto::Handle<GameObject> risen(bubble);
    TweenKit::TweenArgs* rise = TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitPosition), to);
    rise->SetOnComplete(TweenKit::TweenArgs::Complete::FromLambda([risen](TweenKit::TweenEvent*) { GiveBack(risen.Get()); }));
    TweenKit::Tweens::Start(bubble, seconds, rise);
    // Same duration as the rise, so the text is fully faded when it is given back. The completion
    // sits on the rise alone; on both tweens it would give the bubble back twice.
    TweenKit::Tweens::Start(bubble, seconds, TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitAlpha), 0.0f));
}

// PURPLE_2 becomes "purple_2", split at index 6: frame "purple", badge "purple_2". ORANGE has no
// underscore, so substr takes the whole name and the badge is hidden.
void DrawQualityFrame(GameObject* frame, GameObject* badge, const char* prefix, basal::domain::FighterQuality quality)
{
    const std::string name = LowerName(util::Enums::GetName(quality));
    const std::string::size_type step = name.find('_');
    common::SetSprite(frame, prefix + name.substr(0, step));
    common::SetShown(badge, step != std::string::npos);
    if (step != std::string::npos)
        common::SetSprite(badge, prefix + name);
}

std::string AbilityValue(basal::domain::FightAbility type, int32_t value)
{
    // Integer division drops the remainder: 1250 shows as 12 and 99 as 0, each with the suffix.
    const bool hundredths = type == basal::domain::FightAbility::CURE || type == basal::domain::FightAbility::CRIT_DAM_PCT;
    return hundredths ? std::to_string(value / 100) + L::kFighterPercentSuffix : std::to_string(value);
}

std::string GainText(basal::domain::Ability* gain)
{
    return Kelto::NotNull(gain)->GetDesc()->ToUTF8() + L::kFighterGainPrefix + AbilityValue(gain->GetAbilityType(), gain->GetValue());
}

void DrawChips(GameObject* label, vask::widgets::UISlider* bar, Fighter* fighter)
{
    // The top star is handled before the cost is asked for, since no further star is left to pay
    // for.
    if (fighter->get_Star() >= Roster()->get_MaxStar())
    {
        SetShadowed(label, L::kFighterStarMaxCaption);
        if (bar != nullptr)
            bar->set_value(1.0f);
        return;
    }
    basal::domain::DemandResult* chips = fighter->GetFirstUpStarGoodsCost();
    // Without a cost the label and bar keep what they showed before.
    if (chips == nullptr)
        return;
    SetShadowed(label, std::to_string(chips->GetCurrentValue()) + L::kFighterCountSeparator + std::to_string(chips->GetExpectValue()));
    // With 15 held of 20 the bar stands at 0.75.
    if (bar != nullptr)
        bar->set_value(Ratio(chips->GetCurrentValue(), chips->GetExpectValue()));
}

bool CanRiseStar(Fighter* fighter)
{
    if (fighter == nullptr || fighter->get_Star() >= Roster()->get_MaxStar())
        return false;
    basal::domain::DemandResult* chips = fighter->GetFirstUpStarGoodsCost();
    // Holding exactly the needed number is enough: 20 of 20 gives true. No cost entry means no
    // rise.
    return chips != nullptr && chips->GetCurrentValue() >= chips->GetExpectValue();
}

void ConfirmStarRise(System::Object* sender, Fighter* fighter, Kelto::Delegate<void()>* sure)
{
    if (fighter == nullptr)
        return;
    // Tested before CanRiseStar, which is also false at the top star and would lead to the soul
    // stone tip instead.
    if (fighter->get_Star() >= Roster()->get_MaxStar())
        return Tip(sender, L::kFighterStarMaxTip);
    if (!CanRiseStar(fighter))
        return Tip(sender, L::kFighterChipShortTip);
    // The coins are just named in the question and not compared with what the player holds. A
    // missing cost reads as 0.
    basal::domain::DemandResult* coins = fighter->GetFirstUpStarResCost();
    auto* params = Kelto::Array<System::Object*>::New(2);
    (*params)[0] = Kelto::Str(L::kFighterRiseConfirmPrefix + std::to_string(coins != nullptr ? coins->GetExpectValue() : 0) +
                              L::kFighterRiseConfirmSuffix);
    (*params)[1] = sure;
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::DEFAULT_BOX, params);
}

void RevealNewestStar(ObjectList* stars, Fighter* fighter)
{
    if (stars == nullptr || fighter == nullptr)
        return;
    // Stars count from 1 and the list from 0: a third star is entry 2. The fighter must already
    // carry its new star. No stars, or a list shorter than the star, leaves the row as it is.
    const int32_t newest = fighter->get_Star() - 1;
    if (newest < 0 || newest >= stars->get_Count())
        return;
    GameObject* star = stars->get_Item(newest);
    star->SetActive(true);
    // The size is set at once while the tween waits, so the star stands large for 0.2 s and
    // settles 0.3 s after the call.
    star->get_transform()->set_localScale(LudraEngine::Vector3(2.5f, 2.5f, 2.5f));
    TweenKit::Tweens::Start(star, 0.1f,
                            TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitScale), LudraEngine::Vector3(1, 1, 1))->SetDelay(0.2f));
}
}  // namespace vask::zuv::fighter::screenparts
