-- The same choice as an if/elseif chain.
local total = 0
for i = 1, 5000000 do
  local k = i % 10
  if k == 0 then total = total + 1
  elseif k == 1 or k == 2 then total = total + 2
  elseif k >= 3 and k <= 5 then total = total + 3
  elseif k == 6 then total = total - 1
  else total = total + 5 end
end
print(total)
