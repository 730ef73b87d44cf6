// The memory a decoded message's objects take, for the message benchmarks'
// counters: what a decode writes (the CPU time follows it where the memory
// comes cold), beside protobuf's arena use for the same content.
#pragma once

#include <cstddef>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"

namespace bench
{
struct ObjectBytes
{
    size_t objects = 0;
    size_t bytes = 0;  // the objects' own sizes
    // As the collector hands them out: each block rounded up to 16-byte
    // granules after one byte more (every interior pointer counts, so one
    // just past an object's end must not name the next).
    size_t heldBytes = 0;

    void Add(size_t size)
    {
        ++objects;
        bytes += size;
        heldBytes += (size + 1 + 15) / 16 * 16;
    }

    // Every object reachable from `o` through its reference fields and
    // reference arrays (a message's graph is a tree: nothing is met twice).
    void Walk(System::Object* o)
    {
        if (o == nullptr)
            return;
        Kelto::ScriptClass* k = o->GetKeltoClass();
        if (k->isArray)
        {
            auto* a = static_cast<System::Array*>(o);
            Kelto::ScriptClass* e = k->elementClass;
            const bool references = e->IsReferenceType();
            Add(Kelto::kArrayDataOffset + static_cast<size_t>(a->m_Length) * (references ? sizeof(void*) : e->valueSize));
            if (references)
                for (int32_t i = 0; i < a->m_Length; ++i)
                    Walk(reinterpret_cast<System::Object* const*>(a->Data())[i]);
            return;
        }
        if (k == System::String::KeltoStaticClass())
        {
            auto* s = static_cast<System::String*>(o);
            const size_t size = System::String::kCharsOffset + (static_cast<size_t>(s->get_Length()) + 1) * sizeof(char16_t);
            Add(size < sizeof(System::String) ? sizeof(System::String) : size);
            return;
        }
        Add(k->instanceSize);
        for (Kelto::ScriptClass* c = k; c != nullptr; c = c->parent)
            for (Kelto::ScriptField* f : c->fields)
                if (f->staticAddress == nullptr && f->type->klass != nullptr && f->type->klass->IsReferenceType())
                    Walk(*reinterpret_cast<System::Object* const*>(reinterpret_cast<char*>(o) + f->offset));
    }
};

// The counters of what decoding `message` made: objects, object_bytes, heap_bytes.
inline void ReportObjects(benchmark::State& state, System::Object* message)
{
    ObjectBytes made;
    made.Walk(message);
    state.counters["objects"] = static_cast<double>(made.objects);
    state.counters["object_bytes"] = static_cast<double>(made.bytes);
    state.counters["heap_bytes"] = static_cast<double>(made.heldBytes);
}
}  // namespace bench
