// The received-fighter view: the fighter at the head of the receive queue,
// its avatar growing out of the middle, its name, its initial stars flying
// in one after another and, for a fighter already owned, how many chips it
// became. The sure button (or the guide's close) selects the fighter and
// closes the view, which lets the queue show the next one.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/shared/MainEvents.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIPanel;
}

namespace vask::zuv::fighter
{
class FighterReceiveInfo;

class FighterCallTipsUIController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using GuideInfo = MainEvents::E<GuideOperateArgs*>::Info;

    // The horizontal places of n stars, from the left.
    static float StarOffset(int32_t stars, int32_t i);

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, SureBtnClickHandler, (LudraEngine::GameObject * button));
    KELTO_METHOD_DECL(void, LoadAvatarCallback, (LudraEngine::GameObject * loaded));
    KELTO_METHOD_DECL(void, OnShowAvatarComplete, ());
    KELTO_METHOD_DECL(void, ShowStar, ());
    KELTO_METHOD_DECL(void, OnShowStarComplete, (LudraEngine::GameObject * star, int32_t i));
    // The guide's close of this view presses the sure button.
    KELTO_METHOD_DECL(void, GuideOperateHandler, (GuideInfo * info));

    KELTO_MEMBER(LudraEngine::GameObject*, titleIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, nameContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, starIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, infoLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, sureBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, bg1_TopLeft);
    KELTO_MEMBER(LudraEngine::GameObject*, bg1_TopRight);
    KELTO_MEMBER(LudraEngine::GameObject*, bg1_ButtomLeft);
    KELTO_MEMBER(LudraEngine::GameObject*, bg1_ButtomRight);
    KELTO_MEMBER(LudraEngine::GameObject*, bg2);
    KELTO_MEMBER(ObjectList*, starIconList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::GameObject*, avatar);
    KELTO_MEMBER(FighterReceiveInfo*, info);
    KELTO_MEMBER(bool, changed);
    KELTO_MEMBER(vask::widgets::UIPanel*, panel);

private:
    void Refill();
};
}  // namespace vask::zuv::fighter
