WareRule = {}
function WareRule.new(cls) return setmetatable({}, {__index = cls}) end
function WareRule:StrengthenCost1052000001(l) return 10 * l end
function WareRule:EnchantingCost1052000001(e) return 2 * e end
function WareRule:EnchantingDiamond1052000001(e) return e end
function WareRule:NextQualityExp1052000001(q) return 100 end
function WareRule:UpgradeStarCost1052000001(e) return 5 * e end
function WareRule:UpgradeStarDiamond1052000001(e) return e end
function WareRule:NextStarExp1052000001(s) return 100 * s end
function WareRule:StrengthenCost1052000002(l) return 10 * l end
function WareRule:EnchantingCost1052000002(e) return 2 * e end
function WareRule:EnchantingDiamond1052000002(e) return e end
function WareRule:NextQualityExp1052000002(q) return 100 end
function WareRule:UpgradeStarCost1052000002(e) return 5 * e end
function WareRule:UpgradeStarDiamond1052000002(e) return e end
function WareRule:NextStarExp1052000002(s) return 100 * s end
function WareRule:StrengthenCost1052000003(l) return 10 * l end
function WareRule:EnchantingCost1052000003(e) return 2 * e end
function WareRule:EnchantingDiamond1052000003(e) return e end
function WareRule:NextQualityExp1052000003(q) return 100 end
function WareRule:UpgradeStarCost1052000003(e) return 5 * e end
function WareRule:UpgradeStarDiamond1052000003(e) return e end
function WareRule:NextStarExp1052000003(s) return 100 * s end
function WareRule:StrengthenCost1052000004(l) return 10 * l end
function WareRule:EnchantingCost1052000004(e) return 2 * e end
function WareRule:EnchantingDiamond1052000004(e) return e end
function WareRule:NextQualityExp1052000004(q) return 100 end
function WareRule:UpgradeStarCost1052000004(e) return 5 * e end
function WareRule:UpgradeStarDiamond1052000004(e) return e end
function WareRule:NextStarExp1052000004(s) return 100 * s end
function WareRule:StrengthenCost1052000005(l) return 10 * l end
function WareRule:EnchantingCost1052000005(e) return 2 * e end
function WareRule:EnchantingDiamond1052000005(e) return e end
function WareRule:NextQualityExp1052000005(q) return 100 end
function WareRule:UpgradeStarCost1052000005(e) return 5 * e end
function WareRule:UpgradeStarDiamond1052000005(e) return e end
function WareRule:NextStarExp1052000005(s) return 100 * s end
function WareRule:StrengthenCost1052000006(l) return 10 * l end
function WareRule:EnchantingCost1052000006(e) return 2 * e end
function WareRule:EnchantingDiamond1052000006(e) return e end
function WareRule:NextQualityExp1052000006(q) return 100 end
function WareRule:UpgradeStarCost1052000006(e) return 5 * e end
function WareRule:UpgradeStarDiamond1052000006(e) return e end
function WareRule:NextStarExp1052000006(s) return 100 * s end
