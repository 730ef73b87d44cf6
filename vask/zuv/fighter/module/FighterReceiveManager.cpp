/*
 * Shows received fighters one at a time, driven by the view's own close event. `AddInfo` queues
 * each entry, and only an idle manager goes on to hook that event, dequeue and show. After that
 * `ViewCloseHandler` moves the queue along, and on an empty queue it unhooks and goes idle.
 * `first` and the close listener must therefore change together.
 */
#include "vask/zuv/fighter/module/FighterReceiveManager.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::fighter
{
Fighter* FighterReceiveInfo::get_Fighter()
{
    auto* roster = Kelto::NotNull(basal::domain::DomainUtil::GD<FighterOwner>());
    // `GetFighter` raises for an id the roster lacks, so `HasFighter` is asked first.
    return roster->HasFighter(itemID) ? roster->GetFighter(itemID) : nullptr;
}

void FighterReceiveManager::Ctor()
{
    infoQueue = Kelto::New<InfoQueue>();
    first = true;
}

FighterReceiveManager* FighterReceiveManager::Create()
{
    if (INS == nullptr)
        INS = Kelto::New<FighterReceiveManager>();
    return INS;
}

void FighterReceiveManager::AddInfo(FighterReceiveInfo* info)
{
    if (info == nullptr)
        Kelto::Raise<System::ArgumentNullException>("Value cannot be null.\nParameter name: info");
    infoQueue->Enqueue(info);
    if (!first)
        return;
    first = false;
    Kelto::NotNull(Zuv::get_Events())->get_View()->onClosed->Add(CloseHandler());
    curInfo = infoQueue->Dequeue();
    ShowCurrent();
}

void FighterReceiveManager::ShowCurrent()
{
    System::String* action = util::Enums::GetName(curInfo->get_Action());
    // The entry stays current and `first` stays false, so later entries wait until the view has
    // been opened elsewhere and closed.
    if (action->Contains(Kelto::Str(kSelfShownActionMarker)))
        return;
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(basal::ViewKeys::FIGHTER_RECEIVE_VIEW), nullptr);
}

void FighterReceiveManager::ViewCloseHandler(basal::ViewEvents::ArgsEvent::Info* info)
{
    basal::View* view = info->Sender;
    // `onClosed` reports other views too; without this test, closing one of them would skip an
    // entry.
    if (view == nullptr || !System::String::Equals(view->get_Key(), Kelto::Str(basal::ViewKeys::FIGHTER_RECEIVE_VIEW)))
        return;
    if (infoQueue->get_Count() > 0)
    {
        curInfo = infoQueue->Dequeue();
        ShowCurrent();
        return;
    }
    Kelto::NotNull(Zuv::get_Events())->get_View()->onClosed->Remove(CloseHandler());
    curInfo = nullptr;
    first = true;
}

basal::ViewEvents::ArgsEvent::Handler* FighterReceiveManager::CloseHandler()
{
    return basal::ViewEvents::ArgsEvent::Handler::Bind<&FighterReceiveManager::ViewCloseHandler>(this);
}
}  // namespace vask::zuv::fighter

KELTO_DEFINE(vask::zuv::fighter::FighterReceiveInfo)
KELTO_DEFINE(vask::zuv::fighter::FighterReceiveManager)
