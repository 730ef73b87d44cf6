// Compiled without the script code options: the anchor.
#include "bench/kelto/FaultFlagsLoops.inl"

namespace faultbench
{
template int64_t SumFields<PlainOptions>(Kelto::Array<Unit*>*);
template int64_t ExchangeBlows<PlainOptions>(Kelto::Array<Unit*>*);
}  // namespace faultbench
