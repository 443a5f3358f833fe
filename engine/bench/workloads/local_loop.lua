-- The same loop over a function's local integers.
local function count(n)
  local odd, even = 0, 0
  for i = 1, n do
    if i % 2 == 0 then even = even + 1 else odd = odd + 3 end
  end
  return odd + even
end

print(count(20000000))
