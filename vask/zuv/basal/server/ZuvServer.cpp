/*
 * Queues requests, writes them one at a time over the client, matches replies to them and carries
 * them across lost connections. A request waits in sendQueue, ordered by its sort key, moves to
 * sendedQueue once written, and leaves that list when its reply arrives. Loop drives this as a
 * fiber, while Authorized runs a second fiber that obtains the credential ordinary requests wait
 * for. When the connection goes, HandleConnectionChanged puts the written requests back in the
 * queue and clears the credential. SetFibers has to come before AfterAdded, which starts the loop.
 */
#include "vask/zuv/basal/server/ZuvServer.h"

#include <string>

#include "Runtime/Kelto/System/CorlibClasses.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/ZuvClock.h"
#include "vask/zuv/basal/netx/NetClient.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/DTOHandler.h"

namespace vask::zuv::basal
{
namespace
{
Kelto::Ref<vask::zuv::InnerLogger> ServerLog()
{
    return vask::zuv::LogContext::GetLogger(Kelto::Str("ZuvServer"));
}

System::String* Text(const std::string& s)
{
    return Kelto::Str(s);
}

// The requests a lost connection leaves unanswered, for its log line: the
// written ones, then those queued (the one being written among them).
std::string Unanswered(System::Collections::Generic::List<ZuvRequest*>* written,
                       System::Collections::Generic::SortedList<int32_t, ZuvRequest*>* queued)
{
    // The index runs over both lists as if they were one. With 2 written and 3 queued, indexes 0
    // and 1 name the written ones, index 2 names the first queued one, and the text ends with "and
    // 2 more".
    const int32_t count = written->get_Count() + queued->get_Count();
    if (count == 0)
        return "no request";
    std::string text;
    constexpr int32_t kNamed = 3;
    for (int32_t i = 0; i < count && i < kNamed; ++i)
    {
        ZuvRequest* request =
            i < written->get_Count() ? written->get_Item(i) : queued->GetByIndex(i - written->get_Count());
        text += (i > 0 ? ", " : "") + std::string("operation ") + std::to_string(request->get_HandlerID()) +
                " (request " + std::to_string(request->get_ID()) + ")";
    }
    if (count > kNamed)
        text += " and " + std::to_string(count - kNamed) + " more";
    return text;
}
}  // namespace

void ServerEvents::Ctor()
{
    onFaultResponse = Kelto::New<FaultEvent>(Kelto::Str("ServerEvents.onFaultResponse"));
}

// Requests sent this way need no credential. They are the ones that obtain it, so if they waited
// for it in Loop, authorization could never finish.
void ZuvInnerServer::SendRequest(int32_t, int32_t handlerID, int32_t requestID, Params* paramList,
                                 ZuvRequest::ResponseCallback* callback)
{
    Kelto::Ref<ZuvServer> owner = server;
    owner->SendRequest(owner->CreateRequest(0, handlerID, paramList, callback, false, RequestPriority::HIGH, requestID));
}

void ZuvServer::Ctor(netx::NetClient* netClient, System::Object* creater, System::Object* authorizerObject)
{
    client = Kelto::NotNull(netClient);
    checkKeyCreater = creater;
    authorizer = authorizerObject;
    opID_SOHandler_Map = Kelto::New<System::Collections::Generic::Dictionary<int32_t, SOHandler*>>();
    sendQueue = Kelto::New<System::Collections::Generic::SortedList<int32_t, ZuvRequest*>>();
    sendedQueue = Kelto::New<System::Collections::Generic::List<ZuvRequest*>>();
    innerServer = Kelto::New<ZuvInnerServer>(this);
    events = Kelto::New<ServerEvents>();
}

// AfterAdded and Authorized both start fibers through run, so it must be set before either is
// called. A null stop is tolerated: AfterRemoved then leaves the loop alone.
void ZuvServer::SetFibers(ServerFibers::Run* run, ServerFibers::Stop* stop)
{
    runFiber = run;
    stopFiber = stop;
}

int32_t ZuvServer::Send(int32_t controllerID, int32_t handlerID, Params* paramList, Callback* callback)
{
    ZuvRequest* request = CreateRequest(controllerID, handlerID, paramList, callback, true, RequestPriority::NORMAL);
    SendRequest(request);
    return request->get_ID();
}

// A negative id selects the constructor that takes no identifier; zero or more is used as the
// request's fixed identifier. The parameters are added one by one to the request's own list, and a
// null paramList means none.
ZuvRequest* ZuvServer::CreateRequest(int32_t, int32_t handlerID, Params* paramList, Callback* callback,
                                     bool needCredential, int32_t priority, int32_t id)
{
    ZuvRequest* request = id < 0 ? Kelto::New<ZuvRequest>(static_cast<System::Object*>(checkKeyCreater), callback,
                                                           needCredential, priority)
                                 : Kelto::New<ZuvRequest>(static_cast<System::Object*>(checkKeyCreater), callback,
                                                          needCredential, priority, id);
    request->set_HandlerID(handlerID);
    for (int32_t i = 0; paramList != nullptr && i < paramList->get_Count(); ++i)
        request->get_ParamList()->Add(paramList->get_Item(i));
    return request;
}

void ZuvServer::SendRequest(ZuvRequest* request)
{
    Kelto::NotNull(request);
    // Keys are unique: a second request under a taken key (a fixed login
    // identifier sent again before its answer) replaces nothing silently.
    if (sendQueue->ContainsKey(SortKey(request)))
        Kelto::Raise<System::ArgumentException>("A request with this identifier and priority is already queued.");
    // Read before the Add, since afterwards the count is at least 1. The waiting view is therefore
    // told once, when the server goes from idle to busy.
    const bool first = get_ResidualRequest() == 0;
    sendQueue->Add(SortKey(request), request);
    if (first)
        ShowWaiting(true);
}

void ZuvServer::ShowWaiting(bool shown)
{
    if (ServerWaitingView* view = waitingView)
        view->Invoke(shown);
}

// A request being written is still in sendQueue, so it is counted once and the sum does not dip to
// zero during the write.
int32_t ZuvServer::get_ResidualRequest()
{
    return sendQueue->get_Count() + sendedQueue->get_Count();
}

// Callers must expect three outcomes: null while another authorization runs, a result already
// finished (failed without a connection, succeeded with a credential in place), or an open one
// that Authorize finishes later.
SimpleCResult* ZuvServer::Authorized()
{
    if (authorizing)
    {
        ServerLog()->Error(Text("An authorization was asked for while one is running"), nullptr);
        return nullptr;
    }
    SimpleCResult* result = Kelto::New<SimpleCResult>();
    if (!client->get_Connected())
    {
        result->SetError();
        return result;
    }
    if (credential != nullptr)
    {
        result->SetResult(credential);
        result->SetSucceed();
        return result;
    }
    Kelto::Ref<ServerFibers::Run> run = runFiber;
    ServerLog()->Debug(Text("Authorizing"), nullptr);
    // Set before the fiber starts. Should the runner execute the first step at once and Authorize
    // fail there, a later assignment would overwrite its reset and leave the flag on.
    authorizing = true;
    run->Invoke(Authorize(result).GetEnumeratorObject());
    return result;
}

Kelto::Enumerator ZuvServer::Authorize(SimpleCResult* result)
{
    Authorizer* step = dynamic_cast<Authorizer*>(static_cast<System::Object*>(authorizer));
    CResult* inner = nullptr;
    try
    {
        inner = Kelto::NotNull(step)->Authorized(innerServer, authCount);
    }
    catch (const Kelto::ScriptThrow&)
    {
        // Without this reset every later call to Authorized would return null. The result is
        // failed too, so that whoever waits on it is released before the exception goes on.
        authorizing = false;
        result->SetError();
        throw;
    }
    while (!inner->get_IsFinished())
        co_yield Kelto::ToObject(inner);
    authorizing = false;
    if (inner->get_IsSucceed())
    {
        // Counted on success only. The authorizer sees 0 until the first success and 1 or more
        // afterwards, which is how it picks login or re-login.
        ++authCount;
        // ValidateCredential may have supplied a credential while this fiber waited; that one is
        // kept, and the one the authorizer's result holds is ignored.
        if (credential == nullptr)
        {
            Credential* held = dynamic_cast<Credential*>(inner->get_ResultObject());
            credential = held != nullptr ? held : Credential::Create();
        }
        result->SetResult(credential);
        result->SetSucceed();
        ServerLog()->Debug(Text("Authorized"), nullptr);
    }
    else
    {
        result->SetError();
        ServerLog()->Debug(Text("Authorization failed"), nullptr);
    }
}

void ZuvServer::InvalidateCredential()
{
    // Written requests queue again through SendRequest, so whatever queueing
    // does (the reconnecting view) happens for them too. A request queued
    // since under the same identifier and priority supersedes the written one
    // (a fixed login identifier sent again): it stays, the old one is dropped.
    Kelto::Ref<System::Collections::Generic::List<ZuvRequest*>> written = sendedQueue;
    // Replaced before anything is queued again, because SendRequest counts both lists. With 2
    // written and none queued, the first request put back sees a count of 0 and shows the waiting
    // view, and the second sees 1 and does not.
    sendedQueue = Kelto::New<System::Collections::Generic::List<ZuvRequest*>>();
    for (int32_t i = 0; i < written->get_Count(); ++i)
    {
        ZuvRequest* request = written->get_Item(i);
        // Checked here because SendRequest raises on a taken key, which would end this loop and
        // lose the written requests that follow.
        if (sendQueue->ContainsKey(SortKey(request)))
        {
            ServerLog()->Warn(Text("Request " + std::to_string(request->get_ID()) +
                                   " was queued again under its identifier: the unanswered one is dropped"),
                              nullptr);
            continue;
        }
        SendRequest(request);
    }
    // From here on, requests that need a credential stay in the queue until a new authorization
    // succeeds or ValidateCredential supplies one.
    credential = nullptr;
}

// The first credential wins: a value given while one is held is ignored until InvalidateCredential
// has cleared it.
void ZuvServer::ValidateCredential(Credential* value)
{
    if (credential == nullptr)
        credential = value;
}

// Handlers for the same operation form a chain. The map holds only its head, so Handle looks up
// one entry, and a handler added later is appended at the end.
void ZuvServer::AddSOHandler(SOHandler* soHandler)
{
    Kelto::NotNull(soHandler);
    System::Collections::Generic::List<int32_t>* ids = soHandler->get_OperationIDs();
    for (int32_t i = 0; i < ids->get_Count(); ++i)
    {
        int32_t id = ids->get_Item(i);
        SOHandler* head = nullptr;
        if (opID_SOHandler_Map->TryGetValue(id, head))
            head->AppendLast(soHandler);
        else
            opID_SOHandler_Map->set_Item(id, soHandler);
    }
}

// Each pass checks the connection, takes in at most one message, checks for a timeout and writes
// at most one request. Replies are read in the same fiber that writes, so a request has already
// moved to sendedQueue before the loop looks for its reply.
Kelto::Enumerator ZuvServer::Loop()
{
    for (;;)
    {
        client->CheckConnection();
        co_yield nullptr;
        CheckReceive();
        co_yield nullptr;
        CheckRequestTimeout();
        if (!client->get_Connected())
        {
            co_yield Kelto::Box<int32_t>(3);
            continue;
        }
        // Continuing without a yield here does not spin, as the top of the loop yields twice in
        // each pass.
        if (sendQueue->get_Count() == 0)
            continue;
        Kelto::Ref<ZuvRequest> request = sendQueue->GetByIndex(0);
        if (request->get_NeedCredential() && credential == nullptr)
            continue;  // nothing else goes out meanwhile, not even requests that need none
        request->UpdateTime();
        // Remembered because the wait below can span a reconnection. Starting at 4, a loss makes
        // it 5 and a new connection 6; the client is connected again, yet the comparison shows
        // that the write belonged to the old connection.
        int32_t epoch = connectionEpoch;
        Kelto::Ref<SimpleCResult> sent = client->SendRequest(request.Get());
        while (!sent->get_IsFinished())
            co_yield sent.Get();
        if (!sent->get_IsSucceed())
            continue;  // stays first, goes out again in a later cycle with a new stamp
        int32_t key = SortKey(request);
        ZuvRequest* queued = nullptr;
        // The queue may have changed while the fiber was suspended, so the entry must be this very
        // request, not merely one with the same key.
        if (!sendQueue->TryGetValue(key, queued) || queued != request.Get())
            continue;
        if (epoch != connectionEpoch)
            continue;  // written on a connection that has gone since: it stays pending for the next one
        // Only now does the request change lists. Appending keeps sendedQueue in the order of
        // writing, which CheckRequestTimeout relies on.
        sendQueue->Remove(key);
        request->AddSendCount();
        sendedQueue->Add(request.Get());
    }
}

// Matches by request identifier alone. On a miss, matched is left untouched; on a hit, RemoveAt
// keeps the order of the others.
bool ZuvServer::RemoveWritten(int32_t id, ZuvRequest*& matched)
{
    for (int32_t i = 0; i < sendedQueue->get_Count(); ++i)
    {
        if (sendedQueue->get_Item(i)->get_ID() == id)
        {
            matched = sendedQueue->get_Item(i);
            sendedQueue->RemoveAt(i);
            return true;
        }
    }
    return false;
}

void ZuvServer::CheckReceive()
{
    System::Object* message = nullptr;
    if (!client->TryReceive(message) || message == nullptr)
        return;
    auto* list = Kelto::ObjectCast<System::Collections::Generic::List<System::Object*>>(message);
    if (list == nullptr)
        return;
    // The reference keeps the list in hand while handlers and callbacks run in the loop below.
    Kelto::Ref<System::Collections::Generic::List<System::Object*>> responses = list;
    for (int32_t i = 0; i < responses->get_Count(); ++i)
    {
        auto* response = Kelto::ObjectCast<ZuvResponse>(responses->get_Item(i));
        if (response == nullptr)
            continue;
        ZuvRequest* matched = nullptr;
        if (sendedQueue->get_Count() == 0 || !RemoveWritten(response->get_ID(), matched))
        {
            // Answers nothing outstanding: no feature sees it, nor its alterations.
            ServerLog()->Warn(Text("A reply to operation " + std::to_string(response->get_HandlerID()) +
                                   " answers no request (" + std::to_string(response->get_ID()) +
                                   "): it is dropped"),
                              nullptr);
            continue;
        }
        // The request has already left sendedQueue, so a second reply with the same identifier
        // finds no match and is dropped.
        response->set_Request(matched);
        try
        {
            Dispatch(response);
        }
        catch (const Kelto::ScriptThrow& raised)
        {
            // One feature's failing handler must not stop the loop, and with
            // it every later answer.
            ServerLog()->Error(Text(std::string("A handler of operation ") + std::to_string(response->get_HandlerID()) +
                                    " raised: " + raised.what()),
                               nullptr);
        }
        // Tested after the dispatch, so a callback that sends a follow-up request brings the count
        // back to 1 and the waiting view stays up.
        if (get_ResidualRequest() == 0)
            ShowWaiting(false);
    }
}

// The order is fixed: Handle applies the reply and runs the operation's handlers, then the
// request's own callback runs and can rely on their effects.
void ZuvServer::Dispatch(ZuvResponse* response)
{
    Kelto::Ref<ZuvRequest> request = response->get_Request();
    ServerLog()->Debug(Text("Answer to operation " + std::to_string(response->get_HandlerID()) + " after " +
                            std::to_string(vask::zuv::ZuvClock::GetLocalTime() - request->get_CreateLocalTime()) + " s"),
                       nullptr);
    try
    {
        Handle(response);
    }
    catch (const Kelto::ScriptThrow&)
    {
        // The request's own end still hears its answer: a feature that
        // waits for it (a flag, a catcher) must not wait for the rest of
        // the session because the block or another handler raised.
        if (Callback* callback = request->get_Callback())
            callback->Invoke(response);
        throw;
    }
    // Outside the try block, so a callback that raises here is not invoked a second time by the
    // catch above.
    if (Callback* callback = request->get_Callback())
        callback->Invoke(response);
}

void ZuvServer::Handle(ZuvResponse* response)
{
    if (response->get_Succeed())
    {
        // Taken whole or not at all: a value the client cannot trust refuses
        // the reply, which then counts as failed.
        if (System::String* refused = vask::zuv::main::DTOHandler::Refusal(response->get_Body()))
        {
            response->set_Refusal(refused);
            ServerLog()->Error(Text("The reply to operation " + std::to_string(response->get_HandlerID()) + ", request " +
                                    std::to_string(response->get_ID()) + ", is refused: " + refused->ToUTF8() +
                                    "; none of its alterations is applied"),
                               nullptr);
        }
        else
            vask::zuv::main::DTOHandler::HandleDTO(response->get_Body());
    }
    // Asked again rather than placed in an else branch, because a refusal recorded above turns a
    // successful reply into a failed one, and the fault event must fire for it too.
    if (!response->get_Succeed())
        events->onFaultResponse->Trigger(this, response);
    // Handlers receive failed replies as well, after the fault event, and have to check for
    // success themselves.
    SOHandler* head = nullptr;
    if (opID_SOHandler_Map->TryGetValue(response->get_HandlerID(), head))
        head->Handle(response);
}

// Only the first entry needs a look: requests are stamped just before writing and appended in that
// order, so it has waited longest. Reaching the limit exactly counts as a timeout. Nothing is
// queued again here; that happens in HandleConnectionChanged.
void ZuvServer::CheckRequestTimeout()
{
    if (sendedQueue->get_Count() == 0)
        return;
    ZuvRequest* oldest = sendedQueue->get_Item(0);
    if (vask::zuv::ZuvClock::GetLocalTime() - oldest->get_LocalTime() < REQUEST_TIMEOUT_SECONDS)
        return;
    ServerLog()->Warn(Text("No answer to operation " + std::to_string(oldest->get_HandlerID()) + ", request " +
                           std::to_string(oldest->get_ID()) + ": dropping the connection"),
                      nullptr);
    client->Disconnect();
}

void ZuvServer::HandleConnectionChanged(vask::core::Event<System::Object*, System::Object*>::Info*)
{
    // Raised on connecting as well as on losing the connection, so a write begun before either
    // change no longer matches in Loop.
    ++connectionEpoch;
    if (client->get_Connected())
        ServerLog()->Warn(Text("Connected to the game server"), nullptr);
    else
    {
        // A reply the client could not read ended the connection: said as an
        // error, with what waited for it.
        if (System::String* fault = client->TakeReceiveFault())
            ServerLog()->Error(Text("Lost the game server on " + fault->ToUTF8() + ": " + Unanswered(sendedQueue, sendQueue) +
                                    " waits for the next connection"),
                               nullptr);
        else
            ServerLog()->Warn(Text("Lost the game server: " + Unanswered(sendedQueue, sendQueue) + " waits for the next connection"),
                              nullptr);
        // Comes after the log lines, which need to see the written requests still in sendedQueue,
        // apart from the queued ones.
        InvalidateCredential();
    }
}

System::Object* ZuvServer::ContextKey()
{
    return System::TypeOfClass(Kelto::ClassOf<ZuvServer>());
}

// Never returns null: a context that is not an AppContext, or one without a server under
// ContextKey, raises instead.
ZuvServer* ZuvServer::OfContext(System::Object* context)
{
    auto* owner = dynamic_cast<vask::core::AppContext*>(context);
    ZuvServer* server = owner != nullptr ? owner->GetElement<ZuvServer>(ContextKey()) : nullptr;
    if (server == nullptr)
        Kelto::Raise<System::NullReferenceException>("There is no server object to send the request with.");
    return server;
}

// Makes the check independently of Loop, so a change can be noticed while that fiber is suspended.
// This is one reason Loop tests its state again after waiting.
void ZuvServer::Update()
{
    client->CheckConnection();
}

void ZuvServer::AfterAdded()
{
    // Subscribed before the loop starts, so that a change found by its first connection check
    // already reaches the handler.
    client->get_OnConnectionChanged()->Add(
        netx::NetClient::ConnectionEvent::Handler::Bind<&ZuvServer::HandleConnectionChanged>(this));
    loopID = Kelto::NotNull(static_cast<ServerFibers::Run*>(runFiber))->Invoke(Loop().GetEnumeratorObject());
}

void ZuvServer::AfterRemoved()
{
    // Must bind the same method and object as AfterAdded for the handler to be found.
    client->get_OnConnectionChanged()->Remove(
        netx::NetClient::ConnectionEvent::Handler::Bind<&ZuvServer::HandleConnectionChanged>(this));
    if (ServerFibers::Stop* stop = stopFiber)
        stop->Invoke(loopID);
}

void ZuvServer::Dispose()
{
    // A repeated call finds no client and does nothing. Loop and Update use the client without a
    // null test, so both must have ended before this runs.
    if (netx::NetClient* c = client)
        c->Dispose();
    client = nullptr;
}
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::Credential)
KELTO_DEFINE(vask::zuv::basal::InnerServer)
KELTO_DEFINE(vask::zuv::basal::Authorizer)
KELTO_DEFINE(vask::zuv::basal::ServerEvents)
KELTO_DEFINE_NAMED(vask::zuv::basal::ZuvInnerServer, "vask.zuv.basal", "_InnerServer")
KELTO_DEFINE(vask::zuv::basal::ZuvServer)
