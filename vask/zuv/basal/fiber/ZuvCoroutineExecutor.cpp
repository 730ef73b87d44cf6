/*
 * Runs step sequences as coroutines of a host behaviour and keeps each registered under an integer
 * identifier until it ends or is stopped. The Start overloads turn their argument into a
 * definition; StartUnder registers it and hands the host a wrapper that advances the sequence and
 * waits as its steps ask. Registry entry and wrapper share one ExecutingInfo, whose disposed flag
 * makes a wrapper quit when it is next resumed. The identifier counter is static, so executors
 * draw from one series of numbers.
 */
#include "vask/zuv/basal/fiber/ZuvCoroutineExecutor.h"

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/fiber/FiberManager.h"

namespace vask::zuv::basal
{
void ZuvCoroutineExecutor::Ctor(LudraEngine::KeltoBehaviour* host)
{
    driver = host;
    executings = Kelto::New<InfoMap>();
}

void ZuvCoroutineExecutor::Ctor(LudraEngine::KeltoBehaviour* host, ZuvCoroutineExecutor* source)
{
    Ctor(host);
    DefinitionMap* definitions = Kelto::NotNull(source)->Executings();
    definitions->ForEach([&](int32_t id, CoroutineEx* definition) { StartUnder(id, definition); });
}

int32_t ZuvCoroutineExecutor::Start(CoroutineStart* coroutineStart)
{
    return Start(static_cast<CoroutineEx*>(Kelto::New<InnerCoroutineEx>(coroutineStart)));
}

int32_t ZuvCoroutineExecutor::Start(System::Collections::IEnumerator* coroutine)
{
    return Start(static_cast<CoroutineEx*>(Kelto::New<InnerCoroutineEx>(coroutine)));
}

int32_t ZuvCoroutineExecutor::Start(CoroutineEx* coroutineEx)
{
    // Taken before the sequence runs, so a nested sequence started inside this call gets a higher
    // number. A sequence that never waits has already left the registry when its identifier is
    // returned.
    const int32_t id = ++lastID;
    StartUnder(id, Kelto::NotNull(coroutineEx));
    return id;
}

void ZuvCoroutineExecutor::StartUnder(int32_t id, CoroutineEx* definition)
{
    ExecutingInfo* info = Kelto::New<ExecutingInfo>();
    info->ID = id;
    info->coroutineEx = definition;
    info->coroutine = definition->Execute(this, id);
    System::Collections::IEnumerator* wrapper = Wrap(info, id);
    info->innerCoroutine = wrapper;
    // An entry already under this identifier is disposed before it is overwritten; its wrapper
    // sees the flag when next resumed and ends.
    if (ExecutingInfo* replaced = nullptr; executings->TryGetValue(id, replaced))
        replaced->Dispose();
    // Registered before the start, because the wrapper can run to its end inside StartUnheld and
    // Remove must then find the entry.
    executings->set_Item(id, info);
    StartUnheld(Kelto::NotNull(driver.Get()), wrapper);
}

Kelto::Enumerator ZuvCoroutineExecutor::Wrap(ExecutingInfo* info, int32_t id)
{
    for (;;)
    {
        // Held in a local because a step may stop its own coroutine, and Dispose then clears
        // info->coroutine.
        System::Collections::IEnumerator* steps = info->coroutine;
        if (info->disposed || steps == nullptr)
            co_return;
        if (!steps->MoveNext())
        {
            Remove(id);
            co_return;
        }
        if (info->disposed)  // stopped from inside its own step
            co_return;
        System::Object* current = steps->get_Current();
        if (auto* nested = dynamic_cast<System::Collections::IEnumerator*>(current))
        {
            const int32_t sub = ++lastID;
            info->subID = sub;
            info->hasSubID = true;
            StartUnder(sub, Kelto::New<InnerCoroutineEx>(nested));
            // A nested sequence that finished inside StartUnder is already gone, so the parent
            // takes its next step without losing a frame.
            while (Has(sub))
            {
                co_yield nullptr;
                if (info->disposed)
                    co_return;
            }
        }
        else if (auto* result = dynamic_cast<CResult*>(current))
        {
            while (!result->get_IsFinished())
            {
                co_yield nullptr;
                if (info->disposed)
                    co_return;
            }
        }
        else
        {
            co_yield current;
            if (info->disposed)
                co_return;
        }
    }
}

bool ZuvCoroutineExecutor::Stop(int32_t id)
{
    ExecutingInfo* info = nullptr;
    if (executings == nullptr || !executings->TryGetValue(id, info))
        return false;
    // subID may name a nested sequence that has ended; the inner Stop then finds no entry and
    // returns false.
    if (info->hasSubID)
        Stop(info->subID);
    // The wrapper is read before Remove, whose Dispose clears innerCoroutine.
    if (System::Collections::IEnumerator* wrapper = info->innerCoroutine; wrapper != nullptr && driver != nullptr)
        driver->StopCoroutine(wrapper);
    Remove(id);
    return true;
}

void ZuvCoroutineExecutor::Remove(int32_t id)
{
    ExecutingInfo* info = nullptr;
    if (executings == nullptr || !executings->TryGetValue(id, info))
        return;
    info->Dispose();
    executings->Remove(id);
}

void ZuvCoroutineExecutor::StopAll()
{
    auto* ids = Kelto::New<System::Collections::Generic::List<int32_t>>();
    // Identifiers are collected first because Stop removes entries from the map. Stopping a parent
    // also removes its nested one, whose later turn in the loop just returns false.
    executings->ForEach([&](int32_t id, ExecutingInfo*) { ids->Add(id); });
    for (int32_t i = 0; i < ids->get_Count(); ++i)
        Stop(ids->get_Item(i));
}

CoroutineExecutor::DefinitionMap* ZuvCoroutineExecutor::Executings()
{
    DefinitionMap* copy = Kelto::New<DefinitionMap>();
    // Only the map is new: the definitions are the same objects the entries hold.
    executings->ForEach([&](int32_t id, ExecutingInfo* info) { copy->set_Item(id, info->coroutineEx); });
    return copy;
}

CoroutineEx* ZuvCoroutineExecutor::Get(int32_t id)
{
    return executings->get_Item(id)->coroutineEx;
}

void ZuvCoroutineExecutor::Dispose()
{
    // A second call finds no map and skips StopAll; Count and Has treat the null map as empty.
    if (executings != nullptr)
        StopAll();
    driver = nullptr;
    executings = nullptr;
}
}  // namespace vask::zuv::basal

using namespace vask::zuv::basal;

KELTO_DEFINE_NAMED(CoroutineEx, "vask.zuv.basal", "CoroutineEx")
KELTO_DEFINE_NAMED(CoroutineExecutor, "vask.zuv.basal", "CoroutineExecutor")
KELTO_DEFINE_NAMED(InnerCoroutineEx, "vask.zuv.basal", "InnerCoroutineEx")
KELTO_DEFINE_NAMED(ExecutingInfo, "vask.zuv.basal", "ExecutingInfo")
KELTO_DEFINE_NAMED(ZuvCoroutineExecutor, "vask.zuv.basal", "ZuvCoroutineExecutor")
