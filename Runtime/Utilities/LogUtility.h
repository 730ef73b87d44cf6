// Reporting a message only once until the filter is cleared.
#pragma once

#include <cstdint>

// Reports through DebugStringToFile only the first time the triple
// (message, mode, instance identifier) is seen since the last clear.
void LogRepeatingStringWithFlags(const char* message, int32_t mode, int32_t instanceID = 0);
void ClearRepeatingLogMessageState();

// The seen-set exists between runtime initialisation and clean-up; without it
// every message is reported.
void InitializeRepeatingLogMessages();
void DestroyRepeatingLogMessages();
