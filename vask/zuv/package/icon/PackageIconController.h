// The reusable goods icon: one configured item (goods, fighter, totem or
// resource) as a picture in a quality frame, with the optional count, name,
// level limit, stars, selection and tick marks, add and remove buttons, red
// dot and full-stack mark of its prefab. Every part is optional: each call
// touches only the parts the prefab has.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/Vocabularies.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIGrid;
}
namespace vask::zuv::basal::domain
{
class Award;
}

namespace vask::zuv::package
{
class GoodsModel;

class PackageIconController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    // The count's background is this much wider than its text.
    static constexpr int32_t kNumBgPadding = 8;

    // The picture, frame, red dot and stars of the item; scale 1.0, or 0.7
    // for compact icons.
    KELTO_OVERLOAD_DECL(void, SetIcon, (int32_t itemID, float scale));
    // The award's item, then its name in WHITE, a goods one again in its
    // row's quality.
    KELTO_OVERLOAD_DECL(void, SetIcon, (basal::domain::Award * award, float scale));
    KELTO_METHOD_DECL(void, SetName, (System::String * name, basal::domain::Quality quality));
    // The holder shows only with a text; the background is fitted to the
    // text one frame later; the full mark shows from the stack limit on.
    KELTO_METHOD_DECL(void, SetNum, (System::String * num, basal::domain::ZuvColor color));
    // The overlay, the required level in RED, and the icon and frame tinted
    // BLACK while shown (WHITE otherwise).
    KELTO_METHOD_DECL(void, ShowLimitLevel, (int32_t level, bool boolen));
    KELTO_METHOD_DECL(void, ShowSelect, (bool isShow));
    KELTO_METHOD_DECL(void, ShowTick, (bool boolen));
    // The button shown and its collider on; shown, its click raises the
    // inventory's event.
    KELTO_METHOD_DECL(void, ShowAdd, (bool boolen));
    KELTO_METHOD_DECL(void, ShowSub, (bool boolen));
    KELTO_METHOD_DECL(void, ResetTipIcon, ());
    KELTO_PROPERTY_DECL(int32_t, ItemID, { return itemID; }, { itemID = value; })
    // The goods row of ItemID (the registry's errors for none or another kind).
    KELTO_METHOD_DECL(GoodsModel*, get_Model, ());
    KELTO_METHOD_DECL(void, OnClickAddBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickSubBtnHandler, (LudraEngine::GameObject * obj));
    static Kelto::Enumerator DelayUpdate(LudraEngine::GameObject* numLabel, LudraEngine::GameObject* numBg);

    KELTO_MEMBER(LudraEngine::GameObject*, iconContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, numLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, tick);
    KELTO_MEMBER(LudraEngine::GameObject*, add);
    KELTO_MEMBER(LudraEngine::GameObject*, sub);
    KELTO_MEMBER(LudraEngine::GameObject*, limit);
    KELTO_MEMBER(LudraEngine::GameObject*, limitLevel);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, numContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, numBg);
    KELTO_MEMBER(LudraEngine::GameObject*, select);
    KELTO_MEMBER(LudraEngine::GameObject*, redPoint);
    KELTO_MEMBER(LudraEngine::GameObject*, full);
    KELTO_MEMBER(LudraEngine::GameObject*, star);
    KELTO_MEMBER(LudraEngine::GameObject*, starGrid);
    KELTO_MEMBER(vask::widgets::UIGrid*, starUIGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(Objects*, starList);
    KELTO_MEMBER(int32_t, itemID, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

private:
    void SetFrame(int32_t id);
    void SetRedPoint(GoodsModel* goods);
    void ShowStars(int32_t count);
    void ShowButton(LudraEngine::GameObject* button, bool shown, bool adds);
};
}  // namespace vask::zuv::package
