# Tests of the tone tables and frequency text.
