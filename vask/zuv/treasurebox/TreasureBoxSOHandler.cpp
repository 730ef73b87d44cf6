/*
 * Applies successful replies to the registered TreasureBoxOwner and then triggers
 * onTreasureBoxOwnerChanged. A failed reply, an absent body or a missing owner ends a handler
 * before it changes anything, so no event fires either. A draw is applied in a fixed order: box,
 * awards, award screen, event. Whoever reads the owner from the screen or the event therefore
 * finds the finished draw.
 */
#include "vask/zuv/treasurebox/TreasureBoxSOHandler.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/dto/AwardDTO.h"
#include "vask/dto/BoxAwardDTO.h"
#include "vask/dto/TreasureBoxListDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/treasurebox/TreasureBox.h"
#include "vask/zuv/treasurebox/TreasureBoxEvents.h"

namespace vask::zuv::treasurebox
{
void TreasureBoxSOHandler::OnInit()
{
    using server::TreasureBoxService;
    AddListen(TreasureBoxService::OPERATION_ID_GetTreasureBoxInfo,
              Callback::Bind<&TreasureBoxSOHandler::GetTreasureBoxInfoHandler>(this), basal::SOListenType::SUCCEED);
    AddListen(TreasureBoxService::OPERATION_ID_OpenBox, Callback::Bind<&TreasureBoxSOHandler::OpenBoxHandler>(this),
              basal::SOListenType::SUCCEED);
}

void TreasureBoxSOHandler::GetTreasureBoxInfoHandler(basal::ZuvResponse* response)
{
    // The listeners ask for successes only; this check also covers a direct call with a failed or
    // null reply.
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* list = response->GetDTO<dto::TreasureBoxListDTO>();
    auto* owner = basal::domain::DomainUtil::GD<TreasureBoxOwner>();
    if (list == nullptr || owner == nullptr)
        return;
    owner->ChangeBoxes(list);
    TreasureBoxEvents::get_INS()->onTreasureBoxOwnerChanged->Trigger(this, Kelto::New<vask::core::EventArgs>());
}

void TreasureBoxSOHandler::OpenBoxHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* draw = response->GetDTO<dto::BoxAwardDTO>();
    auto* owner = basal::domain::DomainUtil::GD<TreasureBoxOwner>();
    if (draw == nullptr || owner == nullptr)
        return;
    // The box is optional and the result of ChangeBox is not looked at, so a draw whose box is of
    // an unknown kind still delivers its awards.
    if (dto::TreasureBoxDTO* box = draw->get_boxInfo())
        owner->ChangeBox(box);
    // Cleared before the list is looked at, so a draw without awards does not leave the previous
    // draw's on show. The list object itself is kept and refilled.
    owner->Awards->Clear();
    if (auto* awards = draw->get_awardList())
    {
        const int32_t n = awards->get_Count();
        // The limit counts records read, not awards kept: null and left-out records use up places
        // too, and index 9999 is the last one read.
        for (int32_t i = 0; i < n && i < TreasureBoxOwner::kMaxEntries; ++i)
        {
            dto::AwardDTO* record = awards->get_Item(i);
            if (record == nullptr)
                continue;
            // An award of an item the registry lacks has no id, name or icon
            // to show (each raises): it is logged and left out, so that the
            // rest of the draw still shows.
            auto* award = Kelto::New<basal::domain::Award>(record);
            if (award->GetModel() != nullptr)
                owner->Awards->Add(award);
            else
                LudraEngine::Debug::LogWarning(Kelto::Str("A draw brought the item " +
                                                          std::to_string(record->get_itemID()) +
                                                          ", which the tables lack; it is left out"));
        }
    }
    // Without a view manager the awards are still kept and the event still fires.
    if (basal::ViewManager* views = Zuv::get_ViewManager())
        views->OpenView(Kelto::Str(basal::ViewKeys::TREASURE_AWARD_VIEW), nullptr);
    TreasureBoxEvents::get_INS()->onTreasureBoxOwnerChanged->Trigger(this, Kelto::New<vask::core::EventArgs>());
}
}  // namespace vask::zuv::treasurebox

KELTO_DEFINE(vask::zuv::treasurebox::TreasureBoxSOHandler)
