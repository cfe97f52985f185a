# The fuzz tests: every reader of outside input is fed libFuzzer's inputs for a
# fixed number of runs from a fixed seed (tools/fuzz/README.md). libFuzzer
# needs clang, and the fuzz targets need libraries built with its coverage
# and the address and undefined-behaviour checks: a clang sub-build next to
# this one (configured with KRUNBALL_FUZZ_ONLY) makes them. The seed inputs
# come from the Data folder and from fuzz_seeds, which this build makes and
# the test "fuzz_seeds" runs before the fuzz tests.
#
# name | runs | seeds | libFuzzer options
set(krunball_fuzz_tests
  "model_load|100000|Data/3d|-max_len=65536 -dict=${CMAKE_SOURCE_DIR}/tools/modelgen/fuzz_classes.dict"
  "data|15000|fuzz-seeds/data|-max_len=16384"
  "archive|5000|fuzz-seeds/archive|-max_len=16384"
  "cmdline|6000|fuzz-seeds/cmdline|-max_len=4096"
  "options|1200|fuzz-seeds/options|-max_len=16384"
  "saves|200|fuzz-seeds/saves|-max_len=1048576"
  "net|60000|fuzz-seeds/net|-max_len=4096"
  "effect|20000|Data/3d/Shaders|-max_len=16384")

find_program(KRUNBALL_CLANGXX clang++)
find_program(KRUNBALL_CLANG clang)
if(NOT (KRUNBALL_CLANGXX AND KRUNBALL_CLANG))
  message(STATUS "clang not found: the fuzz tests are not built")
  return()
endif()

include(ExternalProject)
set(fuzz_dir ${CMAKE_BINARY_DIR}/fuzz)
set(fuzz_byproducts "")
foreach(entry ${krunball_fuzz_tests})
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  if(name STREQUAL "model_load")
    list(APPEND fuzz_byproducts ${fuzz_dir}/tools/modelgen/fuzz_${name})
  else()
    list(APPEND fuzz_byproducts ${fuzz_dir}/tools/fuzz/fuzz_${name})
  endif()
endforeach()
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
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${fuzz_dir} --target fuzz_all
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${fuzz_byproducts})

add_test(NAME fuzz_seeds COMMAND fuzz_seeds ${CMAKE_BINARY_DIR}/fuzz-seeds ${CMAKE_BINARY_DIR}/Data)
set_tests_properties(fuzz_seeds PROPERTIES FIXTURES_SETUP fuzz_seeds TIMEOUT 120)
foreach(entry ${krunball_fuzz_tests})
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 runs)
  list(GET fields 2 seeds)
  list(GET fields 3 options)
  separate_arguments(options UNIX_COMMAND "${options}")
  if(name STREQUAL "model_load")
    set(bin ${fuzz_dir}/tools/modelgen/fuzz_${name})
  else()
    set(bin ${fuzz_dir}/tools/fuzz/fuzz_${name})
  endif()
  add_test(NAME fuzz_${name}
    COMMAND ${CMAKE_SOURCE_DIR}/tools/fuzz/run_fuzz.sh ${bin} ${CMAKE_BINARY_DIR}/fuzz-corpus/${name} ${runs}
            ${CMAKE_BINARY_DIR}/${seeds} ${options})
  set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED fuzz_seeds
    ENVIRONMENT "KRUNBALL_FUZZ_DATA=${CMAKE_BINARY_DIR}/Data")
endforeach()
