# Tests of the serial link and the transfer commands.
