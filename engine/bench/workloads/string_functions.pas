{ Library string routines: Copy, Pos, UpperCase, IntToStr, Length. }
var i, total: Integer;
    s, t: String;

begin
  s := 'The quick brown fox jumps over the lazy dog';
  total := 0;
  for i := 1 to 1000000 do
  begin
    t := UpperCase(Copy(s, i mod 40 + 1, 4));
    total := total + Pos('O', t) + Length(IntToStr(i));
  end;
  ShowMessage(total);
end.
