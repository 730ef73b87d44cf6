-- The shops' rules: the next refresh hour after the server's hour (0 to
-- 23, answered 1 to 47) and the price of a refresh after n refreshes.
ShopRule = {}
ShopRule.__index = ShopRule

function ShopRule.new(class)
  local object = {}
  setmetatable(object, class)
  return object
end

local function NextOf(points, hour)
  for _, point in ipairs(points) do
    if point > hour then
      return point
    end
  end
  return points[1] + 24
end

function ShopRule:RefreshTimePointNORMAL(hour)
  return NextOf({9, 12, 18, 21}, hour)
end

function ShopRule:RefreshCostNORMAL(n)
  return 10 + n * 10
end

function ShopRule:RefreshTimePointBLACK(hour)
  return NextOf({12}, hour)
end

function ShopRule:RefreshCostBLACK(n)
  return 20 + n * 20
end

function ShopRule:RefreshTimePointMYSTICAL(hour)
  return hour + 1
end

function ShopRule:RefreshCostMYSTICAL(n)
  return 50
end
