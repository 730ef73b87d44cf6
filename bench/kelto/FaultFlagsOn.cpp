// Compiled with the script code options (bench/kelto/CMakeLists.txt).
#include "bench/kelto/FaultFlagsLoops.inl"

namespace faultbench
{
template int64_t SumFields<ScriptOptions>(Kelto::Array<Unit*>*);
template int64_t ExchangeBlows<ScriptOptions>(Kelto::Array<Unit*>*);
}  // namespace faultbench
