/*
 * Keeps the set of collected item ids up to date from the server's replies and tells listeners
 * when a reply has been applied. The configuration registers the owner of the set, the reply
 * handler, the event handler and the view with the game's context. A successful reply then runs
 * through HandBookHandler, which adds its ids to the one registered HandBookOwner and raises the
 * event on the shared HandbookEvents. The owner must be registered before the first reply, since
 * the handler looks it up each time. Separately, the event handler waits for the handbook view to
 * open and puts its root in place.
 */
#include "vask/zuv/handbook/Handbook.h"

#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "vask/dto/HandBookCollectDTO.h"
#include "vask/dto/HandBookDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/handbook/ZuvHandbookLiterals.h"

namespace vask::zuv::handbook
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::domain::DomainUtil;

System::String* HandbookAssetBundleName::get_HANDBOOK()
{
    return Kelto::Str(L::kHandbookBundle);
}

// The list serves as a set only through this check. HadGetedEquipNum walks the entries one by one,
// so an id added twice would be counted twice.
void HandBookOwner::AddHadGeted(int32_t itemID)
{
    if (!hadGetedList->Contains(itemID))
        hadGetedList->Add(itemID);
}

// Looks each id up at the time of the call, so the result follows the item registry as it is now.
// Without a registry the loop does not start and the count is 0. With two goods, one general and
// one id without a model in the list, the result is 2.
int32_t HandBookOwner::HadGetedEquipNum()
{
    basal::domain::ItemModelOwner* items = DomainUtil::get_ItemModelOwner();
    int32_t count = 0;
    for (int32_t i = 0; items != nullptr && i < hadGetedList->get_Count(); ++i)
    {
        basal::domain::ItemModel* model = nullptr;
        if (items->TryGetModel(hadGetedList->get_Item(i), model) && model != nullptr &&
            model->get_ItemType() == basal::domain::ZuvItemType::GOODS)
            ++count;
    }
    return count;
}

void HandbookEvents::Ctor()
{
    OnHandBooKOwnerChange = Kelto::New<E>(Kelto::Str("HandbookEvents.OnHandBooKOwnerChange"));
}

// Made at first use and then shared. Handlers added to its event stay until they are removed, so a
// listener with a shorter life has to take itself off.
HandbookEvents* HandbookEvents::get_INS()
{
    if (INS == nullptr)
        INS = Kelto::New<HandbookEvents>();
    return INS;
}

void HandbookConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<HandbookEventHandler>());
}

void HandbookConfig::ConfigDomain()
{
    Config::ConfigDomain();
    Zuv::RegisterDomain(System::TypeOfClass(Kelto::ClassOf<HandBookOwner>()), Kelto::New<HandBookOwner>());
}

void HandbookConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
    Kelto::NotNull(Zuv::get_Server())->AddSOHandler(Kelto::New<HandbookSOHandler>());
}

// Registers the view with a loader for its bundle and prefab; the prefab's root is dealt with
// later, in ViewOpenedHandler.
void HandbookConfig::ConfigView()
{
    Config::ConfigView();
    Kelto::NotNull(Zuv::get_ViewManager())
        ->Register(Kelto::New<basal::View>(Kelto::Str(ViewKeys::HANDBOOK_VIEW),
                                           Kelto::New<basal::PrefabViewRootLoader>(HandbookAssetBundleName::get_HANDBOOK(),
                                                                                   Kelto::Str(L::kHandbookPanelPrefab)),
                                           basal::ViewType::PANEL));
}

void HandbookEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    basal::ViewEvents::get_Instance()->onOpened->Add(
        basal::ViewEvents::ArgsEvent::Handler::Bind<&HandbookEventHandler::ViewOpenedHandler>(this));
}

// The event reports the opening of any view, so the key decides whether this one is the handbook.
// A view without a key or a root is passed over.
void HandbookEventHandler::ViewOpenedHandler(ViewInfo* info)
{
    basal::View* view = Kelto::NotNull(info)->Sender;
    if (view != nullptr && view->get_Key() != nullptr && view->get_Key()->ToUTF8() == ViewKeys::HANDBOOK_VIEW &&
        view->get_ViewRoot() != nullptr)
        basal::ZuvLudraUtil::AddChildAndReset(view->get_ViewRoot(), nullptr);
}

void HandbookSOHandler::OnInit()
{
    // Listens for successful replies only. The handler still tests for success itself, so a direct
    // call with a failed reply changes nothing either.
    AddListen(server::HandBookService::OPERATION_ID_GetHandBookInfO, Callback::Bind<&HandbookSOHandler::HandBookHandler>(this),
              basal::SOListenType::SUCCEED);
}

void HandbookSOHandler::HandBookHandler(basal::ZuvResponse* response)
{
    if (!Kelto::NotNull(response)->get_Succeed())
        return;
    // A body of another type, or none, ends here with a warning: the set stays as it was and no
    // event is raised.
    auto* handbook = dynamic_cast<dto::HandBookDTO*>(response->body.Get());
    if (handbook == nullptr)
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("handbook: a handbook reply carries no handbook"));
        return;
    }
    HandBookOwner* owner = GetHandBookOwner();
    auto* entries = handbook->get_collectList();
    // A missing entry list, a null entry and an entry without ids are each skipped, and the
    // remaining entries still count. The entry's collect type is not looked at.
    for (int32_t i = 0; entries != nullptr && i < entries->get_Count(); ++i)
    {
        dto::HandBookCollectDTO* entry = entries->get_Item(i);
        auto* ids = entry != nullptr ? entry->get_itemIDList() : nullptr;
        for (int32_t j = 0; ids != nullptr && j < ids->get_Count(); ++j)
            owner->AddHadGeted(ids->get_Item(j));
    }
    // Raised once per reply and after the last id is in, so a listener that reads the owner sees
    // the whole reply. It is raised even if all ids were known already.
    HandbookEvents::get_INS()->OnHandBooKOwnerChange->Trigger(owner, nullptr);
}

HandBookOwner* HandbookSOHandler::GetHandBookOwner()
{
    return Kelto::NotNull(DomainUtil::GD<HandBookOwner>());
}

KELTO_DEFINE_ENUM_MEMBERS(HandBookCollectType, ::Kelto::kGameAssembly, "vask.zuv.handbook", "HandBookCollectType",
                          Kelto::Member("EQUIP", HandBookCollectType::EQUIP), Kelto::Member("GENERAL", HandBookCollectType::GENERAL),
                          Kelto::Member("TOTEM", HandBookCollectType::TOTEM))
}  // namespace vask::zuv::handbook

KELTO_DEFINE_NAMED(vask::zuv::handbook::HandbookAssetBundleName, "", "HandbookAssetBundleName")
KELTO_DEFINE_NAMED(vask::zuv::handbook::HandBookOwner, "vask.zuv.handbook", "HandBookOwner")
KELTO_DEFINE_NAMED(vask::zuv::handbook::HandbookEvents, "vask.zuv.handbook", "HandbookEvents")
KELTO_DEFINE_NAMED(vask::zuv::handbook::HandbookEventsEX, "vask.zuv.handbook", "HandbookEventsEX")
KELTO_DEFINE_NAMED(vask::zuv::handbook::HandbookConfig, "vask.zuv.handbook", "HandbookConfig")
KELTO_DEFINE_NAMED(vask::zuv::handbook::HandbookEventHandler, "vask.zuv.handbook", "HandbookEventHandler")
KELTO_DEFINE_NAMED(vask::zuv::handbook::HandbookSOHandler, "vask.zuv.handbook", "HandbookSOHandler")
