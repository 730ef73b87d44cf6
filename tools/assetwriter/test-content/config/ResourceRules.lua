-- The resources' purchase rules: what one purchase gives, and what it costs.
ResourceRules = {}
ResourceRules.__index = ResourceRules

function ResourceRules.new(class)
  local object = {}
  setmetatable(object, class)
  return object
end

-- Coins: 10000 and 500 a level of the player, whatever the purchases so far.
function ResourceRules:BaseBuyNum_1010000002(buyNum, level)
  return 10000 + 500 * level
end

-- Coins cost 10 diamonds, 10 more for each purchase made today.
function ResourceRules:BuyCost_1010000002_0(buyNum)
  return 10 + 10 * buyNum
end

-- Energy: 120 a purchase, for 50 diamonds and 25 more for each purchase made.
function ResourceRules:BaseBuyNum_1010000003(buyNum, level)
  return 120
end

function ResourceRules:BuyCost_1010000003_0(buyNum)
  return 50 + 25 * buyNum
end
