/*
 * Sets the story module up in phases and starts its scripted battles. The domain phase puts the
 * drama tables' owners and the battle manager in place, the view phase registers three boxes by
 * key, and the event handler tests for the same three keys when a root loads, so a further box has
 * to be added in both places. The manager is reached later through the Zuv context and reads its
 * own table only when the first battle is asked for.
 */
#include "vask/zuv/drama/DramaConfig.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/dto/BattlefieldDTO.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/drama/DramaManager.h"
#include "vask/zuv/drama/DramaModels.h"
#include "vask/zuv/drama/ZuvDramaLiterals.h"
#include "vask/zuv/util/JsonUtil.h"

namespace vask::zuv::drama
{
namespace L = LudraLiterals;
using basal::ViewKeys;

System::String* DramaAssetBundleName::get_UI()
{
    return Kelto::Str(L::kDramaUIBundle);
}

// --- configuration

void DramaConfig::LoadDomains(DomainPhase::Registration* registration)
{
    // A null owner stands for a table that did not read. Each table is tested by itself, so broken
    // scenes still leave the groups registered.
    if (ZuvDramaGroupModelOwner* groups = DramaTables::ReadGroups())
        DomainPhase::Register(registration, groups);
    if (ZuvDramaModelOwner* scenes = DramaTables::ReadScenes())
        DomainPhase::Register(registration, scenes);
    // Made whatever became of the two tables above; its battlefield table is not touched here.
    Zuv::set_DramaBattleManager(DramaBattleManager::Create());
}

void DramaConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<DramaEventHandler>());
}

basal::Config::Steps* DramaConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}

basal::Config::Steps* DramaConfig::ConfigViewAsync()
{
    Config::ConfigViewAsync();
    return RegisterViews(Zuv::get_ViewManager());
}

// A coroutine that advances one box per step: the first MoveNext registers the dialogue box, the
// second the introduce box, the third the skip box and reports the end. A caller that stops early
// leaves the later boxes unregistered.
Kelto::Enumerator DramaConfig::RegisterViews(basal::ViewManager* views)
{
    // Kept as a Ref in the coroutine's frame, so the manager stays held across the yields.
    Kelto::Ref<basal::ViewManager> manager = Kelto::NotNull(views);
    auto box = [](const char* key, const char* prefab) {
        return Kelto::New<basal::View>(Kelto::Str(key),
                                       Kelto::New<basal::PrefabViewRootLoader>(DramaAssetBundleName::get_UI(), Kelto::Str(prefab)),
                                       basal::ViewType::GUIDE);
    };
    manager->Register(box(ViewKeys::DIALOG_BOX, L::kDialogBoxPrefab));
    co_yield nullptr;
    manager->Register(box(ViewKeys::INTRODUCE_BOX, L::kIntroduceBoxPrefab));
    // The runtime opens the skip box for a group that may be skipped.
    co_yield nullptr;
    manager->Register(box(ViewKeys::SKIP_BOX, L::kSkipBoxPrefab));
}

// --- the boxes' layer

void DramaEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    // The event is shared by the views of all modules, which is why the handler has to filter by
    // key.
    basal::ViewEvents::get_Instance()->onViewRootLoaded->Add(
        basal::ViewEvents::ArgsEvent::Handler::Bind<&DramaEventHandler::ViewRootLoadedHandler>(this));
}

void DramaEventHandler::ViewRootLoadedHandler(ViewInfo* info)
{
    basal::View* view = Kelto::NotNull(info)->Sender;
    if (view == nullptr || view->get_ViewRoot() == nullptr)
        return;
    const std::string key = view->get_Key()->ToUTF8();
    if (key != ViewKeys::DIALOG_BOX && key != ViewKeys::INTRODUCE_BOX && key != ViewKeys::SKIP_BOX)
        return;
    // Fetched only after the key has matched, so other views can load while no ZuvUI is set.
    main::ZuvUI* ui = Kelto::NotNull(main::ZuvUI::get_Current());
    basal::ZuvLudraUtil::AddChildAndReset(view->get_ViewRoot(), ui->get_GuidePanel());
}

// --- scripted battles

void DramaBattleManager::Ctor()
{
    bfDTOMap = Kelto::New<BattlefieldMap>();
}

DramaBattleManager* DramaBattleManager::Create()
{
    return Kelto::New<DramaBattleManager>();
}

// Null until LoadDomains has stored a manager, so callers have to check. The context hands it back
// as a plain object, hence the cast.
DramaBattleManager* DramaBattleManager::get_Current()
{
    System::Object* current = Zuv::get_DramaBattleManager();
    return current != nullptr ? Kelto::Cast<DramaBattleManager>(current) : nullptr;
}

void DramaBattleManager::Init()
{
    // Set before the read, so a table that fails is not read again: later calls find an empty map
    // and log no second error.
    inited = true;
    using Package = basal::domain::ModelPackage<dto::BattlefieldDTO>;
    Package* package = nullptr;
    try
    {
        // A missing table is raised as an exception so that it ends in the same single log line as
        // text that does not parse.
        System::String* text = basal::domain::DomainHost::GetConfigText(Kelto::Str(L::kDramaBattlefieldTableName));
        if (text == nullptr)
            Kelto::Raise<System::ArgumentException>("there is no such table");
        package = util::JsonUtil::ToObject<Package>(text);
    }
    catch (const Kelto::ScriptThrow& e)
    {
        LudraEngine::Debug::LogError(Kelto::Str(std::string("The table ") + L::kDramaBattlefieldTableName + " does not read: " +
                                                (e.Get() != nullptr && e.Get()->get_Message() != nullptr ? e.Get()->get_Message()->ToUTF8() : "")));
        return;
    }
    // A null package or row list counts as zero rows.
    Package::Rows* rows = package != nullptr ? package->get_ModelList() : nullptr;
    for (int32_t i = 0, n = rows != nullptr ? rows->get_Count() : 0; i < n; ++i)
    {
        dto::BattlefieldDTO* field = rows->get_Item(i);
        if (field == nullptr)
            continue;
        // Overwrites the type the table gives: rows of types 1, 2 and 3 all become DRAMA.
        field->set_battleType(static_cast<int32_t>(battle::BattleType::DRAMA));
        // Assigned by key, where Add would raise on a repeated id: rows 7, 8, 7 leave two entries,
        // and 7 holds the last row.
        bfDTOMap->set_Item(field->get_battlefieldID(), field);
    }
}

bool DramaBattleManager::CreateBattle(int64_t battlefieldID)
{
    if (!inited)
        Init();
    dto::BattlefieldDTO* field = nullptr;
    if (!bfDTOMap->TryGetValue(battlefieldID, field))
    {
        // The row count tells an unknown id from a table that did not read, which shows 0 rows.
        // Repeated ids count once.
        LudraEngine::Debug::LogWarning(Kelto::Str("The story asks for battlefield " + std::to_string(battlefieldID) +
                                                  ", which the table " + L::kDramaBattlefieldTableName +
                                                  " does not hold: no battle starts (" +
                                                  std::to_string(bfDTOMap->get_Count()) + " rows)"));
        return false;
    }
    Kelto::NotNull(Zuv::GetService<battle::LocalBattleService>())->CreateBattle(field);
    return true;
}
}  // namespace vask::zuv::drama

KELTO_DEFINE(vask::zuv::drama::DramaAssetBundleName)
KELTO_DEFINE(vask::zuv::drama::DramaConfig)
KELTO_DEFINE(vask::zuv::drama::DramaEventHandler)
KELTO_DEFINE(vask::zuv::drama::DramaBattleManager)
