/*
 * Builds the objects through which campaign code signals its changes. The first get_INS call makes
 * the one CampaignEvents, whose Ctor gives thirteen events their names from a shared table, and
 * later calls return that same set. The sender of a shortcut wraps a level row with
 * ShortcutOpenCampaignArgs::Create, and a listener reads the item id, type and chapter back from
 * the row itself, so the arguments hold no copies of them.
 */
#include "vask/zuv/campaign/module/CampaignEvents.h"

#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "vask/zuv/basal/rows/CampaignLevelsModel.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/campaign/module/ZuvCampaignLiterals.h"

namespace vask::zuv::campaign
{
namespace L = LudraLiterals;

void ShortcutOpenCampaignArgs::Ctor(System::Object* row)
{
    // Kept as a plain object with no check: the cast to ZuvCampaignLevelsModel happens when it is
    // read, so the row must already be one.
    model = row;
}

ShortcutOpenCampaignArgs* ShortcutOpenCampaignArgs::Create(System::Object* row)
{
    return Kelto::New<ShortcutOpenCampaignArgs>(row);
}

CampaignLevelsModel* ShortcutOpenCampaignArgs::get_Model()
{
    return Kelto::Cast<ZuvCampaignLevelsModel>(model.Get());
}

int32_t ShortcutOpenCampaignArgs::GetItemID()
{
    return Kelto::Cast<ZuvCampaignLevelsModel>(model.Get())->get_ItemID();
}

CampaignType ShortcutOpenCampaignArgs::GetCampaginType()
{
    return Kelto::NotNull(get_Model())->GetCampaignType();
}

int32_t ShortcutOpenCampaignArgs::GetChapter()
{
    return Kelto::NotNull(get_Model())->get_Chapter();
}

void CampaignEvents::Ctor()
{
    // Names are taken by position, so the order of kCampaignEventNames and the indexes 0 to 12
    // must change together: an entry inserted at 3 would give onOpenCampaignDetailsPanel the new
    // text and shift the names after it.
    const char* const* names = L::kCampaignEventNames;
    onChangedCampaignDomain = Kelto::New<Plain>(Kelto::Str(names[0]));
    onChangedCampaignType = Kelto::New<Plain>(Kelto::Str(names[1]));
    onChangedCampaignPage = Kelto::New<E<CampaginPageEventArgs*>>(Kelto::Str(names[2]));
    onOpenCampaignDetailsPanel = Kelto::New<Plain>(Kelto::Str(names[3]));
    onOpenCampaignZuvAwardPanel = Kelto::New<Plain>(Kelto::Str(names[4]));
    onOpenCampaignByShortcut = Kelto::New<E<ShortcutOpenCampaignArgs*>>(Kelto::Str(names[5]));
    onResetPageBtnState = Kelto::New<Plain>(Kelto::Str(names[6]));
    onOpenNewChapter = Kelto::New<E<OpenNewChapterArgs*>>(Kelto::Str(names[7]));
    onLockMapClick = Kelto::New<E<LockMapClickArgs*>>(Kelto::Str(names[8]));
    onMovePage = Kelto::New<E<CampaginPageEventArgs*>>(Kelto::Str(names[9]));
    onShowMopUpAwardCompeted = Kelto::New<Plain>(Kelto::Str(names[10]));
    onMopUpRefresh = Kelto::New<Plain>(Kelto::Str(names[11]));
    onStopMopUpAwardAnimation = Kelto::New<Plain>(Kelto::Str(names[12]));
}

CampaignEvents* CampaignEvents::get_INS()
{
    if (INS == nullptr)
        INS = Kelto::New<CampaignEvents>();
    return INS;
}

KELTO_DEFINE_ENUM_MEMBERS(PageType, ::Kelto::kGameAssembly, "vask.zuv.campaign", "PageType",
                          ::Kelto::Member("PREV", PageType::PREV), ::Kelto::Member("NEXT", PageType::NEXT))
}  // namespace vask::zuv::campaign

KELTO_DEFINE(vask::zuv::campaign::LockMapClickArgs)
KELTO_DEFINE(vask::zuv::campaign::ShortcutOpenCampaignArgs)
KELTO_DEFINE(vask::zuv::campaign::OpenNewChapterArgs)
KELTO_DEFINE(vask::zuv::campaign::CampaginPageEventArgs)
KELTO_DEFINE(vask::zuv::campaign::CampaignEvents)
KELTO_DEFINE(vask::zuv::campaign::CampaignEventsEx)
