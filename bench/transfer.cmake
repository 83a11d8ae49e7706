# Benchmarks of the transfer: `make bench` runs them; the tests do not.
add_executable(bench_transfer ${CMAKE_CURRENT_LIST_DIR}/transfer_bench.cpp)
target_link_libraries(bench_transfer PRIVATE rk570_transfer)
rk570_warnings(bench_transfer)
