{ Arithmetic on Variants mixing integers and floats. }
var i: Integer;
    v, w: Variant;

begin
  v := 0;
  w := 0.5;
  for i := 1 to 3000000 do
  begin
    v := v + i * w;
    if v > 1000000 then v := v - 1000000;
  end;
  ShowMessage(Round(v));
end.
