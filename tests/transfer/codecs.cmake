# Tests of the data check, the radio image and the image commands.
rk570_test(test_transfer_codecs SOURCES radio_image_test.cpp data_check_test.cpp
  image_command_test.cpp data_check_dialog_test.cpp image_process_test.cpp
  DEPENDS rk570_transfer)

# The committed fuzz corpus replayed through the fuzz targets' bodies.
rk570_test(test_fuzz_corpus SOURCES fuzz_corpus_test.cpp ${PROJECT_SOURCE_DIR}/fuzz/fuzz_entries.cpp
  DEPENDS rk570_transfer rk570_files)
target_include_directories(test_fuzz_corpus PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
target_compile_definitions(test_fuzz_corpus PRIVATE
  RK570_FUZZ_CORPUS_DIR="${PROJECT_SOURCE_DIR}/fuzz/corpus")
