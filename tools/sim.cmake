# The standalone simulated interface box and radio: build/rk570-sim.
add_executable(rk570-sim ${CMAKE_CURRENT_LIST_DIR}/rk570_sim.cpp)
target_link_libraries(rk570-sim PRIVATE rk570_transfer)
rk570_warnings(rk570-sim)
set_target_properties(rk570-sim PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
