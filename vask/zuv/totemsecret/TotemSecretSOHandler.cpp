/*
 * Passes successful totem list replies to the registered TotemSecretOwner. The list request and
 * giving up share one handler, because both are answered with the whole list.
 */
#include "vask/zuv/totemsecret/TotemSecretSOHandler.h"

#include "vask/dto/TotemSecretListDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/totemsecret/TotemSecret.h"

namespace vask::zuv::totemsecret
{
void TotemSecretSOHandler::OnInit()
{
    using server::TotemSecretService;
    AddListen(TotemSecretService::OPERATION_ID_GetTotemSecretInfo,
              Callback::Bind<&TotemSecretSOHandler::GetTotemSecretInfoHandler>(this), basal::SOListenType::SUCCEED);
    AddListen(TotemSecretService::OPERATION_ID_GiveUpSecret,
              Callback::Bind<&TotemSecretSOHandler::GetTotemSecretInfoHandler>(this), basal::SOListenType::SUCCEED);
}

void TotemSecretSOHandler::GetTotemSecretInfoHandler(basal::ZuvResponse* response)
{
    // Checked here as well as by the SUCCEED listening, since the handler is public and can be
    // called directly with a failed reply.
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* list = response->GetDTO<dto::TotemSecretListDTO>();
    auto* owner = basal::domain::DomainUtil::GD<TotemSecretOwner>();
    // A missing list leaves the totems alone, whereas a present but empty list is applied and
    // clears them.
    if (list != nullptr && owner != nullptr)
        owner->ApplyList(list);
}

TotemSecretInfo* TotemSecretSOHandler::SetTotemSecretInfo(dto::TotemSecretDTO* record)
{
    return TotemSecretOwner::SetTotemSecretInfo(record);
}
}  // namespace vask::zuv::totemsecret

KELTO_DEFINE(vask::zuv::totemsecret::TotemSecretSOHandler)
