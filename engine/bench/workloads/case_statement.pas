{ A case statement with single values, lists, ranges and an else part. }
var i, total: Integer;

begin
  total := 0;
  for i := 1 to 5000000 do
    case i mod 10 of
      0: total := total + 1;
      1, 2: total := total + 2;
      3..5: total := total + 3;
      6: total := total - 1;
    else
      total := total + 5;
    end;
  ShowMessage(total);
end.
