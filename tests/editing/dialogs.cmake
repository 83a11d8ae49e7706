# Tests of the editing dialogs.
