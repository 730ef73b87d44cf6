/*
 * Connects the guild to the application's start-up: bundle names, domains, event handler, sync
 * handlers and views. Each Config step runs its base version first and then adds the guild's part.
 * The domain step hands LoadDomains to DomainPhase; LoadDomains registers the owners and then
 * fills them, and the item-model registry, from four tables. The row loaders at the top either
 * deliver rows or raise an error that names the table. The view step ties each view key to a
 * bundle, a prefab and a view type.
 */
#include "vask/zuv/union/UnionConfig.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "Runtime/Literals/ZuvUnionLiterals.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/union/UnionBuild.h"
#include "vask/zuv/union/UnionEventHandler.h"
#include "vask/zuv/union/UnionOwner.h"
#include "vask/zuv/union/UnionSOHandler.h"
#include "vask/zuv/union/UnionWar.h"
#include "vask/zuv/union/UnionWarSOHandler.h"
#include "vask/zuv/util/JsonUtil.h"

namespace vask::zuv::union_
{
namespace L = LudraLiterals;
using basal::domain::DomainUtil;

namespace
{
[[noreturn]] void Unreadable(const char* table)
{
    Kelto::Raise<System::InvalidOperationException>(std::string("guild: the table ") + table + " cannot be read");
}

// The registry's loader logs what it could not read and the rows past the
// bound; the phase fails naming a table it cannot read.
template <class Row>
void LoadItemModels(const char* table)
{
    if (DomainUtil::AddItemModelsByText<Row>(Kelto::Str(table), UnionWarModelOwner::kMaxRows) == nullptr)
        Unreadable(table);
}

// The rows of a table read by this module, at most the given count (the
// rest logged and dropped).
template <class Row, class Add>
void LoadRows(const char* table, int32_t most, Add add)
{
    basal::domain::ModelPackage<Row>* package = nullptr;
    try
    {
        // Fetching and parsing share one try, so a script exception from either ends in the same
        // error.
        vask::core::ArraySegment bytes = basal::domain::DomainHost::GetConfigBytes(Kelto::Str(table));
        package = util::JsonUtil::ToObject<basal::domain::ModelPackage<Row>>(bytes.array);
    }
    catch (const Kelto::ScriptThrow& e)
    {
        // The cause is logged first, because the exception raised next carries only the table's
        // name.
        LudraEngine::Debug::LogException(e.Get());
        Unreadable(table);
    }
    // A missing package or row list counts as unreadable. An empty list does not: it simply adds
    // nothing.
    auto* rows = package != nullptr ? package->get_ModelList() : nullptr;
    if (rows == nullptr)
        Unreadable(table);
    const int32_t count = rows->get_Count();
    if (count > most)
        LudraEngine::Debug::LogWarning(Kelto::Str(std::string("guild: the table ") + table + " has " + std::to_string(count) +
                                                  " rows; the first " + std::to_string(most) + " are read"));
    // The bound is on the index, so null entries are skipped yet use up places: with most at 3 and
    // the rows A, null, B, C, only A and B are added.
    for (int32_t i = 0; i < count && i < most; ++i)
        if (Row* row = rows->get_Item(i))
            add(row);
}
}  // namespace

System::String* UnionAssetBundleName::get_UNION_PANEL()
{
    return Kelto::Str(L::kUnionPanelBundle);
}

System::String* UnionAssetBundleName::get_UNION_ACTIVITY()
{
    return Kelto::Str(L::kUnionActivityBundle);
}

System::String* UnionAssetBundleName::get_UNION_WAR()
{
    return Kelto::Str(L::kUnionWarBundle);
}

void UnionConfig::LoadDomains(DomainPhase::Registration* registration)
{
    // These two pointers are kept because the lambdas below fill the same objects that are
    // registered here.
    auto* owner = Kelto::New<UnionOwner>();
    auto* tables = Kelto::New<UnionWarModelOwner>();
    DomainPhase::Register(registration, owner);
    DomainPhase::Register(registration, Kelto::New<UnionWar>());
    DomainPhase::Register(registration, tables);
    // The tables are read one after another, and one that cannot be read raises at once, leaving
    // those after it unread.
    LoadItemModels<UnionModel>(L::kUnionLevelTableName);
    LoadRows<UnionBuildModel>(L::kUnionBuildTableName, UnionWarModelOwner::kMaxRows,
                              [owner](UnionBuildModel* row) { owner->SetUnionBuildModel(row); });
    LoadItemModels<UnionWarCastleLevelModel>(L::kUnionWarCastleLevelTableName);
    LoadRows<UnionWarCastleModel>(L::kUnionWarCastleTableName, UnionWarModelOwner::kMaxRows,
                                  [tables](UnionWarCastleModel* row) { tables->AddCastleModel(row); });
}

void UnionConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<UnionEventHandler>());
}

basal::Config::Steps* UnionConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}

void UnionConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
    // The server must exist by this step; the check comes before either handler is added.
    basal::ZuvServer* server = Kelto::NotNull(Zuv::get_Server());
    server->AddSOHandler(Kelto::New<UnionSOHandler>());
    server->AddSOHandler(Kelto::New<UnionWarSOHandler>());
    UnionWarSync::InstallAlterSteps();
}

void UnionConfig::ConfigView()
{
    Config::ConfigView();
    RegisterViews(Zuv::get_ViewManager());
}

void UnionConfig::RegisterViews(basal::ViewManager* views)
{
    using basal::ViewKeys;
    using basal::ViewType;
    // Checked up front, because the lambda below uses the manager without a test of its own.
    Kelto::NotNull(views);
    // Registers the view and then returns it, so a call can be followed by SetAttr on the same
    // view.
    auto add = [views](const char* key, System::String* bundle, const char* prefab, ViewType type) {
        auto* view = Kelto::New<basal::View>(Kelto::Str(key), Kelto::New<basal::PrefabViewRootLoader>(bundle, Kelto::Str(prefab)),
                                             type);
        views->Register(view);
        return view;
    };
    add(ViewKeys::UNION_VIEW, UnionAssetBundleName::get_UNION_PANEL(), L::kUnionPanelPrefab, ViewType::PANEL);
    // The two boxes keep the main city shown behind them.
    add(ViewKeys::UNION_MEMBER_CHECK_VIEW, UnionAssetBundleName::get_UNION_PANEL(), L::kUnionMemberCheckPrefab, ViewType::BOX)
        ->SetAttr(Kelto::Str(L::kMainKeepCameraAttr), Kelto::Box(true));
    add(ViewKeys::UNION_CREATE_VIEW, UnionAssetBundleName::get_UNION_PANEL(), L::kUnionCreatePrefab, ViewType::BOX)
        ->SetAttr(Kelto::Str(L::kMainKeepCameraAttr), Kelto::Box(true));
    add(ViewKeys::UNION_WAR_VIEW, UnionAssetBundleName::get_UNION_WAR(), L::kUnionWarPrefab, ViewType::PANEL);
}
}  // namespace vask::zuv::union_

KELTO_DEFINE_NAMED(vask::zuv::union_::UnionAssetBundleName, "", "UnionAssetBundleName")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionConfig, "vask.zuv.union", "UnionConfig")
