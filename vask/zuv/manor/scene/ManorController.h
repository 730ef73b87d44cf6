// The city scene: a far and a near picture that the player drags sideways
// (the far one follows at its own ratio), a fling that glides and slows by a
// fixed step a frame, and the buildings on the near picture. A building
// whose function is unlocked announces a tap through the city's events; a
// locked one tips its unlocking level.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/contentTip/ContentTip.h"
#include "vask/zuv/modules/manor/ManorEvents.h"

namespace LudraEngine
{
class BoxCollider;
class GameObject;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace LudraEngine

namespace vask::widgets
{
class UILabel;
}  // namespace vask::widgets

namespace vask::zuv::manor
{
class BuildingController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Horizontal pointer movement (pixels) that turns a press into a drag;
    // read once, by the first building to start.
    KELTO_STATIC_MEMBER(int32_t, RANGE);
    KELTO_MEMBER(BuildingType, id);
    KELTO_MEMBER(int32_t, funcSysType);
    KELTO_MEMBER(int32_t, contentTipType);
    KELTO_MEMBER(LudraEngine::GameObject*, nameCard);
    KELTO_MEMBER(LudraEngine::GameObject*, name);
    KELTO_MEMBER(LudraEngine::SpriteRenderer*, nameSR);
    KELTO_MEMBER(LudraEngine::SpriteRenderer*, scenery);
    KELTO_MEMBER(LudraEngine::SpriteRenderer*, building);
    KELTO_MEMBER(LudraEngine::GameObject*, redPoint);
    // Optional: the label on the name plate.
    KELTO_MEMBER(vask::widgets::UILabel*, nameLabel);
    KELTO_MEMBER(bool, pressed);
    KELTO_MEMBER(LudraEngine::Vector3, downPos);
    KELTO_MEMBER(LudraEngine::Sprite*, buildingSprite);
    KELTO_MEMBER(LudraEngine::Sprite*, scenerySprite);
    KELTO_MEMBER(LudraEngine::BoxCollider*, gameObjBC);

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, ShowBuilding, ());
    KELTO_METHOD_DECL(void, UnShowBuilding, ());
    // The name plate yellow when open, light grey when locked.
    KELTO_METHOD_DECL(void, OpenBuilding, (bool open));
    KELTO_METHOD_DECL(void, CheckShowRedPoint, (bool show));
    // The plate's label shows the name the game data gives the building's
    // function (its row of the function table); without a row it keeps its own.
    KELTO_METHOD_DECL(void, ShowName, ());
    // The collider's pointer messages: a tap is a press and a release that
    // moved at most RANGE pixels sideways.
    KELTO_METHOD_DECL(void, OnMouseDown, ());
    KELTO_METHOD_DECL(void, OnMouseDrag, ());
    KELTO_METHOD_DECL(void, OnMouseUp, ());
    // A release over the building: the tap's effect (no widget over it and
    // no blocking view checked here).
    KELTO_METHOD_DECL(void, Tap, ());
    // The city's building click; false, and a warning naming the building
    // and the screen it would open, when no screen was asked for.
    KELTO_METHOD_DECL(bool, AnnounceTap, ());
    // Whether a press at downX moved to x is still a tap.
    KELTO_METHOD_DECL(static bool, StaysTap, (float downX, float x)) { return !(x - downX > RANGE || downX - x > RANGE); }

private:
    void LookUp();
};

class ManorController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Buildings = System::Collections::Generic::List<LudraEngine::GameObject*>;
    static constexpr int32_t DEFAULT_WIDTH_NEAR = 2756;
    static constexpr int32_t DEFAULT_WIDTH_FAR = 2590;
    // The screen's design width in pixels; 100 pixels make a world unit.
    static constexpr int32_t DESIGN_WIDTH = 1280;

    void Ctor();
    KELTO_MEMBER(LudraEngine::GameObject*, farLayer);
    KELTO_MEMBER(LudraEngine::GameObject*, nearLayer);
    KELTO_MEMBER(LudraEngine::Transform*, farLayerTrans);
    KELTO_MEMBER(LudraEngine::Transform*, nearLayerTrans);
    KELTO_MEMBER(Buildings*, buildingList);
    KELTO_MEMBER(LudraEngine::Vector3, offset);
    KELTO_MEMBER(bool, draged);
    KELTO_MEMBER(int32_t, nearWidth);
    KELTO_MEMBER(int32_t, farWidth);
    KELTO_MEMBER(float, leftLimitX);
    KELTO_MEMBER(float, rightLimitX);
    KELTO_MEMBER(float, ratio);
    KELTO_MEMBER(float, padValue);
    KELTO_MEMBER(float, downX);
    KELTO_MEMBER(float, downTime);
    KELTO_MEMBER(float, speedX);
    KELTO_MEMBER(bool, inited);

    // Once; later calls return at once.
    KELTO_METHOD_DECL(void, Init, ());
    // The limits and the far layer's ratio from the two widths and margins.
    // A near picture as wide as the screen cannot scroll: its ratio stays.
    KELTO_METHOD_DECL(void, SetGeometry, (int32_t near, int32_t far, float leftMargin, float rightMargin));
    // x held within the limits (the right one wins when they cross).
    KELTO_METHOD_DECL(float, ClampX, (float x));
    KELTO_METHOD_DECL(void, UpdatePositionX, (float x));
    // The guide's step names a building: every building of that kind is
    // brought to the middle as far as the limits allow.
    KELTO_METHOD_DECL(void, ShowGuideBuilding, (int32_t stepID));
    // The fling's step of a frame from the near layer's x: the next x (held
    // within the limits), the speed slowed by padValue; x itself once the
    // speed is within padValue.
    KELTO_METHOD_DECL(float, FlingStep, (float x, float deltaTime));
    // The speed of a release at world x and game time; a press that began at
    // x 0 or in the same instant gives none.
    KELTO_METHOD_DECL(void, Release, (float x, float time));
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_OVERLOAD_DECL(BuildingController*, FindBuilding, (int32_t id));
    // The first building showing this red-dot kind.
    KELTO_OVERLOAD_DECL(BuildingController*, FindBuilding, (contentTip::ContentTipType kind));
    KELTO_METHOD_DECL(void, ShowBuilding, (int32_t id));
    KELTO_METHOD_DECL(void, UnShowBuilding, (int32_t id));
    KELTO_METHOD_DECL(static void, CheckShowRedPoint, (BuildingController * building, bool show));
    // Whether the function is unlocked: locked while the player's level is
    // not known.
    KELTO_METHOD_DECL(static bool, IsFunctionOpen, (int32_t funcSysType));
    // The tip of a locked function, with its unlocking level and
    // description, shown for 1.5 s.
    KELTO_METHOD_DECL(static void, TipLocked, (System::Object * sender, int32_t funcSysType));
    // Colours the buildings of the opened functions 0.2 s of game time later.
    KELTO_METHOD_DECL(Kelto::Enumerator, DelayOpenBuilding, (FuncSycArgs::Ids * opened));

private:
    BuildingController* BuildingAt(int32_t index);
    void Listen();
    void PointerFrame();
};

// Binds the city scene once it is loaded.
class ManorManager : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static ManorManager*, Create, ());
    // Keeps the root, takes its controller and starts it.
    KELTO_METHOD_DECL(void, Init, (LudraEngine::GameObject * root));
    // The city opens, closes and goes with its scene: nothing to do here.
    KELTO_METHOD_DECL(void, Open, ()) {}
    KELTO_METHOD_DECL(void, Close, ()) {}
    KELTO_METHOD_DECL(void, Dispose, ()) {}
    KELTO_MEMBER(LudraEngine::GameObject*, manorGO);
    KELTO_MEMBER(ManorController*, controller);
};
}  // namespace vask::zuv::manor
