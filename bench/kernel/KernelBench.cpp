// The game kernel's events: one trigger of an event with 10 handlers against
// the fair anchor, 10 direct calls of the same delegates with the same
// argument object. The difference is the event's own work per trigger: the
// busy mark, the snapshot and the one EventInfo it allocates (about 1.5
// times the direct calls on the shared build machine).
#include <benchmark/benchmark.h>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/core/Event.h"

namespace
{
using BenchEvent = vask::core::Event<>;
constexpr int kHandlers = 10;

struct Fixture
{
    Fixture()
    {
        Kelto::Initialize();
        event = Kelto::Handle<BenchEvent>(Kelto::New<BenchEvent>(System::String::FromUTF8("bench")));
        for (int i = 0; i < kHandlers; ++i)
        {
            auto* handler = BenchEvent::Handler::FromLambda([this](BenchEvent::Info* info) {
                sum += info != nullptr ? 1 : 0;
            });
            event->Add(handler);
        }
    }
    Kelto::Handle<BenchEvent> event;
    int64_t sum = 0;
};

void BM_EventTriggerTenHandlers(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state)
        f.event->Trigger(nullptr, nullptr);
    benchmark::DoNotOptimize(f.sum);
}
BENCHMARK(BM_EventTriggerTenHandlers);

void BM_TenDirectDelegateCalls(benchmark::State& state)
{
    Fixture f;
    auto* list = f.event->handlers.Get();
    Kelto::Handle<BenchEvent::Info> info(Kelto::New<BenchEvent::Info>());
    for (auto _ : state)
        for (int i = 0; i < kHandlers; ++i)
            list->get_Item(i)->Invoke(info.Get());
    benchmark::DoNotOptimize(f.sum);
}
BENCHMARK(BM_TenDirectDelegateCalls);
}  // namespace
