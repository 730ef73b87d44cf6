-- The expedition's level coins: ExpeditionCoin<ItemID>(level), the coins a
-- chain level's box gives a player of that level.
ExpeditionCoinRule = {}
ExpeditionCoinRule.__index = ExpeditionCoinRule

function ExpeditionCoinRule.new(class)
  local object = {}
  setmetatable(object, class)
  return object
end

for i = 1, 15 do
  ExpeditionCoinRule["ExpeditionCoin" .. (1074000000 + i)] = function(self, level)
    return 1000 * i + 50 * level
  end
end
