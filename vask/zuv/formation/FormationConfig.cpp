/*
 * Connects the formation module to the application in separate steps: the event handler, the
 * domain objects and the view. LoadDomains and RegisterViews are static and take what they fill as
 * a parameter, so they can also be called without the pipeline, with another registration or view
 * manager. Once added, FormationEventHandler listens to the shared view events and acts only on
 * those of the formation screen.
 */
#include "vask/zuv/formation/FormationConfig.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/FighterAvatarManager.h"
#include "vask/zuv/formation/FormationModel.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"

namespace vask::zuv::formation
{
namespace L = LudraLiterals;
using basal::ViewKeys;

namespace
{
// Tests for null before reading the key, so an event without a sender counts as another view's.
bool IsFormationView(basal::View* view)
{
    return view != nullptr && view->get_Key()->ToUTF8() == ViewKeys::FORMATION_VIEW;
}
}  // namespace

System::String* FormationAssetBundleName::get_BASIC()
{
    return Kelto::Str(L::kFormationBundle);
}

void FormationConfig::LoadDomains(DomainPhase::Registration* registration)
{
    // The rows are loaded before the owner is made, so they are in place by the time the owner is
    // registered.
    basal::domain::DomainUtil::AddItemModelsByText<FormationModelImpl>(Kelto::Str(L::kFormationTableName));
    DomainPhase::Register(registration, Kelto::New<FormationOwner>());
}

void FormationConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<FormationEventHandler>());
}

basal::Config::Steps* FormationConfig::ConfigDomainAsync()
{
    // Hands LoadDomains over as a loader and returns the steps for the pipeline to go through.
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}

void FormationConfig::ConfigView()
{
    Config::ConfigView();
    RegisterViews(Zuv::get_ViewManager());
}

void FormationConfig::RegisterViews(basal::ViewManager* views)
{
    Kelto::NotNull(views)->Register(Kelto::New<basal::View>(
        Kelto::Str(ViewKeys::FORMATION_VIEW),
        Kelto::New<basal::PrefabViewRootLoader>(FormationAssetBundleName::get_BASIC(), Kelto::Str(L::kFormationPrefab))));
}

void FormationEventHandler::AfterAdded()
{
    // The base class's own setup runs before the two subscriptions are added.
    ZuvEventHandler::AfterAdded();
    auto* events = basal::ViewEvents::get_Instance();
    events->onViewRootLoaded->Add(
        basal::ViewEvents::ArgsEvent::Handler::Bind<&FormationEventHandler::FormationViewRootLoadedHandler>(this));
    events->onClosed->Add(basal::ViewEvents::ArgsEvent::Handler::Bind<&FormationEventHandler::FormationViewCloseHandler>(this));
}

void FormationEventHandler::FormationViewRootLoadedHandler(ViewInfo* info)
{
    basal::View* view = Kelto::NotNull(info)->Sender;
    // The event comes for other views too, and a formation view without a root has nothing to
    // attach.
    if (!IsFormationView(view) || view->get_ViewRoot() == nullptr)
        return;
    basal::ZuvLudraUtil::AddChildAndReset(view->get_ViewRoot(), basal::ZuvLudraUtil::GetDefaultUIContainer());
}

void FormationEventHandler::FormationViewCloseHandler(ViewInfo* info)
{
    if (IsFormationView(Kelto::NotNull(info)->Sender))
        fighter::FighterAvatarManager::GetIns()->DisposeAvatar(Kelto::Str(L::kFormationPrefab));
}
}  // namespace vask::zuv::formation

KELTO_DEFINE(vask::zuv::formation::FormationAssetBundleName)
KELTO_DEFINE(vask::zuv::formation::FormationConfig)
KELTO_DEFINE(vask::zuv::formation::FormationEventHandler)
