# Tests of the serial devices.
