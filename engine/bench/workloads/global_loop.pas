{ The main block's loop over global integers: mod, a comparison, if/else. }
var i, odd, even: Integer;

begin
  odd := 0;
  even := 0;
  for i := 1 to 20000000 do
    if i mod 2 = 0 then even := even + 1 else odd := odd + 3;
  ShowMessage(odd + even);
end.
