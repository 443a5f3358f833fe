PROGRAM PANEL;
var
  ticks: integer;

procedure OnInputChange(sn:string;input,value:byte);
begin
  if (sn <> GEAR_LEVER_board) or (input <> GEAR_LEVER_in1) then exit;
  WriteOut(GEAR_LIGHT_board, GEAR_LIGHT_out1, value);
  if value = 1 then
    debug('PANEL gear down, light on')
  else
    debug('PANEL gear up, light off');
end;

procedure OnIOCPChange(socket, offset, value: integer);
begin
  debug('PANEL peer value ' + IntToStr(offset) + '=' + IntToStr(value));
end;

procedure OnTimer0;
begin
  ticks := ticks + 1;
  // the beacon on output 2 blinks with the timer
  WriteOut(GEAR_LIGHT_board, 2, ticks mod 2);
  debug('PANEL tick ' + IntToStr(ticks));
end;

//MAIN
Begin
  ticks := 0;
  // the settings live in demo.ini beside the project
  CreateTimer(0, StrToInt(ReadIniFile('demo.ini', 'Panel', 'BeaconInterval')));
  debug('PANEL started, ' + ReadIniFile('demo.ini', 'Panel', 'Greeting') + ' ' + PROJECT_NAME);
End.
			