-- A rule class: a global table of the class name with a constructor.
Growth = {}
Growth.__index = Growth

function Growth.new(class)
  local object = {}
  setmetatable(object, class)
  return object
end

function Growth:MaxExp1(level)
  return level * level * 100
end

function Growth:TopLevel1()
  return 80
end
