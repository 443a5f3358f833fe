-- Dynamic arithmetic mixing integers and floats.
local v, w = 0, 0.5
for i = 1, 3000000 do
  v = v + i * w
  if v > 1000000 then v = v - 1000000 end
end
print(math.floor(v + 0.5))
