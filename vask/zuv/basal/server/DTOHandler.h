// Where a successful answer's alteration block reaches the client's data.
// The server hands every successful body to HandleDTO before any operation
// handler or callback sees the answer. The block is applied in a fixed order
// of 22 steps (resources first, the guild-war information last); each data
// owner installs the step it owns, and a step no owner has installed yet is
// passed over. An owner may install a check beside its step: what the server
// sends is not to be trusted (a count below zero, a fighter or goods the
// player does not own), and a block that any check refuses is refused whole,
// before any step has run, so that no part of it is applied.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Delegate.h"

namespace dto
{
class WithAlterDTO;
}

namespace vask::zuv::main
{
class DTOHandler : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static constexpr int32_t STEP_COUNT = 22;
    // The step receives the message object (a WithAlterDTO) and reads its own member.
    using Step = Kelto::Delegate<void(System::Object*)>;
    // A check reads its member the same way and says what of it it refuses
    // (a text naming the value), or none.
    using Check = Kelto::Delegate<System::String*(System::Object*)>;

    // A body that carries the block has it applied; any other body is ignored.
    KELTO_METHOD_DECL(static void, HandleDTO, (System::Object* body));
    KELTO_METHOD_DECL(static void, HandleAlter, (System::Object* message));
    // What the first check to refuse says of the body's block, in the steps'
    // order; none for a block every check takes, or a body without one.
    KELTO_METHOD_DECL(static System::String*, Refusal, (System::Object* body));
    // step: 1 to 22, the place in the order; none removes it.
    // ArgumentOutOfRangeException for another number.
    static void SetStep(int32_t step, Step* handler);
    // The check beside a step, numbered alike; none removes it.
    static void SetCheck(int32_t step, Check* check);

    KELTO_STATIC_MEMBER(Kelto::Array<Step*>*, steps);
    KELTO_STATIC_MEMBER(Kelto::Array<Check*>*, checks);
};
}  // namespace vask::zuv::main
