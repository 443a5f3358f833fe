PROGRAM RADIO;
var
  frequency: integer;

procedure OnEncoderChange(id_encoder,value:integer);
begin
  frequency := value;
  WriteDisplays(COM1_DISPLAY_board, COM1_DISPLAY_display, IntToStr(frequency), '0', 6, 4);
  debug('RADIO frequency ' + IntToStr(frequency));
end;

//MAIN
Begin
  frequency := 118000;
  WriteDisplays(COM1_DISPLAY_board, COM1_DISPLAY_display, IntToStr(frequency), '0', 6, 4);
  debug('RADIO started');
End.
			