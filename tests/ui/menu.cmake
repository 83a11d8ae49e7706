# Tests of the menu bar and terminal backend.
