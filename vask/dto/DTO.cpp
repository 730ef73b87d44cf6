#include "vask/dto/DTO.h"

#include "vask/core/MessageMapping.h"

namespace dto
{
System::Object* FieldTag(int32_t fieldID)
{
    return vask::core::ProtoExField(fieldID);
}

System::Object* ContractTag(int32_t contractID)
{
    return vask::core::ProtoExContract(contractID);
}
}  // namespace dto

KELTO_DEFINE(dto::DTO)
