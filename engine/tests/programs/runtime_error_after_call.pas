{ An error in an expression after a call returned names the statement that
  began last: the callee's. }
var
  zero: Integer;

function One: Integer;
begin
  Result := 1;
end;

begin
  ShowMessage(One div zero);
end.
