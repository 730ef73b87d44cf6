/*
 * Checks the two static calculations of the level-up box against level rows built in memory. Row
 * makes one row, the test adds three of them to a LevelRightOwner registered with the test host,
 * and OldEnergy and OpenedModules are then called without creating a box. The owner must be
 * registered and filled before those calls, since they take only levels and energy as arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/zuv/main/boxes/PlayerUpgradeBox.h"
#include "vask/zuv/player/module/VIPOwner.h"

namespace
{
using vask::zuv::main::PlayerUpgradeBoxController;
using vask::zuv::player::LevelRightModel;

LevelRightModel* Row(int32_t level, int32_t energy, std::vector<const char*> opened)
{
    auto* row = Kelto::New<LevelRightModel>();
    row->Level = level;
    row->Energy = energy;
    row->OpenedModuleList = Kelto::New<LevelRightModel::Texts>();
    for (const char* name : opened)
        row->OpenedModuleList->Add(Kelto::Str(name));
    return row;
}

std::vector<std::string> Texts(PlayerUpgradeBoxController::Names* names)
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < names->get_Count(); ++i)
        out.push_back(names->get_Item(i)->ToUTF8());
    return out;
}
}  // namespace

// From 10 to 12 with 20 energy granted at 10 and 25 at 11, and 100 held now:
// 55 before; the functions of 11 and 12, in that order. A level without its
// row grants nothing and opens nothing.
TEST(PlayerUpgradeBoxTest, TheEnergyBeforeAndTheOpenedFunctionsComeFromTheLevelsRows)
{
    vask::zuv::testing::DomainTestHost host;
    auto* rights = host.Register(Kelto::New<vask::zuv::player::LevelRightOwner>());
    rights->AddModel(Row(10, 20, {"SHOP"}));
    rights->AddModel(Row(11, 25, {"COLOSSEO"}));
    rights->AddModel(Row(12, 30, {"EXCHANGE", "WARE"}));
    const struct
    {
        int32_t from, to, energyBefore;
        std::vector<std::string> opened;
    } cases[] = {
        {10, 12, 55, {"COLOSSEO", "EXCHANGE", "WARE"}},
        {11, 12, 75, {"EXCHANGE", "WARE"}},
        {12, 14, 70, {}},
        {12, 12, 100, {}},
    };
    // From 12 to 14 only level 12 has a row to subtract: 100 - 30 = 70, and level 13 counts as 0.
    // From 12 to 12 the range is empty, so 100 stays and the list is empty, not null.
    for (const auto& c : cases)
    {
        EXPECT_EQ(PlayerUpgradeBoxController::OldEnergy(100, c.from, c.to), c.energyBefore) << c.from << " to " << c.to;
        EXPECT_EQ(Texts(PlayerUpgradeBoxController::OpenedModules(c.from, c.to)), c.opened) << c.from << " to " << c.to;
    }
}
