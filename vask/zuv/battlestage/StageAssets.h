// The stage elements' prefab loads through the context's asset storage.
#pragma once

#include "LudraEngine/GameObject.h"
#include "vask/zuv/basal/CResult.h"

namespace vask::zuv::battlestage
{
using PrefabLoad = basal::SimpleCResultOf<LudraEngine::GameObject*>;

class StageAssets : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The prefab `name` out of `bundle`.
    KELTO_METHOD_DECL(static PrefabLoad*, LoadPrefab, (System::String * bundle, System::String* name));
    // The loaded copy, or none with one logged error naming the prefab.
    KELTO_METHOD_DECL(static LudraEngine::GameObject*, Take, (PrefabLoad * load, System::String* name));
    // Gives a copy back to the storage; none is fine.
    KELTO_METHOD_DECL(static void, Back, (LudraEngine::GameObject * view));

    // A test may put a source of prefabs in the storage's place; the copies
    // it gives are destroyed when they come back.
    static inline PrefabLoad* (*source)(System::String* bundle, System::String* name) = nullptr;
};
}  // namespace vask::zuv::battlestage
