// What the runtime's safety costs on the paths script code takes most:
// - field access through a null-checked reference; anchor: the same loop
//   through raw pointers (target: within 10%);
// - reading a handle (lock-free, generation-checked); anchor: the handle table
//   as it was, a slot vector read under the engine's mutex (a raw pointer's
//   cost is BM_FieldAccessRawPointer's loop);
// - a range-for over a 10,000-element List with its version check; anchor: a
//   loop over the list's element array without any check.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
class Node : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, value);
};
}  // namespace

KELTO_DEFINE_IN(Node, "Bench.dll", "Bench", "Node")

namespace
{
struct Setup
{
    Setup() { Kelto::Initialize(); }
} g_Setup;

constexpr int32_t kNodes = 1024;

template <class P>
Kelto::Array<P>* MakeNodes()
{
    auto* nodes = Kelto::Array<P>::New(kNodes);
    for (int32_t i = 0; i < kNodes; ++i)
    {
        Node* n = Kelto::New<Node>();
        n->value = i;
        nodes->Elements()[i] = n;
    }
    return nodes;
}

// The pointers are read from the array on every pass and the sum is consumed,
// so neither the loads nor the checks can be hoisted or removed.
template <class P>
void FieldAccess(benchmark::State& state)
{
    Kelto::Array<P>* nodes = MakeNodes<P>();
    for (auto _ : state)
    {
        const P* elements = nodes->Values();
        benchmark::DoNotOptimize(elements);
        int64_t sum = 0;
        for (int32_t i = 0; i < kNodes; ++i)
            sum += elements[i]->value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
void BM_FieldAccessRawPointer(benchmark::State& state)
{
    FieldAccess<Node*>(state);
}
void BM_FieldAccessRef(benchmark::State& state)
{
    FieldAccess<Kelto::Ref<Node>>(state);
}
BENCHMARK(BM_FieldAccessRawPointer);
BENCHMARK(BM_FieldAccessRef);

// The handle table as it was: every read takes the table's mutex.
class LockedHandles
{
public:
    uint32_t New(System::Object* o)
    {
        Mutex::AutoLock lock(m_Mutex);
        m_Slots.push_back(o);
        return static_cast<uint32_t>(m_Slots.size());
    }
    System::Object* Get(uint32_t h)
    {
        Mutex::AutoLock lock(m_Mutex);
        return h <= m_Slots.size() ? static_cast<System::Object*>(m_Slots[h - 1]) : nullptr;
    }

private:
    Mutex m_Mutex;
    // The objects stay alive through the benchmark's array; untyped slots keep
    // this stand-in out of the traced-container rule.
    std::vector<void*> m_Slots;
};

void BM_HandleAccessLocked(benchmark::State& state)
{
    Kelto::Array<Node*>* nodes = MakeNodes<Node*>();
    LockedHandles table;
    std::vector<uint32_t> handles;
    for (int32_t i = 0; i < kNodes; ++i)
        handles.push_back(table.New(nodes->Elements()[i]));
    for (auto _ : state)
    {
        int64_t sum = 0;
        for (uint32_t h : handles)
            sum += static_cast<Node*>(table.Get(h))->value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
void BM_HandleAccess(benchmark::State& state)
{
    Kelto::Array<Node*>* nodes = MakeNodes<Node*>();
    std::vector<Kelto::Handle<Node>> handles;
    for (int32_t i = 0; i < kNodes; ++i)
        handles.emplace_back(nodes->Elements()[i]);
    for (auto _ : state)
    {
        int64_t sum = 0;
        for (const Kelto::Handle<Node>& h : handles)
            sum += h->value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_HandleAccessLocked);
BENCHMARK(BM_HandleAccess);

constexpr int32_t kListSize = 10000;

System::Collections::Generic::List<int32_t>* MakeList()
{
    auto* list = Kelto::New<System::Collections::Generic::List<int32_t>>();
    for (int32_t i = 0; i < kListSize; ++i)
        list->Add(i);
    return list;
}

void BM_ListEnumerationUnchecked(benchmark::State& state)
{
    auto* list = MakeList();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(list);
        int64_t sum = 0;
        const int32_t* e = list->_items->Elements();
        for (int32_t i = 0; i < list->_size; ++i)
            sum += e[i];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kListSize);
}
void BM_ListEnumerationChecked(benchmark::State& state)
{
    auto* list = MakeList();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(list);
        int64_t sum = 0;
        for (int32_t v : *list)
            sum += v;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kListSize);
}
BENCHMARK(BM_ListEnumerationUnchecked);
BENCHMARK(BM_ListEnumerationChecked);
}  // namespace

BENCHMARK_MAIN();
