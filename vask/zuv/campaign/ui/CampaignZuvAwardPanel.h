// The bonus award panel: the awards of the bonus record in a scrolling grid,
// each with its icon, its name in its quality's colour, its description and
// its amount. It shows as pop-up box 1, which the close button and a tap on
// its click area close. Drawing waits for the next frame. Main thread only.
#pragma once

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIGrid;
class UIScrollView;
}  // namespace vask::widgets
namespace vask::zuv::basal::domain
{
class Award;
}
namespace vask::zuv::package
{
class PackageIconController;
}

namespace vask::zuv::campaign
{
class CampaignZuvAwardPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using Awards = System::Collections::Generic::List<basal::domain::Award*>;
    static constexpr int32_t kPopBoxID = 1;

    void Ctor() { itemList = Kelto::New<ObjectList>(); }
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(Awards*, get_AwardList, ()) { return awardList; }
    KELTO_METHOD_DECL(void, set_AwardList, (Awards * list));
    KELTO_METHOD_DECL(void, OnClickCloseBtnHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, item);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, clickContainer);
    KELTO_MEMBER(ObjectList*, itemList);
    KELTO_MEMBER(Awards*, awardList);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(vask::widgets::UIGrid*, uiGrid);
    KELTO_MEMBER(vask::widgets::UIScrollView*, uiSV);
};

class CampaignZuvAwardItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(basal::domain::Award*, get_Award, ()) { return award; }
    KELTO_METHOD_DECL(void, set_Award, (basal::domain::Award * value));
    KELTO_METHOD_DECL(void, OnClickGoodsHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, goods);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, descLable);
    KELTO_MEMBER(LudraEngine::GameObject*, numLabel);
    KELTO_MEMBER(basal::domain::Award*, award);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(package::PackageIconController*, controller);
};
}  // namespace vask::zuv::campaign
