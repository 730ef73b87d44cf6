#include "vask/zuv/mission/MissionEventHandler.h"

#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"

namespace vask::zuv::mission
{
void MissionEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    basal::ViewEvents::get_Instance()->onOpened->Add(
        basal::ViewEvents::ArgsEvent::Handler::Bind<&MissionEventHandler::OpenedPanelHandler>(this));
}

void MissionEventHandler::OpenedPanelHandler(ViewInfo* info)
{
    basal::View* view = Kelto::NotNull(info)->Sender;
    if (view == nullptr || view->get_Key()->ToUTF8() != basal::ViewKeys::MISSION_REWARD_VIEW)
        return;
    System::Object* param = info->Args != nullptr ? info->Args->Param.Get() : nullptr;
    if (param == nullptr || param->GetKeltoClass() != Kelto::ClassOf<int32_t>())
        Kelto::Raise<System::InvalidCastException>("The mission reward box is opened with a mission id");
    const int32_t itemID = *Kelto::Unbox<int32_t>(param);
    LudraEngine::GameObject* root = view->get_ViewRoot();
    if (root != nullptr)
        basal::ZuvLudraUtil::AddBoxPanel(root);
    if (RewardBox* box = rewardBox)
        box->Invoke(root, itemID);
}
}  // namespace vask::zuv::mission

KELTO_DEFINE(vask::zuv::mission::MissionEventHandler)
