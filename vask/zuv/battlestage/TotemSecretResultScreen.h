// The totem challenge's result screen, loaded by the battlefield root in
// place of the victory or defeat screen after a totem battle: the effect and
// the word pop in, the banner unrolls, the guard team's destroyed share rises
// on its bar from the share before this fight to the one after, then the
// fight's awards pop in one by one. Disabling it hides everything again, so
// each showing starts hidden and reuses the award items it made before.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace TweenKit
{
class TweenEvent;
}
namespace vask::zuv::battle
{
class BattleResult;
}

namespace vask::zuv::battlestage
{
class StageBattler;

class TotemSecretResultUIController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    // The banner's height before and after it unrolls, and how long the
    // share takes to rise.
    static constexpr int32_t kBannerFrom = 25;
    static constexpr float kBannerTo = 450.0f;
    static constexpr float kRiseSeconds = 0.3f;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // The result shown by the next update's sequence.
    KELTO_METHOD_DECL(void, UpdateByData, (battle::BattleResult * shown));
    // The object shown at the scale and tweened back to its own size.
    KELTO_METHOD_DECL(void, ChangeScale, (LudraEngine::GameObject * star, LudraEngine::Vector3 scale));
    // The two labels from the share shown now.
    KELTO_METHOD_DECL(void, OnUpdate, ());
    KELTO_METHOD_DECL(void, OnRiseStep, (TweenKit::TweenEvent*)) { OnUpdate(); }
    KELTO_METHOD_DECL(void, SureBtnClickHandler, ());
    // By fighter type (the victory screen's order); the sequence shows no battlers.
    KELTO_METHOD_DECL(static int32_t, Comparor, (StageBattler * a, StageBattler* b));
    // The destroyed share shown, 0 to 1 (the rise tweens it).
    KELTO_PROPERTY_DECL(float, Progress, { return progress; }, { progress = value; })
    // The banner sprite's height as a float, which the tweening kit can move
    // (it moves float properties only; a widget's size is whole pixels).
    KELTO_PROPERTY_DECL(float, BannerHeight, ;, ;)

    KELTO_MEMBER(LudraEngine::GameObject*, effectContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, winIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, bg1);
    KELTO_MEMBER(LudraEngine::GameObject*, progressContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, oldBar);
    KELTO_MEMBER(LudraEngine::GameObject*, newBar);
    KELTO_MEMBER(LudraEngine::GameObject*, numLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, addLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, lineIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, awardContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, awardGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, awardItem);
    KELTO_MEMBER(LudraEngine::GameObject*, sureBtn);
    KELTO_MEMBER(ObjectList*, battlerItemList, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(ObjectList*, awardItemList, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(battle::BattleResult*, result, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, changed, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, intervalTime, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, runTime, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, oldProgress, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(uint32_t, animeID, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, progress, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

private:
    Kelto::Enumerator DoShow();
};
}  // namespace vask::zuv::battlestage
