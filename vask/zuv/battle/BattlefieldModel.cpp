/*
 * Keeps battlefield rows by id and hands out their waves. A row copies its wave list on set and on
 * read, so callers can change their list without touching the row's, though the wave objects stay
 * shared. The owner answers from its map, so Ctor must run before GetOrDefault.
 */
#include "vask/zuv/battle/BattlefieldModel.h"

#include "Runtime/Kelto/System/CorlibClasses.h"

namespace vask::zuv::battle
{
ZuvBattlefieldModel::Waves* ZuvBattlefieldModel::get_WaveList()
{
    auto* copy = Kelto::New<Waves>();
    for (int32_t i = 0, n = waves != nullptr ? waves->get_Count() : 0; i < n; ++i)
        copy->Add(waves->get_Item(i));
    return copy;
}

void ZuvBattlefieldModel::set_WaveList(Waves* value)
{
    auto* own = Kelto::New<Waves>();
    for (int32_t i = 0, n = value != nullptr ? value->get_Count() : 0; i < n; ++i)
    {
        ZuvWaveModel* wave = Kelto::NotNull(value->get_Item(i));
        // The number is written into the shared wave, so a wave set into two rows keeps the later
        // row's index.
        wave->SetIndex(i);
        own->Add(wave);
    }
    waves = own;
}

ZuvWaveModel* ZuvBattlefieldModel::GetWave(int32_t index)
{
    const int32_t count = waves != nullptr ? waves->get_Count() : 0;
    if (count == 0)
        Kelto::Raise<System::ArgumentOutOfRangeException>("The battlefield row has no waves");
    // With three waves, index -2 gives wave 0 and index 7 gives wave 2.
    return waves->get_Item(index < 0 ? 0 : index >= count ? count - 1 : index);
}

void BattlefieldModelOwner::Ctor(Rows* rows)
{
    modelMap = Kelto::New<Map>();
    for (int32_t i = 0, n = rows != nullptr ? rows->get_Count() : 0; i < n; ++i)
    {
        ZuvBattlefieldModel* row = Kelto::NotNull(rows->get_Item(i));
        // Without rows the default stays null, and so does every GetOrDefault answer.
        if (i == 0)
            defaultModel = row;
        modelMap->set_Item(row->ID, row);
    }
}

ZuvBattlefieldModel* BattlefieldModelOwner::GetOrDefault(int32_t id)
{
    ZuvBattlefieldModel* row = nullptr;
    return modelMap->TryGetValue(id, row) ? row : defaultModel.Get();
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::ZuvWaveModel)
KELTO_DEFINE(vask::zuv::battle::ZuvBattlefieldModel)
KELTO_DEFINE(vask::zuv::battle::BattlefieldModelOwner)
