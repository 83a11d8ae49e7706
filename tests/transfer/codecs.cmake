# Tests of the data check and the radio image.
