# Tests of the printer backends.
