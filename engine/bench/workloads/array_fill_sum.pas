{ An integer array filled and summed. }
var a: array[100000] of Integer;
    i, round, total: Integer;

begin
  total := 0;
  for round := 1 to 20 do
  begin
    for i := 0 to 99999 do a[i] := i * 2 + round;
    for i := 0 to 99999 do total := (total + a[i]) mod 1000003;
  end;
  ShowMessage(total);
end.
