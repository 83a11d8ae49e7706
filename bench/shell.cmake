# Benchmarks of the shell.
