// The open texts of zuv_ware_module that another side spells alike (code and
// the data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_ware_module's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- Wares: the ware, fetter and ware-set tables, the screens' bundle (the
// --- ware screen's prefab is named alike) and the prefabs of the fetter
// --- panel, the wear box, the enchanting, batch and star-upgrade panels.
inline constexpr const char* kWareTableNames[3] = {"WareModel", "FetterModel", "WareArmStoreModel"};
inline constexpr const char* kWareBundle = "ware_panel";
inline constexpr const char* kWarePrefabs[5] = {"WareFetterPanel", "WearWareBoxPanel", "WareEnchantingPanel",
                                                "WareBatchAddPanel", "WareUpgradeStarPanel"};

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvWareModuleLiterals[] = {
    {"kWareTableNames0", kWareTableNames[0], "wares: table name", true},
    {"kWareTableNames1", kWareTableNames[1], "wares: table name", true},
    {"kWareTableNames2", kWareTableNames[2], "wares: table name", true},
    {"kWareBundle", kWareBundle, "wares: bundle and prefab name", true},
    {"kWarePrefabs0", kWarePrefabs[0], "wares: prefab name", true},
    {"kWarePrefabs1", kWarePrefabs[1], "wares: prefab name", true},
    {"kWarePrefabs2", kWarePrefabs[2], "wares: prefab name", true},
    {"kWarePrefabs3", kWarePrefabs[3], "wares: prefab name", true},
    {"kWarePrefabs4", kWarePrefabs[4], "wares: prefab name", true},
};
}  // namespace LudraLiterals
