# Programming four radios at once against one: `make bench` runs it.
add_executable(bench_multi_port ${CMAKE_CURRENT_LIST_DIR}/multi_port_bench.cpp)
target_link_libraries(bench_multi_port PRIVATE rk570_batch)
rk570_warnings(bench_multi_port)
