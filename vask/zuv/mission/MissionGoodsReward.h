// The goods reward pop-up: any award pack as a grid of item icons, up to
// three rows high (more scroll), shown as pop-up box 1 until its confirm
// button or the guide closes it. Missions, gift codes, boxes and mail show
// what they pay out through MissionUtil::ShowGoodsReward.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/core/Event.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv
{
class GuideOperateArgs;
}
namespace vask::zuv::basal::domain
{
class AwardPack;
}

namespace vask::zuv::mission
{
class MissionGoodsRewardController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using GuideInfo = vask::core::EventInfo<GuideOperateArgs*, System::Object*>;
    static constexpr int32_t kBoxID = 1;
    // More rows than this scroll inside the clipped view.
    static constexpr int32_t kMaxRows = 3;

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // One icon an award, with its amount, then the layout for their count.
    KELTO_METHOD_DECL(void, UpdateData, (basal::domain::AwardPack * pack));
    KELTO_METHOD_DECL(void, UpdatePosition, (int32_t count));
    KELTO_METHOD_DECL(void, ClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, GuideOperateHandler, (GuideInfo * info));

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, title);
    KELTO_MEMBER(LudraEngine::GameObject*, goodsBg);
    KELTO_MEMBER(LudraEngine::GameObject*, goodsGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, goodsItem);
    KELTO_MEMBER(LudraEngine::GameObject*, confirmBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, effect);
    KELTO_MEMBER(LudraEngine::GameObject*, effectPanel);
    KELTO_MEMBER(Objects*, goodsItemList);
};

class MissionUtil : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Loads the pop-up and shows it with the pack once it has loaded; a
    // second one while the first is open is refused by the pop-up container.
    KELTO_METHOD_DECL(static void, ShowGoodsReward, (basal::domain::AwardPack * pack));
    KELTO_METHOD_DECL(static void, LoadCallback, (LudraEngine::GameObject * obj, basal::domain::AwardPack* pack));
};
}  // namespace vask::zuv::mission
