-- Strings built by appending characters and numbers.
local total = 0
for i = 1, 20000 do
  local line = ''
  for j = 1, 100 do line = line .. 'x' end
  line = line .. tostring(i)
  total = total + #line
end
print(total)
