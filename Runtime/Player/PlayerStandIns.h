// The player's stand-ins for managers whose own library a binary may not
// link (the assembly manager's, without the script bridge), and the global
// and level managers that only need to exist. Each sits behind the name the
// engine uses for it, so that the real manager, where it is linked, replaces
// it without changing the callers.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"

// --- Screen manager: Runtime/Graphics/ScreenManager.h ---

// --- Time manager: Runtime/Input/TimeManager.h ---

// --- Input manager: Runtime/Input/InputManager.h ---

// --- Quality settings: Runtime/Graphics/QualitySettings/QualitySettings.h ---

// --- Assembly manager (class 116) ---

// Where the script bridge is not linked (the player's own tests, its data
// writer): the assembly manager's stored form, version 2, kept as read, so
// that data folders read the same with and without the bridge. Where the
// bridge registers its class first, this one is not registered.
class AssemblyManagerStandIn final : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = ClassID_KeltoManager;
    using Super = GlobalGameManager;
    static const ObjectTransferRedirects<AssemblyManagerStandIn> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<AssemblyManagerStandIn>("KeltoManager", false); }

    AssemblyManagerStandIn(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    // A script record held as its instance identifier.
    struct ScriptRef
    {
        int32_t instanceID = 0;
        static const char* GetTypeString() { return "PPtr<KeltoScript>"; }
        template <class T>
        void Transfer(T& transfer);
        bool operator<(const ScriptRef& other) const { return instanceID < other.instanceID; }
    };

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    std::set<ScriptRef> scripts;
    std::vector<std::string> assemblyNames;
};

// Registers the stand-in classes (the managers above and the global and
// level managers that only need to exist).
void RegisterPlayerStandInClasses();
