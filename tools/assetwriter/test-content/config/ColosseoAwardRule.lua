-- The arena's rank awards: ColosseoAward<MinRank>_pos_<index>(level), the
-- amount of the row's award at that place for a player of that level.
ColosseoAwardRule = {}
ColosseoAwardRule.__index = ColosseoAwardRule

function ColosseoAwardRule.new(class)
  local object = {}
  setmetatable(object, class)
  return object
end

local function Diamonds(base)
  return function(self, level) return base + 2 * level end
end

local function Coins(base)
  return function(self, level) return base * level end
end

ColosseoAwardRule.ColosseoAward1_pos_0 = Diamonds(500)
ColosseoAwardRule.ColosseoAward1_pos_1 = Coins(1000)
ColosseoAwardRule.ColosseoAward10_pos_0 = Diamonds(200)
ColosseoAwardRule.ColosseoAward10_pos_1 = Coins(600)
ColosseoAwardRule.ColosseoAward100_pos_0 = Coins(300)
ColosseoAwardRule.ColosseoAward5000_pos_0 = Coins(100)
