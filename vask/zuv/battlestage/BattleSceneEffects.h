// What the battle scene lays over the stage: the unique skill's cut-in (the
// releaser's large portrait sliding in from its side with the skill's name)
// and the drop boxes that burst out where a battler drops goods, wobble,
// rest and fly to the drop counter, where each landing box is counted.
#pragma once

#include <cstdint>

#include "LudraEngine/Color.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Sprite.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/battle/BattleEnums.h"

namespace LudraEngine
{
class Animator;
class Transform;
}  // namespace LudraEngine
namespace TweenKit
{
class KitTween;
}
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
class UniqueSkillController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using SpriteList = System::Collections::Generic::List<LudraEngine::Sprite*>;
    using SpriteMap = System::Collections::Generic::Dictionary<System::String*, LudraEngine::Sprite*>;

    static constexpr float kSlideSeconds = 0.3f;

    // The pictures by the part of their names after the last slash; the
    // cut-in laid behind every figure.
    KELTO_METHOD_DECL(void, Start, ());
    // None while one shows. Otherwise a result that succeeds once the
    // portrait has slid in: from the left for the attacking side, mirrored
    // from the right for the other; without a portrait the other parts show
    // and the result succeeds at once.
    KELTO_METHOD_DECL(basal::SimpleCResult*, Show, (System::String * avatarID, int64_t skillID, battle::Camp camp));
    // None while none shows; otherwise the parts go and the result has succeeded.
    KELTO_METHOD_DECL(basal::SimpleCResult*, Hide, ());
    KELTO_METHOD_DECL(void, DoHide, ());
    KELTO_PROPERTY_GET_DECL(bool, Showing, { return showing; })

    KELTO_MEMBER(LudraEngine::Sprite*, Bg);
    KELTO_MEMBER(LudraEngine::Sprite*, NameBg);
    KELTO_MEMBER(SpriteList*, AvatarIconList);
    KELTO_MEMBER(SpriteList*, SkillNameList);
    KELTO_MEMBER(SpriteMap*, avatarIconMap, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(SpriteMap*, skillNameMap, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, showing, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::GameObject*, bgObj, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::GameObject*, avatarIconObj, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::GameObject*, nameBgObj, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::GameObject*, nameObj, .Flags(Kelto::kFieldNotSerialized));

private:
    void FillMaps();
    LudraEngine::GameObject* Part(const char* name, LudraEngine::Sprite* sprite, LudraEngine::Vector3 at);
};

class DropAwardBoxContainerController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using AwardList = System::Collections::Generic::List<basal::domain::Award*>;

    // One box per unit of each goods award, one a frame, scattered from 1
    // left to 2 right of the origin; the result succeeds once the last is
    // made. Awards that are no goods are counted by the drop itself: one
    // given here is logged and skipped. At most 99 boxes an award.
    KELTO_METHOD_DECL(basal::SimpleCResult*, GenerateBoxes, (LudraEngine::Vector3 origin, AwardList* awardList));

    KELTO_MEMBER(LudraEngine::GameObject*, dropAwardBoxPrototype);

    static constexpr int32_t kMaxBoxes = 99;

private:
    Kelto::Enumerator DoGenerateBoxes(LudraEngine::Vector3 origin, AwardList* awardList, basal::SimpleCResult* result);
};

class DropAwardBoxController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    static constexpr float kWobbleSeconds = 1.5f;
    static constexpr float kFlightSeconds = 1.0f;

    // Wobbles, rests 0.5 to 0.7 s and flies to its destination.
    KELTO_METHOD_DECL(Kelto::Enumerator, Start, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // The flight's progress: the box between its take-off and where the
    // destination is now, shrinking, its icon fading over the last part.
    KELTO_PROPERTY_DECL(float, MoveValue, { return v; }, ;)
    // Landed: the current stage counts the award and the box goes.
    KELTO_METHOD_DECL(void, OnMoveComplete, ());

    KELTO_MEMBER(basal::domain::Award*, award);
    KELTO_MEMBER(LudraEngine::Animator*, animator);
    KELTO_MEMBER(LudraEngine::GameObject*, moveDest);
    KELTO_MEMBER(float, v, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Transform*, boxTransform, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Transform*, iconTransform, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Transform*, moveDestTransform, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Vector3, moveFrom, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Vector3, scaleFrom, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Vector3, scaleTo, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Color, colorTo, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(TweenKit::KitTween*, tweener, .Flags(Kelto::kFieldNotSerialized));

    void Ctor();
};
}  // namespace vask::zuv::battlestage
