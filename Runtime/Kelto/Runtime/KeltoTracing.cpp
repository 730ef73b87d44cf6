// Walking an object's references by its declared members (the collector's
// tracing), the layout audit that checks them, and unmarking what an object reaches.

#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>
#include <gc/gc_mark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <unordered_set>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoAllocation.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/Kelto/Runtime/KeltoDeclare.h"
#include "Runtime/Kelto/Runtime/KeltoFaults.h"
#include "Runtime/Kelto/Runtime/KeltoRuntimeInternal.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"

namespace Kelto
{
namespace
{
// A pointer whose static class is known and not an interface already addresses its object's start
// and is returned as it is. An interface pointer, or one of no known class, may point inside the
// object, so its start is looked up through ObjectStartOf. Null stays null.
System::Object* ObjectStart(void* p, const ScriptClass* staticClass)
{
    if (p == nullptr)
        return nullptr;
    if (staticClass != nullptr && !(staticClass->flags & kClassInterface))
        return static_cast<System::Object*>(p);
    return static_cast<System::Object*>(ObjectStartOf(p));
}

// The codes under which a slot may hold an object pointer. The code alone does not settle it for
// kTypeGenericInst, which can also be a value type, so TraceValue tests isValueType as well.
bool IsReferenceCode(TypeCode code)
{
    return code == kTypeClass || code == kTypeString || code == kTypeObject || code == kTypeSZArray ||
           code == kTypeGenericInst;
}

void TraceValue(unsigned char* address, const ScriptType* type, Tracer& tracer);

// Field offsets count from the start of a boxed object, header included, for value types too. The
// parents' fields lie in the same instance and are walked with the class's own; static fields have
// no place in it and are skipped.
void TraceFieldsOf(const ScriptClass* k, unsigned char* boxedBase, Tracer& tracer)
{
    for (const ScriptClass* c = k; c != nullptr; c = c->parent)
        for (const ScriptField* f : c->fields)
            if (!(f->flags & kFieldStatic))
                TraceValue(boxedBase + f->offset, f->type, tracer);
}

// Visits the reference a slot holds, or goes down into a struct stored in place. Such a struct has
// no header, so its address is moved back by kBoxOffset: a field declared at kBoxOffset + 8 is
// then read at address + 8. Numbers, enums and pointer-free structs are passed over.
void TraceValue(unsigned char* address, const ScriptType* type, Tracer& tracer)
{
    const ScriptClass* k = type->klass;
    if (type->byRef)
        return;
    if (!k->isValueType && IsReferenceCode(type->code))
    {
        void* p;
        // Copied as bytes, so the slot need be neither aligned nor typed as a pointer.
        std::memcpy(&p, address, sizeof(p));
        if (System::Object* o = ObjectStart(p, k))
            tracer.Visit(o);
    }
    else if (k->isValueType && !k->isPrimitive && !k->isEnum && !k->pointerFree)
        TraceFieldsOf(k, address - kBoxOffset, tracer);
}
}  // namespace

// Visits the object's direct references only. A tracer that wants everything reachable calls this
// again for each object it was given, as UnmarkReachableFrom does.
void TraceReferences(System::Object* object, Tracer& tracer)
{
    if (object == nullptr)
        return;
    ScriptClass* k = object->GetKeltoClass();
    if (k->isArray)
    {
        auto* array = static_cast<System::Array*>(object);
        ScriptClass* e = k->elementClass;
        if (k->pointerFree)
            return;
        // Elements lie in place, valueSize apart: with a valueSize of 8, element 3 is at Data() +
        // 24. The index is widened first so that a large array's offset does not overflow 32 bits.
        for (int32_t i = 0; i < array->m_Length; ++i)
            TraceValue(array->Data() + static_cast<size_t>(i) * e->valueSize, &e->byvalType, tracer);
        return;
    }
    unsigned char* base = reinterpret_cast<unsigned char*>(object);
    TraceFieldsOf(k, base, tracer);
    // Hooks of the class and of its parents all run: a derived class's hook does not replace an
    // inherited one.
    for (const ScriptClass* c = k; c != nullptr; c = c->parent)
        if (c->traceExtra != nullptr)
            c->traceExtra(object, tracer);
}

void TraceConservatively(const void* block, Tracer& tracer)
{
    const ObjectExtent own = ExtentOf(block);
    if (own.start == nullptr)
        return;
    void* start = own.start;
    auto* words = static_cast<void**>(start);
    // Bytes past the last whole word are not read: a block of 20 bytes gives two 8-byte words.
    for (size_t i = 0; i < own.bytes / sizeof(void*); ++i)
    {
        void* candidate = ObjectStartOf(words[i]);
        if (candidate == nullptr || candidate == start)
            continue;
        // A script object begins with its vtable and then its class record.
        void* klass = static_cast<void**>(candidate)[1];
        if (IsScriptClass(klass))
            tracer.Visit(static_cast<System::Object*>(candidate));
    }
}

// ---- Layout audit ----------------------------------------------------------------------
namespace
{
// Gathers the starts of what the declared members reach, for the audit to compare with the words
// it finds in the object itself.
struct CollectingTracer : Tracer
{
    std::unordered_set<const void*, std::hash<const void*>, std::equal_to<>, stl_allocator<const void*, kMemKelto, 8>>
        seen;
    // Interface references point inside their object: keep the object's start.
    void Visit(System::Object* object) override
    {
        void* start = ObjectStartOf(object);
        seen.insert(start ? start : object);
    }
};

// Filled while the collector's lock is held, so the room is allocated beforehand and never grows.
struct ReachableBlocks
{
    void** blocks = nullptr;
    size_t count = 0;
    size_t capacity = 0;
};

void CollectReachable(void* block, size_t, void* user)
{
    auto* out = static_cast<ReachableBlocks*>(user);
    // Blocks beyond the capacity are dropped rather than written past the end.
    if (out->count < out->capacity)
        out->blocks[out->count++] = block;
}

// The enumeration requires the collector's lock, so this runs through GC_call_with_alloc_lock.
void* CountAndCollectLocked(void* user)
{
    GC_enumerate_reachable_objects_inner(&CollectReachable, user);
    return nullptr;
}
}  // namespace

// Reads every word of each reachable object and reports those that lead to a script object the
// declared fields did not visit. The result has one line per class and offset, and is empty when
// nothing is found.
MetaVector<MetaString> AuditReferenceLayouts()
{
    MetaVector<MetaString> problems;
    Registry& r = GetRegistry();
    // The classes are read before the collector's lock is taken, which the
    // registry's lock must never wait inside.
    std::unordered_set<const void*, std::hash<const void*>, std::equal_to<>, stl_allocator<const void*, kMemKelto, 8>>
        classes;
    {
        Mutex::AutoLock lock(r.mutex);
        classes.insert(r.allClasses.begin(), r.allClasses.end());
    }
    // The enumeration below lists what the last collection marked, so a fresh one is run first.
    Collect();
    // Nothing is freed from here to the end, so the blocks listed stay valid.
    GC_disable();
    ReachableBlocks reachable;
    // One entry per 16 bytes of heap, enough while no block is smaller: a heap of 1 MiB gives
    // 65537 entries.
    reachable.capacity = GC_get_heap_size() / 16 + 1;
    reachable.blocks =
        static_cast<void**>(malloc_internal(reachable.capacity * sizeof(void*), 8, kMemKelto, 0, "", __LINE__));
    GC_call_with_alloc_lock(&CountAndCollectLocked, &reachable);
    // The objects: the blocks, and in place of each chunk the objects cut from it.
    MetaVector<ObjectExtent> objects;
    objects.reserve(reachable.count);
    for (size_t b = 0; b < reachable.count; ++b)
    {
        const int kind = GC_get_kind_and_size(reachable.blocks[b], nullptr);
        if (kind == CarvedChunkKind(false) || kind == CarvedChunkKind(true))
            ForEachCarvedObject(
                reachable.blocks[b],
                [](void* start, size_t bytes, void* out) {
                    static_cast<MetaVector<ObjectExtent>*>(out)->push_back(ObjectExtent{start, bytes});
                },
                &objects);
        else
            objects.push_back(ObjectExtent{reachable.blocks[b], GC_size(reachable.blocks[b])});
    }
    std::set<std::pair<const ScriptClass*, size_t>, std::less<>,
             stl_allocator<std::pair<const ScriptClass*, size_t>, kMemKelto, 8>>
        reported;
    for (const ObjectExtent& extent : objects)
    {
        auto* words = static_cast<void**>(extent.start);
        // The size is tested first, so that the class word is read only from a block large enough
        // to have one. Whatever has no registered class there is not a script object.
        if (extent.bytes < kObjectHeaderSize || classes.count(words[1]) == 0)
            continue;
        auto* object = static_cast<System::Object*>(extent.start);
        const ScriptClass* k = object->GetKeltoClass();
        // Arrays keep references in elements rather than fields, and a traceExtra hook visits
        // references no field declares, so neither can be judged by declared offsets.
        bool conservative = k->isArray || k->pointerFree;
        for (const ScriptClass* c = k; c != nullptr && !conservative; c = c->parent)
            conservative = c->traceExtra != nullptr;
        if (conservative)
            continue;
        CollectingTracer declared;
        TraceReferences(object, declared);
        // A declared number's bytes are never a reference, whatever address
        // they happen to spell (an int64 of 2^33 and a heap mapped there).
        // Gathered only for an object with a word that looks like one.
        MetaVector<std::pair<size_t, size_t>> numbers;
        bool numbersGathered = false;
        // True only when numeric fields cover all the word's bytes. Two int32 fields at 16 and 20
        // cover the word at 16; one alone leaves bytes 20 to 23 open, and the word is still
        // suspect.
        auto isNumber = [&](size_t offset) {
            if (!numbersGathered)
            {
                numbersGathered = true;
                for (const ScriptClass* c = k; c != nullptr; c = c->parent)
                    for (const ScriptField* f : c->fields)
                        if (!(f->flags & kFieldStatic) && f->type != nullptr && f->type->klass != nullptr &&
                            (f->type->klass->isPrimitive || f->type->klass->isEnum))
                            numbers.push_back({size_t(f->offset), size_t(f->offset) + f->type->klass->valueSize});
            }
            for (size_t byte = offset; byte < offset + sizeof(void*); ++byte)
            {
                bool covered = false;
                for (const auto& [from, to] : numbers)
                    covered = covered || (byte >= from && byte < to);
                if (!covered)
                    return false;
            }
            return true;
        };
        for (size_t offset = kObjectHeaderSize; offset + sizeof(void*) <= k->instanceSize; offset += sizeof(void*))
        {
            const ObjectExtent held = ExtentOf(words[offset / sizeof(void*)]);
            void* target = held.start;
            if (target == nullptr || target == words || held.bytes < kObjectHeaderSize ||
                classes.count(static_cast<void**>(target)[1]) == 0 || declared.seen.count(target) != 0 ||
                isNumber(offset))
                continue;
            // Many instances of a class give one line per offset. The key is the object's own
            // class, so an inherited field can be reported again under another derived class.
            if (!reported.insert({k, offset}).second)
                continue;
            char text[64];
            std::snprintf(text, sizeof(text), ": a reference at offset %zu is not a declared field", offset);
            MetaString line(k->nameSpace);
            if (!line.empty())
                line += '.';
            line += k->name;
            line += text;
            problems.push_back(line);
        }
    }
    free_alloc_internal(reachable.blocks, kMemKelto);
    GC_enable();
    return problems;
}

namespace
{
// The list found is both the result and the queue of the walk; seen lets each object in once, so
// cycles end.
struct ReachableTracer : Tracer
{
    // Addresses, not references: all are reachable from the object walked.
    MetaVector<void*> found;
    std::unordered_set<const void*, std::hash<const void*>, std::equal_to<>, stl_allocator<const void*, kMemKelto, 8>>
        seen;
    void Visit(System::Object* object) override
    {
        void* start = ObjectStartOf(object);
        if (start != nullptr && seen.insert(start).second)
            found.push_back(start);
    }
};

void* UnmarkLocked(void* objects)
{
    // Mark bits are the collector's blocks': a carved object's is its chunk's.
    for (void* o : *static_cast<MetaVector<void*>*>(objects))
        if (void* block = GC_base(o); block != nullptr && GC_is_marked(block))
            GC_clear_mark_bit(block);
    return nullptr;
}
}  // namespace

// The object itself is put in seen first and so never enters found: with A and B referring to each
// other, starting from A lists only B. The list grows during the walk, hence the loop by index.
void UnmarkReachableFrom(System::Object* object)
{
    ReachableTracer tracer;
    tracer.seen.insert(ObjectStartOf(object));
    TraceReferences(object, tracer);
    // The walk, which takes the registry's lock, is done before the
    // collector's lock is taken.
    for (size_t i = 0; i < tracer.found.size(); ++i)
        TraceReferences(static_cast<System::Object*>(tracer.found[i]), tracer);
    GC_call_with_alloc_lock(&UnmarkLocked, &tracer.found);
}
}  // namespace Kelto
