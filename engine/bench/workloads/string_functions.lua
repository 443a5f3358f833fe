-- Library string routines: sub, find, upper, tostring, length.
local s = 'The quick brown fox jumps over the lazy dog'
local total = 0
for i = 1, 1000000 do
  local t = string.upper(s:sub(i % 40 + 1, i % 40 + 4))
  total = total + (string.find(t, 'O', 1, true) or 0) + #tostring(i)
end
print(total)
