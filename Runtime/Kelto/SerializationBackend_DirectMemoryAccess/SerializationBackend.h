// The script-field serializer: the serializable fields of a script object
// transferred with the engine's transfer kinds. For each script class and
// kind a flat queue of commands is compiled once (field selection, type
// dispatch, base classes, nested objects); transferring an object runs the
// queue against the object's memory at precomputed offsets.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"

class Object;
struct CachedSerializationData;

template <bool kSwap>
class StreamedBinaryRead;
template <bool kSwap>
class StreamedBinaryWrite;
class ProxyTransfer;
class SafeBinaryRead;
class RemapPPtrTransfer;

// The kinds that carry script fields so far.
template <class TransferFunction>
inline constexpr bool kTransfersScriptFields = false;
template <>
inline constexpr bool kTransfersScriptFields<StreamedBinaryRead<false>> = true;
template <>
inline constexpr bool kTransfersScriptFields<StreamedBinaryRead<true>> = true;
template <>
inline constexpr bool kTransfersScriptFields<StreamedBinaryWrite<false>> = true;
template <>
inline constexpr bool kTransfersScriptFields<ProxyTransfer> = true;
template <>
inline constexpr bool kTransfersScriptFields<SafeBinaryRead> = true;
template <>
inline constexpr bool kTransfersScriptFields<RemapPPtrTransfer> = true;

// Transfers the serializable fields of `object` (of class `klass`). `cache`
// is the class's slot for its compiled queues (null: a temporary queue per
// call). Every kind of kTransfersScriptFields has an instance.
template <class TransferFunction>
void TransferScriptingObject(TransferFunction& transfer, ScriptingObject* object, ScriptingClass* klass,
                             std::atomic<CachedSerializationData*>* cache);

// Frees a class's compiled queues; null is allowed.
void DeleteCachedSerializationData(CachedSerializationData* data);

// What the script host answers for a stored reference: the wrapper of the
// object with that identifier (null for 0, for an object neither loaded nor
// loadable, and for one whose class does not derive from `fieldClass`).
// `transferFlags` are the pass's instruction flags: with file-local
// references the target is looked up among live objects or preallocated.
using ResolveScriptReferenceFunction = ScriptingObject* (*)(int32_t instanceID, ScriptingClass* fieldClass,
                                                             uint32_t transferFlags);
void SetScriptReferenceResolver(ResolveScriptReferenceFunction resolver);

// The instance identifier of the class's script asset, which the depth-limit
// error carries; 0 when none. The host answers on the main thread only.
using ScriptAssetInstanceIDFunction = int32_t (*)(ScriptingClass* klass);
void SetScriptAssetInstanceIDFunction(ScriptAssetInstanceIDFunction function);
