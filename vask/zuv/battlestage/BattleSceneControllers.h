// The behaviours on the battle scene's prefabs as far as the stage's root
// element uses them: the root prefab's camera and stage object (figures,
// backgrounds and effects share the stage object and are ordered by
// depth) and its three tips, and the battle screen's counters, operation
// area, skill area, waiting-time area and energy gauge. The cut-in's and
// the drop boxes' pictures and the screen's own updates come with the
// battle screens: until then a cut-in is only marked shown, and dropped
// goods are counted the moment they drop.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "vask/zuv/battle/BattleEnums.h"

namespace vask::zuv::basal
{
class SimpleCResult;
}
namespace vask::zuv::basal::domain
{
class Award;
}

namespace vask::zuv::battlestage
{
class StageBattlefield;

class BattleFieldRootController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using AwardList = System::Collections::Generic::List<basal::domain::Award*>;

    // How long the start tip shows, in game seconds.
    static constexpr float kStartTipSeconds = 0.8f;

    // A tip the prefab lacks shows nothing.
    KELTO_METHOD_DECL(Kelto::Enumerator, ShowStartBattleTip, ());
    KELTO_METHOD_DECL(void, HideStartBattleTip, ());
    KELTO_METHOD_DECL(void, ShowNextBattleTip, (bool isShow));
    KELTO_METHOD_DECL(void, ShowBossBattleTip, (bool isShow));
    // None while a cut-in shows; otherwise a result that succeeds once it
    // has come in.
    KELTO_METHOD_DECL(basal::SimpleCResult*, ShowUniqueSkill, (System::String * avatarID, int64_t skillID, battle::Camp camp));
    // None while none shows.
    KELTO_METHOD_DECL(basal::SimpleCResult*, HideUniqueSkill, ());
    KELTO_PROPERTY_GET_DECL(bool, UniqueSkillShowing, { return uniqueSkillShowing; })
    // The goods thrown out from the origin, each counted on the battlefield.
    KELTO_METHOD_DECL(basal::SimpleCResult*, GenerateDropAwardBoxes,
                      (StageBattlefield * field, LudraEngine::Vector3 origin, AwardList* awardList));

    KELTO_MEMBER(LudraEngine::GameObject*, battleCamera);
    KELTO_MEMBER(LudraEngine::GameObject*, battleStage);
    KELTO_MEMBER(LudraEngine::GameObject*, startBattleTip);
    KELTO_MEMBER(LudraEngine::GameObject*, nextBattleTip);
    KELTO_MEMBER(LudraEngine::GameObject*, bossBattleTip);
    KELTO_MEMBER(bool, uniqueSkillShowing, .Flags(Kelto::kFieldNotSerialized));
};

class BattleWidgetUIController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The battlefield shown, taken in by the screen's next update.
    KELTO_METHOD_DECL(void, InitData, (StageBattlefield * field));
    KELTO_PROPERTY_DECL(bool, OperationVisible, ;, ;)
    // The skill area and the energy area together.
    KELTO_PROPERTY_DECL(bool, SkillVisible, ;, ;)
    KELTO_METHOD_DECL(void, ShowWaitingTime, ());
    KELTO_METHOD_DECL(void, HideWaitingTime, ());
    // The seconds left to choose; kept for the display.
    KELTO_METHOD_DECL(void, UpdateWaitingTime, (int32_t seconds)) { waitingTime = seconds; }
    // Decimal text with the shadow effect.
    KELTO_METHOD_DECL(void, UpdateCoinNum, (int32_t num));
    KELTO_METHOD_DECL(void, UpdateGoodsNum, (int32_t num));
    // The player's lord's energy, kept for the gauge.
    KELTO_METHOD_DECL(void, UpdateMP, (int32_t mp, int32_t maxMP))
    {
        gaugeMP = mp;
        gaugeMaxMP = maxMP;
    }

    KELTO_MEMBER(LudraEngine::GameObject*, coinLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, boxLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, operationContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, skillContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, energyContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, coldDownContainer);
    KELTO_MEMBER(StageBattlefield*, battleField, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, inited, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, waitingTime, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, gaugeMP, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, gaugeMaxMP, .Flags(Kelto::kFieldNotSerialized));
};
}  // namespace vask::zuv::battlestage
