// Operation handlers: a feature's object that sees every answer to the
// operations it listens to, whoever sent the request. Per operation it keeps
// a chain of listeners; the server keeps, per operation, the first handler of
// a chain along the handlers' one shared `next`.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace vask::zuv::basal
{
class ZuvResponse;

enum class SOListenType : int32_t
{
    SUCCEED = 0,  // a successful answer
    FAULT = 1,    // a failed answer
    BOTH = 2,     // any answer
};
KELTO_ENUM(SOListenType)

class SOListener : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    using Callback = Kelto::Delegate<void(ZuvResponse*)>;

    void Ctor(SOListenType listenType, int32_t opID, Callback* onResponse);
    // This listener and every one after it, each when its type matches.
    void Dispatch(ZuvResponse* response);
    void AppendLast(SOListener* listener);
    // Drops the callback, disposes the rest of the chain and cuts it off.
    void Dispose() override;

    KELTO_MEMBER(SOListenType, type);
    KELTO_MEMBER(int32_t, operationID);
    KELTO_MEMBER(Callback*, callback);
    KELTO_MEMBER(SOListener*, next);
};

class SOHandler : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Callback = SOListener::Callback;

    // Runs OnInit, as the last step of making the handler.
    void Ctor();
    // The subclass registers its listeners here, with AddListen.
    virtual void OnInit() = 0;
    void Init();

    KELTO_METHOD_DECL(void, AddListen, (int32_t operationID, Callback* callback, SOListenType type = SOListenType::SUCCEED));
    // This handler's listeners of the answer's operation, then those of every
    // handler after it in the chain.
    KELTO_METHOD_DECL(void, Handle, (ZuvResponse* response));
    void AppendLast(SOHandler* handler);
    bool ListensTo(int32_t operationID) { return opIDSet->Contains(operationID); }
    System::Collections::Generic::List<int32_t>* get_OperationIDs() { return opIDSet; }

    KELTO_MEMBER((System::Collections::Generic::Dictionary<int32_t, SOListener*>*), opID_Listener_Map);
    KELTO_MEMBER(System::Collections::Generic::List<int32_t>*, opIDSet);  // each identifier once, in order of listening
    KELTO_MEMBER(SOHandler*, next);
    KELTO_MEMBER(bool, inited);

private:
    void DispatchOwn(ZuvResponse* response);
};
}  // namespace vask::zuv::basal
