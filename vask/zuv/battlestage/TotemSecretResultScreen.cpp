/*
 * Plays the totem battle's result as one timed coroutine. UpdateByData stores a result and raises
 * a flag, Update offers DoShow to the shared sequence helper, and DoShow reveals the parts in
 * turn, with waits between the stages. While the share rises, the tweening kit writes the progress
 * and banner height properties by name and calls back to refresh the labels. OnDisable stops the
 * sequence and hides what it showed.
 */
#include "vask/zuv/battlestage/TotemSecretResultScreen.h"

#include <string>

#include "LudraEngine/Transform.h"
#include "LudraEngine/YieldInstructions.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Kelto/System/Number.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/battlestage/battle/BattleResult.h"
#include "vask/zuv/battlestage/BattleResultScreens.h"
#include "vask/zuv/battlestage/ScreenParts.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"
#include "vask/zuv/totemsecret/TotemSecret.h"
#include "vask/zuv/totemsecret/ZuvTotemsecretLiterals.h"

namespace vask::zuv::battlestage
{
namespace totemresult
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using screenparts::IntoGrid;
using screenparts::Reposition;
using screenparts::Reused;
using screenparts::SetText;
using screenparts::Show;

System::Object* Wait(float seconds)
{
    return Kelto::New<LudraEngine::WaitForSeconds>(seconds);
}

// A share of 0 to 1 in per cent.
std::string Percent(float share)
{
    // A share of 0.25 is formatted as 25; the callers add the per cent sign.
    return System::Single::ToString(share * 100.0f, Kelto::Str(L::kTotemPercentFormat))->ToUTF8();
}

vask::widgets::UIProgressBar* BarOf(GameObject* go)
{
    // Gives null for an unset object as well as for one without the component, so callers need a
    // single check.
    return LudraEngine::Object::op_Implicit(go) ? go->GetComponent<vask::widgets::UIProgressBar>() : nullptr;
}

vask::widgets::UISprite* SpriteOf(GameObject* go)
{
    return LudraEngine::Object::op_Implicit(go) ? go->GetComponent<vask::widgets::UISprite>() : nullptr;
}

vask::widgets::UIGrid* GridOf(GameObject* go)
{
    return LudraEngine::Object::op_Implicit(go) ? go->GetComponent<vask::widgets::UIGrid>() : nullptr;
}
}  // namespace totemresult
using namespace totemresult;

void TotemSecretResultUIController::Start()
{
    screenparts::StartSequence(this, L::kTotemResultPopSecondsKey, L::kTotemResultIntervalSecondsKey);
}

void TotemSecretResultUIController::Update()
{
    screenparts::RunSequenceOnChange(this, [this] { return DoShow(); });
}

void TotemSecretResultUIController::OnDisable()
{
    // Stopped before the hiding, so that no later step of the sequence shows a part again.
    screenparts::StopSequence(this);
    for (GameObject* part : {effectContainer.Get(), winIcon.Get(), bg1.Get(), progressContainer.Get(), lineIcon.Get(),
                             awardContainer.Get(), sureBtn.Get()})
        Show(part, false);
    // Either list may still be null here. The items are only hidden and stay in their lists, where
    // DoShow finds them again by position.
    for (ObjectList* items : {battlerItemList.Get(), awardItemList.Get()})
        for (int32_t i = 0; items != nullptr && i < items->get_Count(); ++i)
            Show(items->get_Item(i), false);
}

void TotemSecretResultUIController::UpdateByData(battle::BattleResult* shown)
{
    // The result is stored before the flag is raised, so a sequence started by the flag has its
    // data.
    result = Kelto::NotNull(shown);
    changed = true;
}

void TotemSecretResultUIController::ChangeScale(GameObject* star, Vector3 scale)
{
    screenparts::PopIn(star, scale, runTime);
}

float TotemSecretResultUIController::get_BannerHeight()
{
    vask::widgets::UISprite* banner = SpriteOf(bg1);
    return banner != nullptr ? static_cast<float>(banner->get_height()) : 0.0f;
}

void TotemSecretResultUIController::set_BannerHeight(float value)
{
    // The cast drops the fraction, so a tweened 449.9 sets 449 pixels; without a banner sprite the
    // write does nothing.
    if (vask::widgets::UISprite* banner = SpriteOf(bg1))
        banner->set_height(static_cast<int32_t>(value));
}

void TotemSecretResultUIController::OnUpdate()
{
    // Runs on each step of the rise. With an old share of 0.25 and a current one of 0.40, the
    // labels stand at 40 and a gain of 15.
    SetText(numLabel, Percent(progress) + L::kFighterPercentSuffix);
    SetText(addLabel, L::kFighterGainPrefix + Percent(progress - oldProgress) + L::kFighterPercentSuffix);
}

void TotemSecretResultUIController::SureBtnClickHandler()
{
    screenparts::LeaveBattle();
}

int32_t TotemSecretResultUIController::Comparor(StageBattler* a, StageBattler* b)
{
    return BattleResultWinUIController::Comparor(a, b);
}

Kelto::Enumerator TotemSecretResultUIController::DoShow()
{
    // Holds this showing's result across the waits, so a later UpdateByData cannot change the
    // awards halfway through.
    Kelto::Ref<battle::BattleResult> shown = Kelto::NotNull(result.Get());
    Vector3 s(0.1f, 0.1f, 0.1f);
    ChangeScale(effectContainer, s);
    // The wait covers the pop's own runTime plus a pause, so the next part starts after this one
    // has settled.
    co_yield Wait(intervalTime + runTime);
    ChangeScale(winIcon, s);
    co_yield Wait(intervalTime + runTime);

    // The banner unrolls under the button; the share rises from before the
    // fight to after it.
    if (vask::widgets::UISprite* banner = SpriteOf(bg1))
    {
        bg1->SetActive(true);
        // The tween is given only its end value, so the starting height has to be set first.
        banner->set_height(kBannerFrom);
        TweenKit::Tweens::Start(get_gameObject(), runTime,
                                TweenKit::TweenArgs::Make(Kelto::Str(L::kTotemResultBannerProperty), kBannerTo));
    }
    ChangeScale(sureBtn, s);
    Show(progressContainer, true);
    auto* totems = basal::domain::DomainUtil::GD<totemsecret::TotemSecretOwner>();
    totemsecret::TotemSecretInfo* totem = totems != nullptr ? totems->CurrTotemSecretInfo.Get() : nullptr;
    // Without a current totem the bars and labels are left alone, and the sequence still goes on
    // to the awards.
    if (totem != nullptr)
    {
        // oldProgress stays at this value as the base for the gain, while progress is moved by the
        // tween below. Both bars start here, and only newBar rises.
        progress = oldProgress = totem->GetOldHPPercent();
        for (GameObject* bar : {oldBar.Get(), newBar.Get()})
            if (vask::widgets::UIProgressBar* shownBar = BarOf(bar))
                shownBar->set_value(progress);
        SetText(numLabel, Percent(progress) + L::kFighterPercentSuffix);
        SetText(addLabel, Percent(progress) + L::kFighterPercentSuffix);
        const float after = totem->GetHPPercent();
        if (BarOf(newBar) != nullptr)
            TweenKit::Tweens::Start(newBar, kRiseSeconds, TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitValue), after));
        // Runs beside the bar's tween with the same length and end value, so the numbers keep step
        // with the bar. It starts even when newBar has no progress bar, since the labels depend on
        // it.
        TweenKit::Tweens::Start(get_gameObject(), kRiseSeconds,
                                TweenKit::TweenArgs::Make(Kelto::Str(L::kTotemResultProgressProperty), after)
                                    ->SetOnUpdate(TweenKit::TweenArgs::Complete::Bind<&TotemSecretResultUIController::OnRiseStep>(this)));
    }
    Show(lineIcon, true);
    // Waits only the pause and not kRiseSeconds, so the awards may begin while the share is still
    // rising.
    co_yield Wait(intervalTime);

    // The fight's awards, one after another, each shrinking from double size.
    Show(awardContainer, true);
    battle::BattleResult::Awards* awards = shown->get_OtherAwardList();
    s = Vector3(2, 2, 2);
    vask::widgets::UIGrid* grid = GridOf(awardGrid);
    for (int32_t j = 0; awards != nullptr && j < awards->get_Count(); ++j)
    {
        // Comes before each award, the first included, so one pop has its runTime before the next
        // begins.
        co_yield Wait(runTime);
        // Item j serves award j, which lets a later showing refill the items made earlier instead
        // of adding more.
        GameObject* item = Reused(awardItemList, j, awardItem);
        IntoGrid(grid, item);
        item->SetActive(true);
        // The award template must carry a BattleAwardItemController, as the result is used without
        // a fallback.
        Kelto::NotNull(item->GetComponent<BattleAwardItemController>())->UpdateByData(awards->get_Item(j));
        ChangeScale(item, s);
    }
    // Reached once, after the last award, and also when there were none.
    Reposition(grid);
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE_NAMED(vask::zuv::battlestage::TotemSecretResultUIController, "", "TotemSecretResultUIController")
