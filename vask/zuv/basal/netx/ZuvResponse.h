// The response envelope: the server's answer to one request (contract 2):
// ID 1, HandlerID 2, Result 3 and Body 4, the reply message written with its
// own contract identifier. Tags sit on the properties.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Runtime/Kelto/System/Object.h"
#include "vask/core/MessageMapping.h"

namespace vask::zuv::basal
{
class ZuvRequest;

enum class ResultState : int32_t
{
    SUCCEED = 0,
    FAULT = 1,
};

struct ResultStates
{
    // Only 100 is success.
    static ResultState ForResult(int32_t result) { return result == 100 ? ResultState::SUCCEED : ResultState::FAULT; }
};

class ZuvResponse : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(vask::core::ProtoExContract(2)))
public:
    // ID and HandlerID start at -1, so both stay -1 when the server leaves them out.
    void Ctor();

    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(int32_t, handlerID);
    KELTO_MEMBER(int32_t, result);
    KELTO_MEMBER(System::Object*, body);
    KELTO_MEMBER(ZuvRequest*, request);  // set when matched, never on the wire
    // Why the client refused a reply that the server sent as a success (an
    // alteration it cannot trust); never on the wire. A refused reply counts
    // as failed.
    KELTO_MEMBER(System::String*, refusal);

    KELTO_PROPERTY_WITH_DECL(int32_t, ID, (.Attribute(vask::core::ProtoExField(1))), { return id; }, { id = value; })
    KELTO_PROPERTY_WITH_DECL(int32_t, HandlerID, (.Attribute(vask::core::ProtoExField(2))), { return handlerID; },
                             { handlerID = value; })
    KELTO_PROPERTY_WITH_DECL(int32_t, Result, (.Attribute(vask::core::ProtoExField(3))), { return result; },
                             { result = value; })
    KELTO_PROPERTY_WITH_DECL(System::Object*, Body, (.Attribute(vask::core::ProtoExField(4))), { return body; },
                             { body = value; })
    ZuvRequest* get_Request() { return request; }
    void set_Request(ZuvRequest* value) { request = value; }
    ResultState get_ResultState() const
    {
        return refusal != nullptr ? ResultState::FAULT : ResultStates::ForResult(result);
    }
    System::String* get_Refusal() { return refusal; }
    void set_Refusal(System::String* value) { refusal = value; }
    bool get_Succeed() const { return get_ResultState() == ResultState::SUCCEED; }
    // The body as T when it is one; else T's default: null for a class, the
    // zero value for a boxed value type.
    template <class T>
    auto GetBody()
    {
        System::Object* b = body;
        if constexpr (std::is_class_v<T>)
            return dynamic_cast<T*>(b);
        else
            return b != nullptr && b->GetKeltoClass() == Kelto::ClassOf<T>() ? *Kelto::Unbox<T>(b) : T{};
    }
    // The body as message class T, or null when it is absent or of another class.
    template <class T>
    T* GetDTO()
    {
        return GetBody<T>();
    }
    System::String* ToString() override;
};
}  // namespace vask::zuv::basal
