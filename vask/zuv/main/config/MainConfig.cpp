/*
 * Sets up the main module in steps: its event handler, its tables and domain owners, the handler
 * of purchase replies, the shield words and the shared views. The tables are first parsed into a
 * MainTables holder, and the owners are registered and the rows added only once that result is
 * back. The longer steps are coroutines that yield a pending result, or null between views, and go
 * on when they are resumed. A table or row that throws is logged and skipped, while a failure of
 * the parse as a whole ends the domain step.
 */
#include "vask/zuv/main/config/MainConfig.h"

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/dto/ResourcesBuyListDTO.h"
#include "vask/zuv/activity/ZuvActivityLiterals.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/demand/DemandTypes.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/domain/ZuvActions.h"
#include "vask/zuv/basal/filter/ShieldWordUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/RemoteDBManager.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/shared/MainAssetBundleName.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/common/hosts/ZuvMainUiLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/boxes/ConfirmBoxes.h"
#include "vask/zuv/main/config/ZuvMainConfigLiterals.h"
#include "vask/zuv/main/handler/MainEventHandler.h"
#include "vask/zuv/util/JsonUtil.h"

namespace vask::zuv::main
{
namespace
{
using namespace basal::domain;

// The table's rows, in order, onto the list; a missing or damaged table is
// logged and adds none, as the registry's own loader does.
template <class T>
void ParseRows(const char* table, MainTables::Rows* into)
{
    // Each table has its own try, so one that throws does not stop the tables after it.
    try
    {
        vask::core::ArraySegment bytes = DomainHost::GetConfigBytes(Kelto::Str(table));
        auto* package = Kelto::NotNull(util::JsonUtil::ToObject<ModelPackage<T>>(bytes.array));
        auto* rows = Kelto::NotNull(package->get_ModelList());
        for (int32_t i = 0, n = rows->get_Count(); i < n; ++i)
            into->Add(static_cast<ItemModel*>(rows->get_Item(i)));
    }
    catch (const Kelto::ScriptThrow& e)
    {
        LudraEngine::Debug::LogException(e.Get());
    }
}

// The key comes from the pointer's static type and not from the object, so an owner must be passed
// as the type it will be looked up by. RegisterDomains casts the two owners from the holder for
// this reason.
template <class T>
void Register(T* owner)
{
    Zuv::RegisterDomain(Zuv::KeyOf<T>(), owner);
}
}  // namespace

void MainSOHandler::OnInit()
{
    // Binds the reply of the buy operation to this object; the other resource operations are not
    // listened to here.
    AddListen(server::ResourcesService::OPERATION_ID_BuyResource, Callback::Bind<&MainSOHandler::BuyResourceHandler>(this));
}

void MainSOHandler::BuyResourceHandler(basal::ZuvResponse* response)
{
    // A failed purchase is dropped here without a message, and the owner's state is not touched.
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* reply = response->GetDTO<dto::ResourcesBuyListDTO>();
    ResourceOwner* owner = DomainUtil::get_ResourceOwner();
    if (reply == nullptr || owner == nullptr)
        return;
    // The owner applies the reply itself and is told which handler it came through.
    owner->ApplyBuyReply(reply, this);
}

void MainTables::Ctor()
{
    // Only the row list is made here; ParseTables fills in the two owners.
    itemRows = Kelto::New<Rows>();
}

void MainConfig::ConfigEventHandler()
{
    // The base class's handlers are set up first, then the module's own is added.
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<MainEventHandler>());
}

basal::Config::Steps* MainConfig::ConfigDomainAsync()
{
    return DoConfigDomain();
}

// Parses, waits, then registers. Nothing is registered before the parse has come back without an
// error.
Kelto::Enumerator MainConfig::DoConfigDomain()
{
    Kelto::Ref<basal::SimpleCResultOf<MainTables*>> parsed =
        basal::CommonUtil::InvokeAsync(Kelto::Delegate<MainTables*()>::Bind<&MainConfig::ParseTables>());
    // Yields the pending result for the runner to wait on. The lines below read its error and
    // value, so they must stay after this point.
    co_yield static_cast<basal::CResult*>(parsed.Get());
    if (parsed->get_IsError())
        Kelto::Raise<System::InvalidOperationException>("The main module's tables did not parse");
    RegisterDomains(parsed->get_Result());
}

// Writes only to the new holder and registers nothing, so the work handed to InvokeAsync stays
// apart from the shared registry. The four row tables go into one list because all their rows end
// up in the same item registry, in this order.
MainTables* MainConfig::ParseTables()
{
    auto* tables = Kelto::New<MainTables>();
    ParseRows<ResourceModelImpl>(LudraLiterals::kResourceTableName, tables->itemRows);
    ParseRows<FuncSysModel>(LudraLiterals::kFuncSysTableName, tables->itemRows);
    ParseRows<ExpModel>(LudraLiterals::kExpTableName, tables->itemRows);
    ParseRows<SystemErrorModel>(LudraLiterals::kSystemErrorTableName, tables->itemRows);
    // Both owners read their tables when made.
    tables->demandTypes = Kelto::New<DemandTypeModelOwner>();
    tables->actions = Kelto::New<ZuvActionModelOwner>();
    return tables;
}

// All five owners are registered before the first row is added, and the feature rules follow once
// the rows are in.
void MainConfig::RegisterDomains(MainTables* tables)
{
    Kelto::NotNull(tables);
    auto* registry = Kelto::New<ItemModelOwner>();
    Register(registry);
    Register(Kelto::New<ResourceOwner>());
    // Kept in a local because its rules are added at the end, after the feature rows have gone
    // through the registry.
    auto* features = Kelto::New<FuncSysOwner>();
    Register(features);
    Register(Kelto::Cast<DemandTypeModelOwner>(tables->demandTypes.Get()));
    Register(Kelto::Cast<ZuvActionModelOwner>(tables->actions.Get()));
    for (int32_t i = 0, n = tables->itemRows->get_Count(); i < n; ++i)
    {
        // The try is inside the loop, so a bad row costs only itself: if the third of ten throws,
        // the other nine are still added.
        try
        {
            registry->AddModel(Kelto::Cast<ItemModel>(tables->itemRows->get_Item(i)));
        }
        catch (const Kelto::ScriptThrow& e)
        {
            LudraEngine::Debug::LogException(e.Get());
        }
    }
    // Every configured feature starts closed and knows its rule; the login
    // data opens them.
    features->AddRegisteredRules();
    // Asks for the client service at this point, so that service has to be available before the
    // domain step runs.
    Zuv::RemoteDBManager = Kelto::New<basal::RemoteDBManager>(Zuv::GetService<server::ClientService>());
}

void MainConfig::ConfigSOHandler()
{
    // The server must exist by now.
    Kelto::NotNull(Zuv::get_Server())->AddSOHandler(Kelto::New<MainSOHandler>());
}

basal::Config::Steps* MainConfig::ConfigOtherAsync()
{
    return DoConfigOther();
}

// Waits for the shield word setup to end. The array it returns is not read here; the call is made
// for what it does on the way.
Kelto::Enumerator MainConfig::DoConfigOther()
{
    Kelto::Ref<basal::SimpleCResultOf<Kelto::Array<System::String*>*>> words =
        basal::CommonUtil::InvokeAsync(Kelto::Delegate<Kelto::Array<System::String*>*()>::Bind<&ShieldWordUtil::ProcessConfig>());
    co_yield static_cast<basal::CResult*>(words.Get());
}

basal::Config::Steps* MainConfig::ConfigViewAsync()
{
    return DoConfigView();
}

Kelto::Enumerator MainConfig::DoConfigView()
{
    using basal::ViewKeys;
    using basal::ViewType;
    // A null bundle decides two things: the root is looked up in the scene instead of loaded from
    // a prefab, and the view is opened as soon as it is registered.
    struct Shared
    {
        const char* key;
        System::String* (*bundle)();  // none: an object of the scene, opened at once
        ViewType type;
    };
    // The rows are matched by index with kSharedViewRootNames, so both lists must keep the same
    // order and length. A row moved in just one of them would give a view another view's root.
    const Shared shared[kSharedViewCount] = {
        {ViewKeys::GUIDE_VIEW, &MainAssetBundleName::GUIDE_UI, ViewType::GUIDE},
        {ViewKeys::GUIDE_MASK_VIEW, &MainAssetBundleName::GUIDE_UI, ViewType::GUIDE},
        {ViewKeys::GUIDE_ANIME_VIEW, &MainAssetBundleName::GUIDE_UI, ViewType::GUIDE},
        {ViewKeys::WAIT_LOADING_VIEW, &MainAssetBundleName::LOCK_SCREEN, ViewType::TOOLTIP},
        {ViewKeys::MESSAGE_BOX_CONTAINER_VIEW, nullptr, ViewType::BOX},
        {ViewKeys::POP_BOX_CONTAINER_VIEW, nullptr, ViewType::BOX},
        {ViewKeys::CONFIRM_BOX_CONTAINER_VIEW, nullptr, ViewType::BOX},
        {ViewKeys::RECONNECTING_VIEW, &MainAssetBundleName::Reconnect, ViewType::TOOLTIP},
        {ViewKeys::RECONNECT_VIEW, &MainAssetBundleName::Reconnect, ViewType::TOOLTIP},
        {ViewKeys::UNLOCK_SKILL_TIPS_VIEW, &MainAssetBundleName::BOX_UI, ViewType::TOOLTIP},
    };
    Kelto::Ref<basal::ViewManager> views = Kelto::NotNull(Zuv::get_ViewManager());
    ConfirmBoxes::Install();
    for (int32_t i = 0; i < kSharedViewCount; ++i)
    {
        const Shared& view = shared[i];
        System::String* rootName = Kelto::Str(LudraLiterals::kSharedViewRootNames[i]);
        // A scene root is searched for now, so it has to be in the scene when this step runs; a
        // prefab root is only described by its bundle and name.
        basal::ViewRootLoader* loader =
            view.bundle != nullptr
                ? static_cast<basal::ViewRootLoader*>(Kelto::New<basal::PrefabViewRootLoader>(view.bundle(), rootName))
                : static_cast<basal::ViewRootLoader*>(
                      Kelto::New<basal::GameObjectViewRootLoader>(LudraEngine::GameObject::Find(rootName)));
        System::String* key = Kelto::Str(view.key);
        views->Register(Kelto::New<basal::View>(key, loader, view.type));
        // Opened by key, so this must come after the registration.
        if (view.bundle == nullptr)
            views->OpenView(key, nullptr);
        // Gives control back after each view, which spreads the work over several steps instead of
        // one long one.
        co_yield nullptr;
    }
    // Two of the three containers opened above are closed again, while the message box container
    // stays open. Both closings are started before either is waited for.
    Kelto::Ref<basal::ViewResult> pop = views->CloseView(Kelto::Str(ViewKeys::POP_BOX_CONTAINER_VIEW));
    Kelto::Ref<basal::ViewResult> confirm = views->CloseView(Kelto::Str(ViewKeys::CONFIRM_BOX_CONTAINER_VIEW));
    co_yield static_cast<basal::CResult*>(pop.Get());
    co_yield static_cast<basal::CResult*>(confirm.Get());
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::MainSOHandler)
KELTO_DEFINE(vask::zuv::main::MainTables)
KELTO_DEFINE(vask::zuv::main::MainConfig)
