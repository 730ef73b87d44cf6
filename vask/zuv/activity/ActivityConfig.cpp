/*
 * The activity part of the game is set up here: its handlers, its domain owners with their table
 * rows, and its two views. Each configuration step calls the one of Config first and then adds its
 * own work. The domain step passes LoadDomains to DomainPhase as a loader; LoadDomains registers
 * the owners, fills them from the configuration tables and then runs the installs.
 */
#include "vask/zuv/activity/ActivityConfig.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/zuv/activity/ActivityEventHandler.h"
#include "vask/zuv/activity/ActivitySOHandler.h"
#include "vask/zuv/activity/ActivitySwitch.h"
#include "vask/zuv/activity/Announcement.h"
#include "vask/zuv/activity/Fund.h"
#include "vask/zuv/activity/Sign.h"
#include "vask/zuv/activity/ZuvActivityLiterals.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/util/JsonUtil.h"

namespace vask::zuv::activity
{
namespace L = LudraLiterals;

System::String* ActivityAssetBundleName::get_ACTIVITY()
{
    return Kelto::Str(L::kActivityBundle);
}

System::String* ActivityAssetBundleName::get_FIRST_CHARGE()
{
    return Kelto::Str(L::kFirstChargeBundle);
}

namespace
{
// Parses the named table as a ModelPackage of Row and hands its rows to add one by one, in table
// order. An empty list adds nothing.
template <class Row, class Add>
void ReadTable(const char* name, Add add)
{
    vask::core::ArraySegment table = basal::domain::DomainHost::GetConfigBytes(Kelto::Str(name));
    auto* package = util::JsonUtil::ToObject<basal::domain::ModelPackage<Row>>(table.array);
    auto* rows = Kelto::NotNull(Kelto::NotNull(package)->get_ModelList());
    const int32_t n = rows->get_Count();
    // Tested once before the loop, so a table that is too long logs one error, not one for each
    // row left out.
    if (n > FundOwner::kMaxEntries)
        LudraEngine::Debug::LogError(Kelto::Str(std::string("The table ") + name + " has " + std::to_string(n) +
                                                " rows; the rows past " + std::to_string(FundOwner::kMaxEntries) +
                                                " are left out"));
    // Both bounds are needed: n ends a short table, kMaxEntries a long one.
    for (int32_t i = 0; i < n && i < FundOwner::kMaxEntries; ++i)
        add(rows->get_Item(i));
}
}  // namespace

void ActivityConfig::LoadDomains(DomainPhase::Registration* registration)
{
    auto* funds = Kelto::New<FundOwner>();
    DomainPhase::Register(registration, funds);
    // The lambdas hold a copy of the pointer and are called before ReadTable returns, so the rows
    // go into the owner registered above.
    ReadTable<FundModel>(L::kFundTableName, [funds](FundModel* row) { funds->AddFundModel(row); });
    ReadTable<FundAwardModel>(L::kFundAwardTableName, [funds](FundAwardModel* row) { funds->AddFundAwardModel(row); });
    // The sign-in, opening-gift, announcement and switch owners, with their
    // replies and their kinds' tests. A missing switch table leaves the
    // switches without texts (logged); the switches are still counted.
    DomainPhase::Register(registration, Kelto::New<SignOwner>());
    DomainPhase::Register(registration, Kelto::New<OpenGiftOwner>());
    DomainPhase::Register(registration, Kelto::New<AnnouncementOwner>());
    DomainPhase::Register(registration, Kelto::New<ActivitySwitchOwner>());
    // A ScriptThrow from this table is logged and the installs below still run. One from the fund
    // tables is not caught in this method and ends it before the sign-in owner is registered.
    try
    {
        basal::domain::DomainUtil::AddItemModelsByText<ActivitySwitchModel>(Kelto::Str(L::kSwitchTableName));
    }
    catch (const Kelto::ScriptThrow& e)
    {
        LudraEngine::Debug::LogError(Kelto::Str("The activity switch table could not be read"));
        LudraEngine::Debug::LogException(e.Get());
    }
    SignReplies::Install();
    AnnouncementOwner::Install();
    ActivitySwitchOwner::Install();
}

void ActivityConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<ActivityEventHandler>());
}

void ActivityConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
    // Without a server there is nothing to add the handler to, and the step ends quietly.
    if (basal::ZuvServer* server = Zuv::get_Server())
        server->AddSOHandler(Kelto::New<ActivitySOHandler>());
}

basal::Config::Steps* ActivityConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}

void ActivityConfig::ConfigView()
{
    Config::ConfigView();
    // Unlike the server above, the view manager is required: this step has no branch for going on
    // without one.
    basal::ViewManager* views = Kelto::NotNull(Zuv::get_ViewManager());
    views->Register(Kelto::New<basal::View>(
        Kelto::Str(basal::ViewKeys::ACTIVITY_VIEW),
        Kelto::New<basal::PrefabViewRootLoader>(ActivityAssetBundleName::get_ACTIVITY(), Kelto::Str(L::kActivityPrefab))));
    // This view is made as a PANEL and carries the NO_BG attribute, neither of which is given for
    // the activity view. What gets registered is the result of SetAttr, so that call has to return
    // the view.
    views->Register(Kelto::New<basal::View>(Kelto::Str(basal::ViewKeys::FIRST_CHARGE_VIEW),
                                            Kelto::New<basal::PrefabViewRootLoader>(ActivityAssetBundleName::get_FIRST_CHARGE(),
                                                                                    Kelto::Str(L::kFirstChargePrefab)),
                                            basal::ViewType::PANEL)
                        ->SetAttr(Kelto::Str(basal::ViewAttrKeys::NO_BG), Kelto::Box(true)));
}
}  // namespace vask::zuv::activity

KELTO_DEFINE(vask::zuv::activity::ActivityAssetBundleName)
KELTO_DEFINE(vask::zuv::activity::ActivityConfig)
