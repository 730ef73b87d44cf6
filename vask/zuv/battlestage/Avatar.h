// The figure of a stage battler on the stage: the fighter's animated sprite
// in a container with its ground shadow, and the overhead display with its
// bars and bubbles. The stage places it, plays its animator triggers, moves
// and scales it with tweens, tints it and lets it vanish.
#pragma once

#include <cstdint>

#include "LudraEngine/Animator.h"
#include "LudraEngine/Color.h"
#include "LudraEngine/Sprite.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector3.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/battlestage/AvatarTriggers.h"
#include "vask/zuv/battlestage/StageElement.h"

namespace vask::zuv::battlestage
{
class AvatarUIController;
class BattlefieldRoot;
class StageBattler;
class StagePointArea;
enum class BubbleType : int32_t;

class Avatar : public System::Object, public StageElement
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<StageElement>()))
public:
    // The shadow's place under the figure, just behind it.
    static constexpr float kShadowZ = 0.01f;
    // Vanishing: the colour's step per frame and where it ends.
    static constexpr float kVanishStep = 0.04f;

    KELTO_METHOD_DECL(static Avatar*, Create, (StageBattler * battler));
    int32_t get_ID() override { return id; }
    StageElementState get_State() override { return state; }
    LudraEngine::GameObject* get_View() override { return view; }
    // The figure in a container named like it, its shadow (none in a DRAMA
    // battle), and the overhead display under the interface container,
    // hidden. A figure the storage cannot give leaves the avatar not loaded.
    System::Collections::IEnumerator* Load() override;
    // Gives the container and the display back.
    void Unload() override;

    KELTO_PROPERTY_GET_DECL(LudraEngine::GameObject*, AvatarView, { return view; })
    KELTO_PROPERTY_GET_DECL(LudraEngine::GameObject*, AvatarUI, { return avatarUI; })
    KELTO_PROPERTY_GET_DECL(bool, Showing, { return showing; })
    KELTO_PROPERTY_GET_DECL(System::String*, AvatarID, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, BattlerID, ;)
    // Zero unless loaded.
    KELTO_PROPERTY_GET_DECL(LudraEngine::Vector3, LocalPostion, ;)

    // Under the root's stage object, at the battler's place.
    KELTO_METHOD_DECL(void, Show, (BattlefieldRoot * root, StagePointArea* area));
    // The battler's point, mirrored for the defending camp, at the depth of
    // its place's figure layer.
    KELTO_METHOD_DECL(void, ResetPosition, ());
    // The display over the figure's screen point, lifted by its height.
    KELTO_METHOD_DECL(void, UpdateUIPosition, ());
    KELTO_METHOD_DECL(void, ShowUI, ());
    KELTO_METHOD_DECL(void, HideUI, ());
    // Only while loaded.
    KELTO_METHOD_DECL(void, Trigger, (AvatarState trigger));
    KELTO_METHOD_DECL(void, ResetTrigger, (AvatarState trigger));
    KELTO_METHOD_DECL(void, SetColor, (LudraEngine::Color color));
    KELTO_METHOD_DECL(void, OnHPChanged, (bool show));
    KELTO_METHOD_DECL(void, UpdateMP, ());
    KELTO_METHOD_DECL(void, Bubble, (BubbleType type, System::String* content));
    // Succeeds when the move ends: at once while not loaded (nothing moves)
    // or for a duration of 0; otherwise linear over the duration in game
    // time, the display following every step.
    KELTO_METHOD_DECL(basal::SimpleCResult*, MoveTo, (LudraEngine::Vector2 dest, float duration));
    // The scale times `scale` on every axis, easing out over the duration.
    KELTO_METHOD_DECL(basal::SimpleCResult*, MultiplyScale, (float scale, float duration));
    KELTO_METHOD_DECL(void, Teleport, (LudraEngine::Vector2 dest));
    // The figure freezes and fades to a clear light grey over 25 frames;
    // then it and its display hide. It stays loaded.
    KELTO_METHOD_DECL(Kelto::Enumerator, Vanish, ());

    KELTO_MEMBER(StageBattler*, battler);
    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(StageElementState, state);
    KELTO_MEMBER(LudraEngine::GameObject*, view);
    KELTO_MEMBER(LudraEngine::GameObject*, avatarUI);
    KELTO_MEMBER(bool, showing);
    KELTO_MEMBER(LudraEngine::Animator*, avatarAnimator);
    KELTO_MEMBER(LudraEngine::SpriteRenderer*, render);
    KELTO_MEMBER(AvatarUIController*, uiController);
    KELTO_MEMBER(BattlefieldRoot*, root);
    KELTO_MEMBER(StagePointArea*, area);

private:
    Kelto::Enumerator Loading();
    bool Loaded() const { return state == StageElementState::LOADED; }
};
}  // namespace vask::zuv::battlestage
