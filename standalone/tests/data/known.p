Café cockpit: gear lever, COM1 knob, beacon light and a «quoted» seven-segment display.
