-- The same calls; without var parameters the values come back as results.
local low, high = 0, 0

local function step(a, b, d)
  a = (a + d) % 1000
  return a, b + a
end

for i = 1, 3000000 do low, high = step(low, high, i) end
print(low + high)
