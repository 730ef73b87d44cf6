/*
 * Passes a message that carries an alteration block through two static tables, one of steps that
 * apply it and one of checks that may refuse it. Both are filled by number and walked in ascending
 * order. HandleDTO runs no checks itself, so a caller that wants a refusal to stop the steps must
 * ask Refusal first.
 */
#include "vask/zuv/basal/server/DTOHandler.h"

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/dto/WithAlterDTO.h"
#include "vask/zuv/core/ZuvCoreLiterals.h"

namespace vask::zuv::main
{
void DTOHandler::HandleDTO(System::Object* body)
{
    if (body != nullptr && dynamic_cast<dto::WithAlterDTO*>(body) != nullptr)
        HandleAlter(body);
}

void DTOHandler::HandleAlter(System::Object* message)
{
    // The table is null until the first SetStep, in which case nothing runs.
    Kelto::Array<Step*>* all = steps;
    for (int32_t i = 0; all != nullptr && i < STEP_COUNT; ++i)
        if (Step* step = all->Elements()[i])
            step->Invoke(message);
}

System::String* DTOHandler::Refusal(System::Object* body)
{
    Kelto::Array<Check*>* all = checks;
    if (body == nullptr || dynamic_cast<dto::WithAlterDTO*>(body) == nullptr)
        return nullptr;
    // Stops at the first check that returns a text, so later checks are not asked.
    for (int32_t i = 0; all != nullptr && i < STEP_COUNT; ++i)
        if (Check* check = all->Elements()[i])
            if (System::String* refused = check->Invoke(body))
                return refused;
    return nullptr;
}

namespace
{
void CheckStepNumber(int32_t step)
{
    if (step < 1 || step > DTOHandler::STEP_COUNT)
        Kelto::Raise<System::ArgumentOutOfRangeException>("The alteration steps are numbered 1 to 22.");
}
}  // namespace

void DTOHandler::SetStep(int32_t step, Step* handler)
{
    // Must come before the indexing: step 1 goes to index 0 and step 22 to index 21, while 0 would
    // give index -1.
    CheckStepNumber(step);
    if (steps == nullptr)
        steps = Kelto::Array<Step*>::New(STEP_COUNT);
    steps->Elements()[step - 1] = handler;
}

void DTOHandler::SetCheck(int32_t step, Check* check)
{
    CheckStepNumber(step);
    if (checks == nullptr)
        checks = Kelto::Array<Check*>::New(STEP_COUNT);
    checks->Elements()[step - 1] = check;
}
}  // namespace vask::zuv::main

// The main module's namespace, which the configuration manager shares.
KELTO_DEFINE_NAMED(vask::zuv::main::DTOHandler, LudraLiterals::kConfigManagerNamespace, "DTOHandler")
