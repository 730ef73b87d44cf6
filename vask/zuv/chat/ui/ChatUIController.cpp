#include "vask/zuv/chat/ui/ChatUIController.h"

#include "LudraEngine/GameObject.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::chat
{
using contentTip::ContentTipEvents;
using contentTip::ContentTipType;

void ChatUIController::Awake()
{
    common::SetOnClick(get_gameObject(), common::ClickHandler::Bind<&ChatUIController::ChatBtnClickHandler>(this));
}

void ChatUIController::OnEnable()
{
    ContentTipEvents::get_INS()->onContentTip->Add(ContentTipEvents::E::Handler::Bind<&ChatUIController::ContentTipHandler>(this));
    UpdateRedPoint();
}

void ChatUIController::OnDisable()
{
    ContentTipEvents::get_INS()->onContentTip->Remove(
        ContentTipEvents::E::Handler::Bind<&ChatUIController::ContentTipHandler>(this));
}

void ChatUIController::ContentTipHandler(TipInfo* info)
{
    auto* args = Kelto::NotNull(info)->Args.Get();
    if (args != nullptr && args->Type == ContentTipType::CHAT)
        UpdateRedPoint();
}

void ChatUIController::UpdateRedPoint()
{
    common::SetShown(redPoint, contentTip::ZuvContentTipTypes::IsShowTip(ContentTipType::CHAT));
}

void ChatUIController::ChatBtnClickHandler(LudraEngine::GameObject*)
{
    common::PlaySound(main::ZuvAudioName::COMMON_CLICK());
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(basal::ViewKeys::CHAT_VIEW), nullptr);
}
}  // namespace vask::zuv::chat

KELTO_DEFINE_NAMED(vask::zuv::chat::ChatUIController, "vask.zuv.chat", "ChatUIController")
