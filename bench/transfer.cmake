# Benchmarks of the transfer.
