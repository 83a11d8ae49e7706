# Tests of the data file format.
