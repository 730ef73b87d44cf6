// The script side of remote calls, of instantiation notices and of script
// behaviours observed by a view. The manager and the views call these
// unless a test installs stand-ins.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/BaseClassesFwd.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class BitStream;
class BitstreamPacker;
class KeltoBehaviour;
class NetworkView;
struct NetworkMessageInfo;

enum class RPCMethodSearch
{
    kFound,
    kNext,  // this script has no such method: try the next one
    kStop,  // an error ends the search
};

// Whether an array of that element class may be a call's argument (strings
// pass here; their arrays are refused when read, references cannot come from bytes).
bool IsValidRPCParameterArrayType(ScriptingClass* element);
// The method of that name on one component, judged as a call's receiver.
RPCMethodSearch FindRPCMethod(Ludra::Component& component, const char* name, ScriptingMethod& method,
                              NetworkView& view);
// Reads the method's arguments from the payload and runs it; false when the
// arguments did not match (logged with the context object) or it threw.
bool InvokeRPCMethod(KeltoBehaviour& behaviour, ScriptingMethod method, BitStream& payload,
                     const NetworkMessageInfo& info, int32_t contextInstanceID);
// The first script of the game object whose method runs with the payload's
// arguments (positioned after the call's header); false when none did.
bool UnpackAndInvokeRPCMethod(GameObject& gameObject, const char* name, BitStream& payload,
                              const NetworkMessageInfo& info, NetworkView& view);
// OnNetworkInstantiate of one script behaviour of a new copy.
void NotifyNetworkInstantiate(Ludra::Component& behaviour, const NetworkMessageInfo& info);
// OnSerializeNetworkView with a script stream bound to the packer for the
// call only; returns the packer's written flag.
bool SerializeKelto(KeltoBehaviour& behaviour, BitstreamPacker& packer, const NetworkMessageInfo& info);
