# Benchmarks of the shell: idle CPU, time to the first frame, bytes per menu.
foreach(bench idle_cpu first_frame menu_bytes)
  add_executable(rk570_bench_${bench} ${CMAKE_CURRENT_LIST_DIR}/${bench}_bench.cpp)
  target_include_directories(rk570_bench_${bench} PRIVATE ${PROJECT_SOURCE_DIR}/tests
                             ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(rk570_bench_${bench} PRIVATE rk570_ui)
  target_compile_definitions(rk570_bench_${bench} PRIVATE
                             RK570_BINARY_PATH="$<TARGET_FILE:rk570>")
  add_dependencies(rk570_bench_${bench} rk570)
  rk570_warnings(rk570_bench_${bench})
endforeach()
