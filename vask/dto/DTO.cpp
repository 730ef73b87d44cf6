/*
 * Forwards each call to the tag format's own factories; nothing is cached here, and a null codec
 * is passed on as it is.
 */
#include "vask/dto/DTO.h"

#include "vask/core/MessageMapping.h"

namespace dto
{
System::Object* FieldTag(int32_t fieldID)
{
    return vask::core::ProtoExField(fieldID);
}

System::Object* ContractTag(int32_t contractID, const vask::core::ProtoExCodec* codec)
{
    return vask::core::ProtoExContract(contractID, codec);
}

Kelto::ScriptClass* InlineTag()
{
    return vask::core::ProtoExInlineAttribute::KeltoStaticClass();
}
}  // namespace dto

KELTO_DEFINE(dto::DTO)
