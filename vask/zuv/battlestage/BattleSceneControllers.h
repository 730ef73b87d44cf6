// The behaviours on the battle scene's prefabs as far as the stage's root
// element uses them: the root prefab's camera and stage object (figures,
// backgrounds and effects share the stage object and are ordered by
// depth), and the battle screen's counters, operation area, skill area and
// waiting-time area. The tips, the cut-in, the drop boxes and the screen's
// own updates come with the battle screens.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/GameObject.h"

namespace vask::zuv::battlestage
{
class StageBattlefield;

class BattleFieldRootController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(LudraEngine::GameObject*, battleCamera);
    KELTO_MEMBER(LudraEngine::GameObject*, battleStage);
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

    KELTO_MEMBER(LudraEngine::GameObject*, coinLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, boxLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, operationContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, skillContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, energyContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, coldDownContainer);
    KELTO_MEMBER(StageBattlefield*, battleField, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, inited, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, waitingTime, .Flags(Kelto::kFieldNotSerialized));
};
}  // namespace vask::zuv::battlestage
