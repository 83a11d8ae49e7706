# Tests of the channel editor.
