/*
 * Hooks the guild into the game's start-up: each Config method calls the base step first and then
 * adds the guild's event handler, domain loading, server handlers or views. RegisterViews ties
 * every view key to a bundle and a prefab, with the bundle names coming from the getters at the
 * top. Those getters wrap shared literals, so code and built content keep the same spelling.
 */
#include "vask/zuv/union/ui/UnionConfig.h"

#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"
#include "vask/zuv/union/ui/UnionEventHandler.h"
#include "vask/zuv/union/UnionDomains.h"
#include "vask/zuv/union/UnionSOHandler.h"
#include "vask/zuv/union/UnionWar.h"
#include "vask/zuv/union/UnionWarSOHandler.h"
#include "vask/zuv/union/ZuvUnionLiterals.h"

namespace vask::zuv::union_
{
namespace L = LudraLiterals;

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

void UnionConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<UnionEventHandler>());
}

basal::Config::Steps* UnionConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    // Returns the loading as steps for the caller to run, with UnionDomains::Load as the loader.
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&UnionDomains::Load));
}

void UnionConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
    // Both handlers go to the same server object, so it must exist before this step.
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
    Kelto::NotNull(views);
    // Registers the view and also returns it, which lets the two boxes below set an attribute on
    // the view already registered.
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

// The config is registered under the dotted name with "union", which C++ reserves as a keyword;
// hence the underscore in the C++ namespace.
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionAssetBundleName, "", "UnionAssetBundleName")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionConfig, "vask.zuv.union", "UnionConfig")
