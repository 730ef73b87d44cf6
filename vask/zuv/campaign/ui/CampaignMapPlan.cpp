#include "vask/zuv/campaign/ui/CampaignMapPlan.h"

#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"
#include "vask/zuv/campaign/module/CampaignState.h"

namespace vask::zuv::campaign
{
float CampaignMapPlan::MapX(int32_t chapter)
{
    return static_cast<float>(chapter) * kMapWidth - kMapWidth;
}

int32_t CampaignMapPlan::LeftChapter(CampaignOwner* owner)
{
    const int32_t shown = Kelto::NotNull(owner)->CampaignParam->CurrChapter;
    return owner->HasPrevChapter() ? shown - 1 : shown;
}

int32_t CampaignMapPlan::RightChapter(CampaignOwner* owner)
{
    const int32_t shown = Kelto::NotNull(owner)->CampaignParam->CurrChapter;
    return owner->HasNextChapter() ? shown + 1 : shown;
}

int32_t CampaignMapPlan::PageForDrag(float dragX, bool hasPrev, bool hasNext)
{
    if (dragX >= kDragToPage && hasPrev)
        return static_cast<int32_t>(PageType::PREV);
    if (dragX <= -kDragToPage && hasNext)
        return static_cast<int32_t>(PageType::NEXT);
    return 0;
}

CampaignMapPlan::Levels* CampaignMapPlan::NodeLevels(CampaignType type, Rows* rows, Levels* infos, Flags* shown)
{
    const int32_t nodes = Kelto::NotNull(rows)->get_Count();
    auto* levels = Kelto::New<Levels>();
    Kelto::NotNull(shown)->Clear();
    for (int32_t i = 0; i < nodes; ++i)
    {
        levels->Add(nullptr);
        shown->Add(false);
    }
    const int32_t held = infos == nullptr ? 0 : infos->get_Count();
    if (type == CampaignType::NORMAL)
    {
        for (int32_t i = 0; i < nodes && i < held; ++i)
        {
            levels->set_Item(i, infos->get_Item(i));
            shown->set_Item(i, true);
        }
        // The next level shows, but without a state.
        if (held < nodes)
            shown->set_Item(held, true);
        return levels;
    }
    for (int32_t i = 0, j = 0; i < nodes && j < held; ++i)
    {
        shown->set_Item(i, true);
        if (rows->get_Item(i)->IsBoss())
            levels->set_Item(i, infos->get_Item(j++));
    }
    return levels;
}

bool CampaignMapPlan::TakesTaps(CampaignLevelInfo* level)
{
    if (level == nullptr)
        return false;
    if (level->IsBoss())
        return true;
    return !level->IsPass() && !level->IsLock();
}

int32_t CampaignMapPlan::LitStars(CampaignLevelInfo* level)
{
    return level != nullptr && level->IsBoss() ? level->GetStarNum() : 0;
}
}  // namespace vask::zuv::campaign

KELTO_DEFINE(vask::zuv::campaign::CampaignMapPlan)
