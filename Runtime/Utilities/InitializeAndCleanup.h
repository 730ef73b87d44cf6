// Work a module needs done once the memory manager is up and undone at
// shutdown. A module declares one static object:
//
//   static RegisterRuntimeInitializeAndCleanup s_Register(StaticInitialize, StaticDestroy, 0);
//
// Engine start-up runs every initialiser sorted by order; shutdown runs every
// clean-up in reverse of that order.
#pragma once

#include <cstdint>

class RegisterRuntimeInitializeAndCleanup
{
public:
    using CallbackFunction = void (*)();

    // Runs during static initialisation, before the memory manager exists, so
    // the table is a fixed array of kMaxEntries; one more is fatal.
    static constexpr int kMaxEntries = 100;

    // Either function may be null.
    RegisterRuntimeInitializeAndCleanup(CallbackFunction initialize, CallbackFunction cleanup, int32_t order = 0);

    // Sorts the entries by order, then runs each initialiser not yet run, once.
    // Entries registered by an initialiser run in the same pass when they sort
    // behind it.
    static void ExecuteInitializations();
    // Calls every clean-up present, last entry first, whether or not its
    // initialiser ran.
    static void ExecuteCleanup();
};
