// The loops the fault-handler options are measured on, written as game code
// writes them (plain pointers, no null tests): compiled once with the script
// code options (FaultFlagsOn.cpp) and once without (FaultFlagsOff.cpp).
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace faultbench
{
class Unit : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, hp);
    KELTO_MEMBER(int32_t, armor);
    KELTO_MEMBER(Unit*, target);
};

struct ScriptOptions;  // -fnon-call-exceptions -fno-delete-null-pointer-checks
struct PlainOptions;

// Reads two fields of every unit.
template <class Options>
int64_t SumFields(Kelto::Array<Unit*>* units);
// Every unit strikes its target through a call that is not inlined, reading
// and writing fields of both.
template <class Options>
int64_t ExchangeBlows(Kelto::Array<Unit*>* units);

extern template int64_t SumFields<ScriptOptions>(Kelto::Array<Unit*>*);
extern template int64_t SumFields<PlainOptions>(Kelto::Array<Unit*>*);
extern template int64_t ExchangeBlows<ScriptOptions>(Kelto::Array<Unit*>*);
extern template int64_t ExchangeBlows<PlainOptions>(Kelto::Array<Unit*>*);
}  // namespace faultbench
