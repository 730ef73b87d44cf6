/*
 * Keeps the red-dot flag as the text "True" or "False" under the tip kind's enum name. Store
 * writes the flag and fires the event; the check that Install puts in the shared map answers later
 * queries for the kind.
 */
#include "vask/zuv/campaign/ui/CampaignBoxRedDot.h"

#include "vask/zuv/contentTip/ContentTip.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/util/LocalData.h"

namespace vask::zuv::campaign::CampaignBoxRedDot
{
using contentTip::ContentTipType;
using contentTip::ZuvContentTipTypes;

void Install()
{
    ZuvContentTipTypes::GetCheckMap()->set_Item(
        ContentTipType::CAMPAIGN_BOX_NORMAL, ZuvContentTipTypes::Check::FromLambda([] {
            return contentTip::ContentTipOwner::GetLoacalTip(ContentTipType::CAMPAIGN_BOX_NORMAL);
        }));
}

void Store(System::Object* sender, bool due)
{
    // Skips the write when the check already answers due. The event below fires in either case,
    // even with no LocalData to write to.
    if (due != ZuvContentTipTypes::IsShowTip(ContentTipType::CAMPAIGN_BOX_NORMAL))
        if (util::LocalData* data = Zuv::LocalData)
            data->SetString(util::Enums::GetName(ContentTipType::CAMPAIGN_BOX_NORMAL), Kelto::Str(due ? "True" : "False"));
    contentTip::ContentTipEvents::get_INS()->onContentTip->Trigger(
        sender, contentTip::ContentTipEventArgs::Create(ContentTipType::CAMPAIGN_BOX_NORMAL, due));
}
}  // namespace vask::zuv::campaign::CampaignBoxRedDot
