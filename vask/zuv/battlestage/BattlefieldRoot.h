// The stage elements of the battle scene: the root (the root prefab with
// its camera and stage object, the battle screen, the pause screen and at
// the end the result screen) and the backdrop, swapped with a fade.
#pragma once

#include <cstdint>

#include "LudraEngine/Camera.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battlestage/StageElement.h"

namespace vask::zuv::basal
{
class SimpleCResult;
}
namespace vask::zuv::basal::domain
{
class Award;
}
namespace vask::zuv::battle
{
class BattleResult;
}

namespace vask::zuv::battlestage
{
class BattleFieldRootController;
class BattleWidgetUIController;
class StageBattlefield;

class BattlefieldRoot : public System::Object, public StageElement
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<StageElement>()))
public:
    using AwardList = System::Collections::Generic::List<basal::domain::Award*>;

    // Where the root prefab stands.
    static constexpr float kRootY = -12.0f;

    KELTO_METHOD_DECL(static BattlefieldRoot*, Create, (StageBattlefield * battlefield));
    int32_t get_ID() override { return id; }
    StageElementState get_State() override { return state; }
    LudraEngine::GameObject* get_View() override { return view; }
    // The root prefab, then the battle screen (handed the battlefield) and
    // the pause screen (inactive) under the scene's interface container.
    System::Collections::IEnumerator* Load() override;
    // Gives every loaded prefab back; the container is the scene's and stays.
    void Unload() override;

    KELTO_PROPERTY_GET_DECL(LudraEngine::Camera*, Camera, { return battleCamera; })
    // Figures, backdrops and effects all hang on the root's stage object.
    KELTO_PROPERTY_GET_DECL(LudraEngine::GameObject*, AvatarContainer, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::GameObject*, BGContainer, { return get_AvatarContainer(); })
    KELTO_PROPERTY_GET_DECL(LudraEngine::GameObject*, EffectContainer, { return get_AvatarContainer(); })
    KELTO_PROPERTY_GET_DECL(LudraEngine::GameObject*, UIContainer, ;)
    // The scene's interface container, looked for by its name.
    KELTO_METHOD_DECL(static LudraEngine::GameObject*, FindUIContainer, ());

    KELTO_METHOD_DECL(void, OpenWidgetUIView, ()) { battleWidgetUI->SetActive(true); }
    KELTO_METHOD_DECL(void, CloseWidgetUIView, ()) { battleWidgetUI->SetActive(false); }
    KELTO_METHOD_DECL(void, OpenStopBattleView, ()) { battleStopUI->SetActive(true); }
    KELTO_METHOD_DECL(void, CloseStopBattleView, ()) { battleStopUI->SetActive(false); }
    KELTO_METHOD_DECL(BattleWidgetUIController*, GetBattleWidgetUIController, ()) { return battleWidgetUIController; }
    // The totem challenge's screen for a TOTEM_SECRET battle, otherwise the
    // victory or the defeat screen by the battle's mark.
    KELTO_METHOD_DECL(static System::String*, ResultViewName, (battle::BattleType type, basal::domain::BattleMark mark));
    // Loads that screen and puts it under the interface container; the
    // result's own display comes with the result screens.
    KELTO_OVERLOAD_DECL(void, OpenResultView, (battle::BattleType type, basal::domain::BattleMark mark));
    // The screen of the result's type and mark, which shows the result.
    KELTO_OVERLOAD_DECL(void, OpenResultView, (battle::BattleResult * shown));
    KELTO_METHOD_DECL(void, ShowWaitingTime, ());
    KELTO_METHOD_DECL(void, HideWaitingTime, ());
    KELTO_METHOD_DECL(void, UpdateWaitingTime, (int32_t seconds));
    KELTO_METHOD_DECL(void, UpdateDropAwardNum, (int32_t coinNum, int32_t goodsNum));
    // The root controller's tips, cut-in and drop boxes.
    KELTO_METHOD_DECL(Kelto::Enumerator, ShowStartBattleTip, ());
    KELTO_METHOD_DECL(void, HideStartBattleTip, ());
    KELTO_METHOD_DECL(void, ShowNextBattleTip, (bool isShow));
    KELTO_METHOD_DECL(void, ShowBossBattleTip, (bool isShow));
    KELTO_METHOD_DECL(basal::SimpleCResult*, ShowUniqueSkill, (System::String * avatarID, int64_t skillID, battle::Camp camp));
    KELTO_METHOD_DECL(basal::SimpleCResult*, HideUniqueSKill, ());
    KELTO_METHOD_DECL(basal::SimpleCResult*, GenerateDropAwardBoxes, (LudraEngine::Vector3 origin, AwardList* awardList));

    KELTO_MEMBER(LudraEngine::Camera*, battleCamera);
    // The result the result screen shows (none before the battle's end).
    KELTO_MEMBER(battle::BattleResult*, result);
    KELTO_MEMBER(StageBattlefield*, battlefield);
    KELTO_MEMBER(LudraEngine::GameObject*, battleResultFailUI);
    KELTO_MEMBER(LudraEngine::GameObject*, battleResultWinUI);
    KELTO_MEMBER(LudraEngine::GameObject*, battleStopUI);
    KELTO_MEMBER(LudraEngine::GameObject*, battleUIContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, battleWidgetUI);
    KELTO_MEMBER(BattleWidgetUIController*, battleWidgetUIController);
    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(BattleFieldRootController*, rootController);
    KELTO_MEMBER(StageElementState, state);
    KELTO_MEMBER(LudraEngine::GameObject*, TotemSecretResultUI);
    KELTO_MEMBER(LudraEngine::GameObject*, view);
    // How many times the interface container was looked for.
    KELTO_STATIC_MEMBER(int32_t, containerSearches);

private:
    Kelto::Enumerator Loading();
    Kelto::Enumerator LoadingResult(System::String* name);
    void PutUnderContainer(LudraEngine::GameObject* screen);
};

class BattlefieldBG : public System::Object, public StageElement
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<StageElement>()))
public:
    static constexpr int32_t kFadeFrames = 16;
    static constexpr float kFadeLift = -0.5f;

    KELTO_METHOD_DECL(static BattlefieldBG*, Create, (System::String * bgID));
    int32_t get_ID() override { return id; }
    StageElementState get_State() override { return state; }
    LudraEngine::GameObject* get_View() override { return view; }
    KELTO_PROPERTY_GET_DECL(LudraEngine::GameObject*, BGView, { return view; })
    KELTO_PROPERTY_GET_DECL(System::String*, BGID, { return bgID; })
    System::Collections::IEnumerator* Load() override;
    void Unload() override;
    // On the root's stage object at the backdrop's depth.
    KELTO_METHOD_DECL(void, Show, (BattlefieldRoot * root));
    // Half a unit nearer, then every sprite from opaque white to clear black
    // over 16 frames.
    KELTO_METHOD_DECL(Kelto::Enumerator, FadeOut, ());

    KELTO_MEMBER(LudraEngine::GameObject*, view);
    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(StageElementState, state);
    KELTO_MEMBER(System::String*, bgID);

private:
    Kelto::Enumerator Loading();
};
}  // namespace vask::zuv::battlestage
