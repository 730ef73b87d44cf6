// A growth row: the experience each level needs and the highest level a
// fighter may reach at the player's level, asked of the growth rule (one
// Lua object shared by every row) under names built from the row's id.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/domain/ItemModel.h"

namespace vask::core
{
class LuaObject;
}

namespace vask::zuv::fighter
{
class GrowthModel : public basal::domain::ItemModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
public:
    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(System::String*, Alias);
    KELTO_MEMBER(System::String*, Name);
    KELTO_MEMBER(System::String*, Desc);

    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::GROWTH; }
    System::String* get_Name() override { return Name; }
    System::String* get_Desc() override { return Desc; }

    // The experience needed to pass the level. A failing rule raises the
    // binding's LuaException.
    int64_t GetMaxExp(int32_t level);
    // The highest level at the player's level.
    int32_t GetTopLevel(int32_t playerLevel);
    // Made on first use from the growth rule class (the binding's
    // ArgumentException while no source of it is registered).
    static core::LuaObject* GetLua();

private:
    // The functions' names, built once: the binding keeps a function per name object.
    KELTO_MEMBER(System::String*, maxExpFunc);
    KELTO_MEMBER(System::String*, topLevelFunc);
    KELTO_STATIC_MEMBER(core::LuaObject*, lua);
};
}  // namespace vask::zuv::fighter
