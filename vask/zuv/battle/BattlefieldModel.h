// How a battlefield looks on the stage: its music, background, size and
// mirroring, and the horizontal place of each wave; the rows of the
// battlefield table and their owner (a domain), which falls back to the
// table's first row for an unknown id (only the stage reads them).
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace vask::zuv::battle
{
class ZuvWaveModel : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(int32_t, PosX);
    // Its place in its battlefield's list, from 0.
    int32_t get_Index() { return index; }
    void SetIndex(int32_t value) { index = value; }

private:
    KELTO_MEMBER(int32_t, index);
};

class ZuvBattlefieldModel : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Texts = System::Collections::Generic::List<System::String*>;
    using Waves = System::Collections::Generic::List<ZuvWaveModel*>;

    KELTO_MEMBER(int32_t, ID);
    KELTO_MEMBER(System::String*, Desc);
    KELTO_MEMBER(Texts*, BGMNameList);
    KELTO_MEMBER(System::String*, BgID);
    KELTO_MEMBER(int32_t, Width);
    KELTO_MEMBER(int32_t, Height);
    KELTO_MEMBER(bool, Mirror);
    // Set: the waves are numbered in order into a list of the row's own;
    // read: a new list of them.
    KELTO_PROPERTY_DECL(Waves*, WaveList, ;, ;)

    // The wave at the index clamped to the list (ArgumentOutOfRangeException
    // for a row without waves).
    ZuvWaveModel* GetWave(int32_t index);

private:
    KELTO_MEMBER(Waves*, waves);
};

class BattlefieldModelOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Rows = System::Collections::Generic::List<ZuvBattlefieldModel*>;
    using Map = System::Collections::Generic::Dictionary<int32_t, ZuvBattlefieldModel*>;

    // The first row is the default; a later row of one id replaces the earlier.
    void Ctor(Rows* rows);
    ZuvBattlefieldModel* get_Default() { return defaultModel; }
    ZuvBattlefieldModel* GetOrDefault(int32_t id);

private:
    KELTO_MEMBER(ZuvBattlefieldModel*, defaultModel);
    KELTO_MEMBER(Map*, modelMap);
};
}  // namespace vask::zuv::battle
