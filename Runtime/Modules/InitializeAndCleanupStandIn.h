// Ordered start-up and shut-down registry, the smallest form the string table
// and the module manager need: static objects enter (initialise, clean-up,
// order) triples; start-up runs the initialisers once each, sorted by order,
// and shut-down runs every clean-up in reverse. The full registry replaces it.
#pragma once

class RegisterRuntimeInitializeAndCleanup
{
public:
    using CallbackFunction = void (*)();

    RegisterRuntimeInitializeAndCleanup(CallbackFunction initialize, CallbackFunction cleanup, int order = 0);

    static void ExecuteInitializations();
    static void ExecuteCleanup();
};
