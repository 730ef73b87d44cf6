// The definitions of FaultFlagsLoops.h, for the two files that compile them.
#include "bench/kelto/FaultFlagsLoops.h"

namespace faultbench
{
template <class Options>
int64_t SumFields(Kelto::Array<Unit*>* units)
{
    Unit* const* elements = units->Values();
    const int32_t count = units->get_Length();
    int64_t sum = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        Unit* u = elements[i];
        sum += u->hp * 3 + u->armor;
    }
    return sum;
}

template <class Options>
__attribute__((noinline)) int32_t Strike(Unit* attacker, Unit* defender)
{
    int32_t damage = attacker->hp / 8 - defender->armor;
    if (damage < 1)
        damage = 1;
    defender->hp -= damage;
    attacker->hp += damage;
    return damage;
}

template <class Options>
int64_t ExchangeBlows(Kelto::Array<Unit*>* units)
{
    Unit* const* elements = units->Values();
    const int32_t count = units->get_Length();
    int64_t total = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        Unit* u = elements[i];
        total += Strike<Options>(u, u->target);
    }
    return total;
}
}  // namespace faultbench
