#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"

namespace vask::zuv::basal
{
void ZuvRequest::Ctor()
{
    handlerID = -1;
    paramList = Kelto::New<System::Collections::Generic::List<System::Object*>>();
}

System::String* ZuvRequest::get_CheckKey()
{
    System::Object* o = checkKeyCreater;
    auto* creater = dynamic_cast<CheckKeyCreater*>(o);
    return creater != nullptr ? creater->Create(this) : static_cast<System::String*>(receivedCheckKey);
}

void ZuvResponse::Ctor()
{
    id = -1;
    handlerID = -1;
}
}  // namespace vask::zuv::basal

using vask::core::ProtoExField;

KELTO_DEFINE_CLASS(vask::zuv::basal::CheckKeyCreater, ::Kelto::kGameAssembly, "vask.zuv.basal", "CheckKeyCreater") {}

KELTO_DEFINE_CLASS(vask::zuv::basal::ZuvRequest, ::Kelto::kGameAssembly, "vask.zuv.basal", "ZuvRequest")
{
    c.Attribute(vask::core::ProtoExContract(1));
    KELTO_PROPERTY(Time).Attribute(ProtoExField(4));
    KELTO_PROPERTY(ID).Attribute(ProtoExField(1));
    KELTO_PROPERTY(HandlerID).Attribute(ProtoExField(2));
    KELTO_PROPERTY(CheckKey).Attribute(ProtoExField(3));
    KELTO_PROPERTY(ParamList).Attribute(ProtoExField(5, {.unpacked = true, .explicitTypeElement = true}));
}

KELTO_DEFINE_CLASS(vask::zuv::basal::ZuvResponse, ::Kelto::kGameAssembly, "vask.zuv.basal", "ZuvResponse")
{
    c.Attribute(vask::core::ProtoExContract(2));
    KELTO_PROPERTY(ID).Attribute(ProtoExField(1));
    KELTO_PROPERTY(HandlerID).Attribute(ProtoExField(2));
    KELTO_PROPERTY(Result).Attribute(ProtoExField(3));
    KELTO_PROPERTY(Body).Attribute(ProtoExField(4));
}
