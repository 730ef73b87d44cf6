// The registry between contract identifiers and message classes, from which
// start-up gives the message mapping every class of the catalogue.
#pragma once

#include <cstdint>
#include <span>

#include "Runtime/Kelto/Runtime/KeltoFwd.h"

namespace dto
{
// Static; filled once on the main thread before the connection exists and
// only read afterwards, so it takes no lock. Each map is the other's inverse.
class DTORegistration
{
public:
    DTORegistration() = delete;

    // Registers the catalogue (RegisterDTOs); a second call adds nothing.
    static void Init();
    // One RegisterDTO per catalogue class, in catalogue order (generated).
    static void RegisterDTOs();
    // A taken identifier logs one error (identifier, given class, held class)
    // and keeps the first class; the same pair again changes nothing. A
    // registered class under a second identifier raises ArgumentException and
    // changes neither map.
    static void RegisterDTO(int32_t id, Kelto::ScriptClass* type);
    // The registered classes in registration order.
    static std::span<Kelto::ScriptClass* const> GetDTOTypes();
    // KeyNotFoundException for a class or identifier that is not registered.
    static int32_t GetDTO_ID(Kelto::ScriptClass* type);
    static Kelto::ScriptClass* GetDTOType(int32_t id);
};
}  // namespace dto
