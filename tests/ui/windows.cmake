# Tests of windows and dialogs.
