// The square item icon that reward screens place for every award: a quality
// frame, the item's picture from the icon manager, an amount badge, a star
// row for fighters and, for equipment and ware goods, a red dot when an
// owned fighter can wear the item. Redrawing the same item keeps its
// picture. Also the two-call script of a bar whose foreground a screen
// recolours.
#pragma once

#include "LudraEngine/Color.h"
#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIGrid;
class UISprite;
}  // namespace vask::widgets
namespace vask::zuv::basal::domain
{
class Award;
}
namespace vask::zuv::package
{
class GoodsModel;
}

namespace vask::zuv::main
{
class CommonIconController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    // The amount label's size and the badge's height.
    static constexpr int32_t kNumFontSize = 20;
    static constexpr int32_t kNumBgHeight = 23;

    void Ctor();
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_PROPERTY_DECL(basal::domain::Award*, Award, { return award; }, { award = value; })
    KELTO_PROPERTY_DECL(bool, ShowNum, { return showNum; }, { showNum = value; })
    // True: a tap on the icon opens its award's item tip; false: taps do
    // nothing.
    KELTO_METHOD_DECL(void, SetListener, (bool value));
    // The item tip of the award shown, with no extra description; nothing
    // without an award.
    KELTO_METHOD_DECL(void, ClickHandler, (LudraEngine::GameObject * obj));
    // Draws the award: a new picture only when its item differs from the
    // one shown; an award whose item has no row gets the plain frame and no
    // picture, and its tap opens no tip.
    KELTO_METHOD_DECL(void, UpdateData, (basal::domain::Award * value));
    KELTO_METHOD_DECL(void, SetIcon, (basal::domain::Award * value));
    // The frame, stars, badge, depths and red dot of the award set.
    KELTO_METHOD_DECL(void, SetAward, ());
    // Whether the badge shows: allowed and more than one.
    KELTO_METHOD_DECL(bool, CheckShowNum, ());
    // Tints the placeholder, the picture's sprites, the frame, the badge and
    // the amount.
    KELTO_METHOD_DECL(void, ChangeColor, (LudraEngine::Color color));

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, numBg);
    KELTO_MEMBER(LudraEngine::GameObject*, numLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, typeIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, redPoint);
    KELTO_MEMBER(LudraEngine::GameObject*, star);
    KELTO_MEMBER(LudraEngine::GameObject*, starGrid);
    KELTO_MEMBER(vask::widgets::UIGrid*, starUIGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, uiIcon);
    KELTO_MEMBER(Objects*, starList);
    KELTO_MEMBER(vask::widgets::UISprite*, starUISprite);
    KELTO_MEMBER(bool, showNum);
    KELTO_MEMBER(basal::domain::Award*, award, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

private:
    // The frame and stars by kind; the goods row whose red dot applies, or none.
    package::GoodsModel* SetFrame();
    void SetRedPoint(package::GoodsModel* goods);
    void SetDepths();
};

class CommonProgressBarController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, SetForegroundDepth, (int32_t depth));
    KELTO_METHOD_DECL(void, SetForeground, (System::String * name));

    KELTO_MEMBER(LudraEngine::GameObject*, foreground);
};
}  // namespace vask::zuv::main
