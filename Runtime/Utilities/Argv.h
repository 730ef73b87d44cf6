// The process's command line as given at start-up, with option lookup.
// Options are written "-name" and compared without regard to letter case.
#pragma once

#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Containers/LudraStr.h"

using ArgvValues = std::vector<LudraStr, stl_allocator<LudraStr, kMemUtility, 16>>;

// The texts are kept, not copied: they must outlive every lookup.
void SetupArgv(int argc, const char** argv);
bool HasARGV(const char* name);
// The arguments after the first "-name", up to the next one starting with '-'.
ArgvValues GetValuesForARGV(const char* name);
LudraStr GetFirstValueForARGV(const char* name);

bool IsBatchmode();
bool IsAutomated();
bool IsRunningUnitTests();
// False in batch mode and in automated runs.
bool IsHumanControllingUs();
