# The fuzz test: the model-file loader, the KFM reader and the image readers are fed
# libFuzzer's inputs for a short, fixed number of runs, starting from the
# generated models, KF and KFM files. libFuzzer needs clang; when the main build uses another
# compiler and clang is installed, a clang sub-build next to this one makes
# the fuzzer.
set(fuzz_bin "")
if(CMAKE_CXX_COMPILER_ID MATCHES Clang)
  set(fuzz_bin $<TARGET_FILE:fuzz_model_load>)
else()
  find_program(KRUNBALL_CLANGXX clang++)
  find_program(KRUNBALL_CLANG clang)
  if(KRUNBALL_CLANGXX AND KRUNBALL_CLANG)
    include(ExternalProject)
    set(fuzz_dir ${CMAKE_BINARY_DIR}/fuzz)
    ExternalProject_Add(fuzz_build
      SOURCE_DIR ${CMAKE_SOURCE_DIR}
      BINARY_DIR ${fuzz_dir}
      CMAKE_GENERATOR ${CMAKE_GENERATOR}
      CMAKE_ARGS
        -DCMAKE_BUILD_TYPE=RelWithDebInfo
        "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG"
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG"
        -DCMAKE_C_COMPILER=${KRUNBALL_CLANG}
        -DCMAKE_CXX_COMPILER=${KRUNBALL_CLANGXX}
        -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER}
        -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
        -DKRUNBALL_FUZZ_ONLY=ON
        -DKRUNBALL_TESTS=OFF
        -DKRUNBALL_BENCHMARKS=OFF
      BUILD_COMMAND ${CMAKE_COMMAND} --build ${fuzz_dir} --target fuzz_model_load
      BUILD_ALWAYS ON
      INSTALL_COMMAND ""
      BUILD_BYPRODUCTS ${fuzz_dir}/tools/modelgen/fuzz_model_load)
    set(fuzz_bin ${fuzz_dir}/tools/modelgen/fuzz_model_load)
  else()
    message(STATUS "clang not found: the model-file fuzz test is not built")
  endif()
endif()

if(fuzz_bin)
  add_test(NAME fuzz_model_load
    COMMAND ${CMAKE_SOURCE_DIR}/tools/modelgen/run_fuzz.sh ${fuzz_bin}
            ${CMAKE_BINARY_DIR}/fuzz-corpus ${CMAKE_BINARY_DIR}/Data/3d)
  set_tests_properties(fuzz_model_load PROPERTIES TIMEOUT 300)
endif()
