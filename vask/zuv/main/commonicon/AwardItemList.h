// A reward line: one award as its icon followed by its amount, measured so
// that a list can pack it, and an award pack as a row (or a column) of such
// items cloned from a template and packed side by side after every refill.
// Mission, mail and arena screens place the list.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/widgets/sprite/UIAtlas.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv::basal::domain
{
class Award;
class AwardPack;
}  // namespace vask::zuv::basal::domain

namespace vask::zuv::main
{
class AwardItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Action = Kelto::Delegate<void()>;
    // The gap every item keeps to the next.
    static constexpr int32_t kGap = 15;

    KELTO_METHOD_DECL(void, Awake, ());
    // Setting the award refills the item.
    KELTO_PROPERTY_DECL(basal::domain::Award*, Award, { return award; }, ;)
    // The icon, then the amount; the list is told after each refill.
    KELTO_METHOD_DECL(void, UpdateAward, ());
    KELTO_METHOD_DECL(void, SetIcon, ());
    // The item's height is the taller of icon and amount, both centred on it.
    KELTO_METHOD_DECL(void, UpdateWH, ());
    KELTO_METHOD_DECL(float, GetScale, ()) { return 1.0f; }
    KELTO_PROPERTY_DECL(int32_t, Height, ;, ;)
    // Icon, amount and the gap.
    KELTO_PROPERTY_GET_DECL(int32_t, Width, ;)
    KELTO_PROPERTY_DECL(Action*, ResetPositionCallback, { return resetPositionCallback; },
                        { resetPositionCallback = value; })

    KELTO_MEMBER(LudraEngine::GameObject*, awardNum);
    KELTO_MEMBER(LudraEngine::GameObject*, awardIcon);
    KELTO_MEMBER(basal::domain::Award*, award, .Flags(Kelto::kFieldNotSerialized));
    // The icon's atlas at the first refill, put back before each refill
    // (an item's icon may come from another atlas).
    KELTO_MEMBER(vask::widgets::UIAtlas*, atlas, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(Action*, resetPositionCallback, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
};

class AwardItemListController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using Action = Kelto::Delegate<void()>;

    void Ctor();
    KELTO_METHOD_DECL(void, Awake, ());
    // A pack other than the one shown refills the items.
    KELTO_PROPERTY_DECL(basal::domain::AwardPack*, AwardPack, { return awardPack; }, ;)
    KELTO_METHOD_DECL(void, UpdateAwardItems, ());
    // Packs the shown items side by side (or one under the other) and sizes
    // the list's widget to them.
    KELTO_METHOD_DECL(void, ResetPositionCallback, ());
    KELTO_PROPERTY_DECL(Action*, ResetPositionFinish, { return resetPositionFinish; }, { resetPositionFinish = value; })
    KELTO_PROPERTY_DECL(bool, Vertical, { return vertical; }, { vertical = value; })
    KELTO_PROPERTY_GET_DECL(int32_t, Width, ;)

    KELTO_MEMBER(LudraEngine::GameObject*, awardIns);
    KELTO_MEMBER(basal::domain::AwardPack*, awardPack, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(Objects*, awardItemList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(Action*, resetPositionFinish, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, vertical, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::main
