#include "Runtime/Utilities/Argv.h"

#include "Runtime/Utilities/Word.h"

namespace
{
int gArgc = 0;
const char** gArgv = nullptr;
bool gIsBatchmode = false;
bool gIsAutomated = false;
bool gIsRunningUnitTests = false;

int FindOption(const char* name)
{
    for (int i = 0; i < gArgc; ++i)
    {
        const char* arg = gArgv[i];
        if (arg != nullptr && arg[0] == '-' && StrICmp(arg + 1, name) == 0)
            return i;
    }
    return -1;
}
}

void SetupArgv(int argc, const char** argv)
{
    gArgc = argv != nullptr ? argc : 0;
    gArgv = argv;
    gIsBatchmode = HasARGV("batchmode");
    gIsAutomated = HasARGV("automated");
    gIsRunningUnitTests = HasARGV("runUnitTests");
}

bool HasARGV(const char* name)
{
    return FindOption(name) >= 0;
}

ArgvValues GetValuesForARGV(const char* name)
{
    ArgvValues values;
    const int found = FindOption(name);
    if (found < 0)
        return values;
    for (int i = found + 1; i < gArgc; ++i)
    {
        const char* arg = gArgv[i];
        if (arg == nullptr || arg[0] == '-')
            break;
        values.emplace_back(arg);
    }
    return values;
}

LudraStr GetFirstValueForARGV(const char* name)
{
    ArgvValues values = GetValuesForARGV(name);
    return values.empty() ? LudraStr() : values.front();
}

bool IsBatchmode()
{
    return gIsBatchmode;
}

bool IsAutomated()
{
    return gIsAutomated;
}

bool IsRunningUnitTests()
{
    return gIsRunningUnitTests;
}

bool IsHumanControllingUs()
{
    return !(gIsBatchmode || gIsAutomated);
}
