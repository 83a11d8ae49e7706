# Tests of port detection.
