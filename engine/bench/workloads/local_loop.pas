{ The same loop over a procedure's local integers. }
function Count(n: Integer): Integer;
var i, odd, even: Integer;
begin
  odd := 0;
  even := 0;
  for i := 1 to n do
    if i mod 2 = 0 then even := even + 1 else odd := odd + 3;
  Result := odd + even;
end;

begin
  ShowMessage(Count(20000000));
end.
