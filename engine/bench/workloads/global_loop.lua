-- The main chunk's loop over global integers: mod, a comparison, if/else.
odd = 0
even = 0
for i = 1, 20000000 do
  if i % 2 == 0 then even = even + 1 else odd = odd + 3 end
end
print(odd + even)
