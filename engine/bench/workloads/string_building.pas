{ Strings built by appending characters and numbers. }
var i, j, total: Integer;
    line: String;

begin
  total := 0;
  for i := 1 to 20000 do
  begin
    line := '';
    for j := 1 to 100 do line := line + 'x';
    line := line + IntToStr(i);
    total := total + Length(line);
  end;
  ShowMessage(total);
end.
