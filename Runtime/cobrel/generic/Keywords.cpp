/*
 * Turns the fixed list of keyword texts into a table of CRC-32 keys and hands it out by index. The
 * table is built once, inside the first call of ReserveKeywordTable, and CRCKey reads through that
 * same call, so no separate setup step is needed.
 */
#include "Runtime/cobrel/generic/Keywords.h"

#include <cstring>

#include "Runtime/Utilities/CRC.h"

namespace cobrel
{
namespace
{
// The position of a text is its eString value, for example "GravityWeight" at 43, so inserting or
// moving one shifts the later indices. A text too few would leave a null pointer for strlen.
const char* const kKeywords[eLastString] = {
    "T", "Q", "S", "A", "B", "C", "D", "E", "X", "Y", "Z", "W", "Result", "Min", "Max", "Value", "MinMin", "MinMax",
    "MaxMin", "MaxMax", "In", "Out", "RangeA", "RangeB", "RangeC", "RangeD", "RangeE", "WeightA", "WeightB",
    "WeightC", "WeightD", "WeightE", "OutA", "OutB", "OutC", "OutD", "OutE", "Num", "Den", "Rem", "DampTime",
    "DeltaTime", "PreviousValue", "GravityWeight", "SrcRefX", "DstRefX", "SrcPivotX", "DstPivotX", "RefWeight",
    "PivotWeight", "XI", "XO", "Condition", "StateTime", "StateSpeed", "StateExitTime", "DoTransition",
    "NextStateStartTime", "TransitionDuration", "TransitionOffset", "TransitionStartTime", "StateMachineWeight",
    "TransitionTime", "BlendWeight", "StateWeight", "StabilizeFeet", "RootX", "LeftFoot.WeightT",
    "LeftFoot.WeightR", "RightFoot.WeightT", "RightFoot.WeightR", "ComputeSource", "LookAt", "LeftFootX",
    "RightFootX", "LeftFootSpeedT", "LeftFootSpeedQ", "RightFootSpeedT", "RightFootSpeedQ", "LeftFootStableT",
    "LeftFootStableQ", "RightFootStableT", "RightFootStableQ", "RootSpeedT", "RootSpeedQ", "RootStableT",
    "RootStableQ", "LeftFootProjX", "RightFootProjX", "PlantFeet", "LeftFootSafeX", "RightFootSafeX", "PositionX",
    "PositionY", "PositionZ", "QuaternionX", "QuaternionY", "QuaternionZ", "QuaternionW", "ScaleX", "ScaleY",
    "ScaleZ", "DynamicCurve",
};

struct KeywordTable
{
    KeywordEntry entries[eLastString];
    KeywordTable()
    {
        // strlen leaves out the terminating zero, so the key covers the characters alone.
        for (int i = 0; i < eLastString; ++i)
            entries[i] = {CRCDone(CRCFeed(CRCBegin(), kKeywords[i], std::strlen(kKeywords[i]))), kKeywords[i]};
    }
};
}  // namespace

const KeywordEntry* ReserveKeywordTable()
{
    static const KeywordTable table;
    return table.entries;
}

// The index must lie between 0 and eLastString - 1.
uint32_t CRCKey(int index)
{
    return ReserveKeywordTable()[index].key;
}
}  // namespace cobrel
