-- The missions' reward amounts: MissionReward<ItemID>_award_<index>(vip),
-- the amount of the row's award at that place for a player of that VIP
-- level.
MissionRewardRule = {}
MissionRewardRule.__index = MissionRewardRule

function MissionRewardRule.new(class)
  local object = {}
  setmetatable(object, class)
  return object
end

local function Fixed(amount)
  return function(self, vip) return amount end
end

local function PerVip(base, step)
  return function(self, vip) return base + step * vip end
end

MissionRewardRule.MissionReward1031000001_award_0 = PerVip(100, 20)
MissionRewardRule.MissionReward1031000001_award_1 = Fixed(5)
MissionRewardRule.MissionReward1031000002_award_0 = Fixed(50)
MissionRewardRule.MissionReward1031000003_award_0 = Fixed(80)
MissionRewardRule.MissionReward1031000004_award_0 = Fixed(100)
MissionRewardRule.MissionReward1031000005_award_0 = Fixed(60)
MissionRewardRule.MissionReward1032000001_award_0 = Fixed(500)
MissionRewardRule.MissionReward1032000001_award_1 = Fixed(2)
MissionRewardRule.MissionReward1032000002_award_0 = Fixed(20)
MissionRewardRule.MissionReward1032000003_award_0 = Fixed(100)
MissionRewardRule.MissionReward1032000004_award_0 = Fixed(100)
MissionRewardRule.MissionReward1032000005_award_0 = Fixed(100)
MissionRewardRule.MissionReward1031000501_award_0 = Fixed(100)
MissionRewardRule.MissionReward1031000501_award_1 = Fixed(20000)
MissionRewardRule.MissionReward1031000501_award_2 = Fixed(2)
