// Optional engine modules register initialise, script-binding and clean-up
// functions here; the engine core calls them at start-up and shut-down.
#pragma once

#include "Runtime/Core/Callbacks/CallbackArray.h"

class ModuleManager
{
public:
    CallbackArray<> initialize;
    CallbackArray<> registerBindings;
    CallbackArray<> cleanup;
    // Called with the manager when it loads.
    CallbackArray<ModuleManager&> load;
    // The registrations of modules above the player, which only the fronts
    // that link them name (the physics module stands on the player loop):
    // a front adds each before the engine starts, and Load runs them where
    // the physics module stands in the order (after the legacy particles,
    // before 2D physics).
    CallbackArray<> linkedModules;

    // Created zero-filled on first use.
    static ModuleManager& Get();

    // Once only: registers the statically linked modules, runs the runtime
    // initialisations registered so far and the load callbacks.
    void Load();
    bool IsLoaded() const { return m_Loaded; }

    void InitializeModules() const { initialize.Invoke(); }
    void RegisterModuleBindings() const { registerBindings.Invoke(); }
    void CleanupModules() const { cleanup.Invoke(); }

private:
    bool m_Loaded = false;
};

// Each module's registration: script bindings, initialise and clean-up, each
// into the first free slot of its array.
void RegisterModule_UI();
void RegisterModule_AI();
void RegisterModule_Animation();
void RegisterModule_Audio();
void RegisterModule_ParticleSystem();
void RegisterModule_ParticlesLegacy();
void RegisterModule_Physics2D();
void RegisterModule_Terrain();
void RegisterModule_TerrainPhysics();
void RegisterModule_TextRendering();
void RegisterModule_Umbra();

void RegisterStaticallyLinkedModules();
