# Tests of printing.
