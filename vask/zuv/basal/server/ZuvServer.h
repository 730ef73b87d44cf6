// The element through which every feature talks to the game server. Requests
// wait in a queue ordered by priority and identifier; the loop writes at most
// one per cycle while connected (and, for those that need it, logged in),
// keeps the written ones until their answers come, matches each answer by
// identifier, applies a successful body's alteration block, raises the fault
// event for a failed one, and hands every answer to the operation handlers of
// its operation and to the request's callback. Ten silent seconds after the
// oldest written request drop the connection; every unanswered request goes
// back into the queue when the connection goes down.
//
// Main thread only: the socket client's threads never touch this object.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/Generic/SortedList.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/core/AppContext.h"
#include "vask/zuv/core/Event.h"
#include "vask/zuv/basal/server/SOHandler.h"

namespace vask::zuv::basal
{
namespace netx
{
class NetClient;
}
class SOHandler;
class ZuvResponse;
class ZuvServer;

// Held while logged in on the current connection.
class Credential : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static Credential* Create() { return Kelto::New<Credential>(); }
};

// The server's private sending interface: requests that need no credential,
// with a fixed identifier and high priority (the login requests).
class InnerServer
{
    KELTO_SCRIPT_INTERFACE()
public:
    using Params = System::Collections::Generic::List<System::Object*>;
    virtual void SendRequest(int32_t controllerID, int32_t handlerID, int32_t requestID, Params* paramList,
                             ZuvRequest::ResponseCallback* callback) = 0;

protected:
    ~InnerServer() = default;
};

// Obtains a credential; count is the number of earlier successful
// authorizations. The result's value is the Credential.
class Authorizer
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual CResult* Authorized(System::Object* innerServer, int32_t count) = 0;

protected:
    ~Authorizer() = default;
};

// The event set of the server object.
class ServerEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Sender: the ZuvServer; raised for every matched response whose result is not 100.
    using FaultEvent = vask::core::Event<ZuvResponse*, System::Object*>;
    void Ctor();
    KELTO_MEMBER(FaultEvent*, onFaultResponse);
};

// How the server runs its loop and its authorizations: as fibers of the
// game's executor, given at start-up. Inside a fiber, yielding null waits a
// frame, a boxed int32 N waits N frames, a CResult waits until it finishes.
struct ServerFibers
{
    using Run = Kelto::Delegate<uint32_t(System::Object*)>;  // the fiber's IEnumerator object → its identifier
    using Stop = Kelto::Delegate<void(uint32_t)>;
};

// The waiting view over outstanding requests, which the main module owns:
// shown (true) when a request is queued while none is outstanding, hidden
// (false) once the last outstanding one is answered.
using ServerWaitingView = Kelto::Delegate<void(bool)>;

class ZuvInnerServer : public System::Object, public InnerServer
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::basal::InnerServer>()))
public:
    void Ctor(ZuvServer* owner) { server = owner; }
    void SendRequest(int32_t controllerID, int32_t handlerID, int32_t requestID, Params* paramList,
                     ZuvRequest::ResponseCallback* callback) override;
    KELTO_MEMBER(ZuvServer*, server);
};

class ZuvServer : public vask::core::AbstractElement
{
    KELTO_SCRIPT_CLASS(vask::core::AbstractElement)
public:
    using Params = System::Collections::Generic::List<System::Object*>;
    using Callback = ZuvRequest::ResponseCallback;
    // An unanswered written request is given this long before the connection is dropped.
    static constexpr float REQUEST_TIMEOUT_SECONDS = 10.0f;

    // checkKeyCreater: a CheckKeyCreater; authorizer: an Authorizer.
    void Ctor(netx::NetClient* netClient, System::Object* creater, System::Object* authorizerObject);
    void SetFibers(ServerFibers::Run* run, ServerFibers::Stop* stop);
    // None: no waiting view.
    void SetWaitingView(ServerWaitingView* view) { waitingView = view; }

    // Queues a request that needs a credential, priority normal, the next
    // automatic identifier; returns the identifier. The controller identifier
    // is not sent: the handler identifier alone names the operation.
    int32_t Send(int32_t controllerID, int32_t handlerID, Params* paramList, Callback* callback);
    int32_t Send(int32_t controllerID, int32_t handlerID, Params* paramList) { return Send(controllerID, handlerID, paramList, nullptr); }
    int32_t Send(int32_t controllerID, int32_t handlerID, Callback* callback) { return Send(controllerID, handlerID, nullptr, callback); }
    int32_t Send(int32_t controllerID, int32_t handlerID) { return Send(controllerID, handlerID, nullptr, nullptr); }
    // id < 0: the next automatic identifier.
    ZuvRequest* CreateRequest(int32_t controllerID, int32_t handlerID, Params* paramList, Callback* callback,
                              bool needCredential, int32_t priority, int32_t id = -1);
    void SendRequest(ZuvRequest* request);

    // Makes sure a credential is held: a finished result when connected and
    // logged in (succeeded) or not connected (failed), else one that finishes
    // with the authorization. None, with an error logged, while one runs.
    KELTO_METHOD_DECL(SimpleCResult*, Authorized, ());
    // Every written request goes back to the queue; the credential is dropped.
    KELTO_METHOD_DECL(void, InvalidateCredential, ());
    void ValidateCredential(Credential* value);
    // Joins the handler to the chain of each operation it listens to; a
    // handler already in a chain is not linked again.
    void AddSOHandler(SOHandler* soHandler);

    // The loop's steps, one cycle of the fiber each; public for the start-up
    // and for tests that drive a cycle by hand.
    KELTO_METHOD_DECL(Kelto::Enumerator, Loop, ());
    void CheckReceive();
    void CheckRequestTimeout();

    // The key under which start-up keeps the server in the application
    // context: its class's type. The request services find it there.
    static System::Object* ContextKey();
    // The server held by the context (an AppContext); NullReferenceException
    // when there is no context or it holds no server.
    static ZuvServer* OfContext(System::Object* context);

    void Update() override;
    void AfterAdded() override;
    void AfterRemoved() override;
    void Dispose() override;

    netx::NetClient* get_Client() { return client; }
    bool get_Authorizing() const { return authorizing; }
    bool get_CredentialValid() { return credential != nullptr; }
    // Pending plus written requests: 0 when idle.
    KELTO_METHOD_DECL(int32_t, get_ResidualRequest, ());
    ServerEvents* get_Events() { return events; }
    // The sort key: priority first (high before normal), then identifier.
    static int32_t SortKey(ZuvRequest* request) { return request->get_ID() - request->get_Priority() * 100000; }

    KELTO_MEMBER(netx::NetClient*, client);
    KELTO_MEMBER(System::Object*, checkKeyCreater);
    KELTO_MEMBER((System::Collections::Generic::Dictionary<int32_t, SOHandler*>*), opID_SOHandler_Map);
    KELTO_MEMBER((System::Collections::Generic::SortedList<int32_t, ZuvRequest*>*), sendQueue);
    KELTO_MEMBER(System::Collections::Generic::List<ZuvRequest*>*, sendedQueue);
    KELTO_MEMBER(uint32_t, loopID);
    KELTO_MEMBER(Credential*, credential);
    KELTO_MEMBER(System::Object*, authorizer);  // an Authorizer
    KELTO_MEMBER(ZuvInnerServer*, innerServer);
    KELTO_MEMBER(int32_t, authCount);
    KELTO_MEMBER(bool, authorizing);
    KELTO_MEMBER(ServerEvents*, events);
    KELTO_MEMBER(ServerFibers::Run*, runFiber);
    KELTO_MEMBER(ServerFibers::Stop*, stopFiber);
    KELTO_MEMBER(ServerWaitingView*, waitingView);
    // Counts connection changes, so that a write that completes after the
    // connection it went out on dropped is not waited on for ever.
    KELTO_MEMBER(int32_t, connectionEpoch);

private:
    void HandleConnectionChanged(vask::core::Event<System::Object*, System::Object*>::Info* info);
    Kelto::Enumerator Authorize(SimpleCResult* result);
    // The answer's block, fault event and operation handlers, then the
    // request's callback, which runs also when one of them raised.
    void Dispatch(ZuvResponse* response);
    void Handle(ZuvResponse* response);
    void ShowWaiting(bool shown);
    bool RemoveWritten(int32_t id, ZuvRequest*& matched);
};
}  // namespace vask::zuv::basal
