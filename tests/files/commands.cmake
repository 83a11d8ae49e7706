# Tests of save, load and delete.
