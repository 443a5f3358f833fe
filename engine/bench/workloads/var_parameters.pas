{ Procedure calls that update their caller's variables through var parameters. }
var i, low, high: Integer;

procedure Step(var a, b: Integer; d: Integer);
begin
  a := (a + d) mod 1000;
  b := b + a;
end;

begin
  low := 0;
  high := 0;
  for i := 1 to 3000000 do Step(low, high, i);
  ShowMessage(low + high);
end.
