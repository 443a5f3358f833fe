-- An integer array filled and summed.
local a = {}
local total = 0
for round = 1, 20 do
  for i = 0, 99999 do a[i] = i * 2 + round end
  for i = 0, 99999 do total = (total + a[i]) % 1000003 end
end
print(total)
