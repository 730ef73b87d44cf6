// The base of every message class of the game server protocol. The classes
// themselves are generated from DTOCatalogue.txt; include the one you use
// ("vask/dto/VipDTO.h"), or "vask/dto/DTOFwd.h" to name them.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace vask::core
{
struct ProtoExCodec;
}

namespace dto
{
// Abstract: no data members; each class answers its contract identifier.
class DTO : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    virtual int32_t get_DTO_ID() = 0;
};

// The declarations a message class attaches to its records: the field tag of
// a member and the class's contract. They are the tag-based format's own
// attribute objects; making them here keeps the format's headers out of the
// 145 message headers.
System::Object* FieldTag(int32_t fieldID);
// The contract names the class's generated codec too.
System::Object* ContractTag(int32_t contractID, const vask::core::ProtoExCodec* codec = nullptr);
// On the reference to the alteration block's object: its members are the message's.
Kelto::ScriptClass* InlineTag();
}  // namespace dto
