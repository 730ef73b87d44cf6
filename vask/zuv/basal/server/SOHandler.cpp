/*
 * Routes each answer to the callbacks registered for its operation. A handler maps an operation
 * number to the first listener of a linked chain, and handlers form a chain of their own; Handle
 * walks the handlers from the one it is called on, and each passes the answer along its matching
 * listener chain. Order of registration is order of calling in both chains.
 */
#include "vask/zuv/basal/server/SOHandler.h"

#include "vask/zuv/basal/netx/ZuvResponse.h"

namespace vask::zuv::basal
{
void SOListener::Ctor(SOListenType listenType, int32_t opID, Callback* onResponse)
{
    type = listenType;
    operationID = opID;
    callback = onResponse;
}

void SOListener::Dispatch(ZuvResponse* response)
{
    // Along the chain without recursion: a long chain needs no deep stack.
    for (SOListener* l = this; l != nullptr; l = l->next)
    {
        bool call = l->type == SOListenType::BOTH || (l->type == SOListenType::SUCCEED && response->get_Succeed()) ||
                    (l->type == SOListenType::FAULT && !response->get_Succeed());
        // The loop reads next only after the callback returns, so a listener appended during the
        // call still gets this answer. A disposed listener has no callback and is skipped.
        if (call && l->callback != nullptr)
            l->callback->Invoke(response);
    }
}

void SOListener::AppendLast(SOListener* listener)
{
    SOListener* last = this;
    while (last->next != nullptr)
        last = last->next;
    if (last != listener)
        last->next = listener;
}

void SOListener::Dispose()
{
    callback = nullptr;
    // The link is cut before the rest is disposed, so even a chain that led back here would end.
    SOListener* rest = next;
    next = nullptr;
    if (rest != nullptr)
        rest->Dispose();
}

void SOHandler::Ctor()
{
    opID_Listener_Map = Kelto::New<System::Collections::Generic::Dictionary<int32_t, SOListener*>>();
    opIDSet = Kelto::New<System::Collections::Generic::List<int32_t>>();
    // Must stay last: OnInit calls AddListen, which needs both the map and the list.
    Init();
}

void SOHandler::Init()
{
    OnInit();
    inited = true;
}

void SOHandler::AddListen(int32_t operationID, Callback* callback, SOListenType type)
{
    SOListener* listener = Kelto::New<SOListener>(type, operationID, callback);
    SOListener* first = nullptr;
    // The map keeps pointing at the first listener; later ones for the same operation are appended
    // behind it.
    if (opID_Listener_Map->TryGetValue(operationID, first))
        first->AppendLast(listener);
    else
        opID_Listener_Map->set_Item(operationID, listener);
    if (!opIDSet->Contains(operationID))
        opIDSet->Add(operationID);
}

void SOHandler::DispatchOwn(ZuvResponse* response)
{
    SOListener* first = nullptr;
    if (opID_Listener_Map->TryGetValue(response->get_HandlerID(), first))
        first->Dispatch(response);
}

void SOHandler::Handle(ZuvResponse* response)
{
    for (SOHandler* h = this; h != nullptr; h = h->next)
        h->DispatchOwn(response);
}

void SOHandler::AppendLast(SOHandler* handler)
{
    SOHandler* last = this;
    for (;;)
    {
        // Compared at every handler, this one included, so adding a handler twice or to itself
        // changes nothing.
        if (last == handler)
            return;  // already in the chain: linking it again would close a loop
        if (last->next == nullptr)
            break;
        last = last->next;
    }
    last->next = handler;
}
}  // namespace vask::zuv::basal

namespace vask::zuv::basal
{
KELTO_DEFINE_ENUM(SOListenType, ::Kelto::kGameAssembly, "vask.zuv.basal", "SOListenType")
}
KELTO_DEFINE(vask::zuv::basal::SOListener)
KELTO_DEFINE(vask::zuv::basal::SOHandler)
