# One static library per source folder: every .cpp beside its CMakeLists belongs to it,
# so adding a unit needs no edit here.
function(quorvatel_library name)
  cmake_parse_arguments(QL "" "" "DEPS;RESOURCES" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER _sources EXCLUDE REGEX ".*/main\\.cpp$")
  set(_cpp ${_sources})
  list(FILTER _cpp INCLUDE REGEX ".*\\.cpp$")
  if(NOT _cpp AND NOT QL_RESOURCES)
    # A folder whose units are still to come: headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${QL_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${_sources} ${QL_RESOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${QL_DEPS})
endfunction()

# One test program per tests/<folder>: every .cpp in it, with the shared main that
# starts a QApplication on the offscreen platform. CTest runs each program as a few shards
# (GoogleTest's own sharding), so the run starts a handful of processes instead of one per
# test; a failure still names its test in the output.
set(QUORVATEL_TEST_SHARDS 4 CACHE STRING "CTest entries per test program")
# APART names a GoogleTest filter of long tests (the replayed random-action runs): they are left
# out of the shards and each gets a CTest entry of its own, listed from the built program, so
# that they never pile up in one shard and a new one needs no edit here.
function(quorvatel_test_folder name)
  cmake_parse_arguments(QT "" "SHARDS;APART;APART_TIMEOUT" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  if(NOT QT_SHARDS)
    set(QT_SHARDS ${QUORVATEL_TEST_SHARDS})
  endif()
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE ${QT_DEPS} quorvatel_testmain GTest::gtest GTest::gmock)
  set(_data ${CMAKE_SOURCE_DIR}/tests)
  set(_shard_environment "QT_QPA_PLATFORM=offscreen;QUORVATEL_TEST_DATA=${_data}")
  if(QT_APART)
    list(APPEND _shard_environment "GTEST_FILTER=-${QT_APART}")
    # The listing runs the sanitizer build on a machine that may be busy.
    set(_apart_properties ENVIRONMENT "QUORVATEL_TEST_DATA=${_data}" ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen")
    # Entries that are long by nature (a replayed run of hundreds of steps) may name their own limit.
    if(QT_APART_TIMEOUT)
      list(APPEND _apart_properties TIMEOUT ${QT_APART_TIMEOUT})
    endif()
    gtest_discover_tests(${name} TEST_FILTER ${QT_APART} TEST_PREFIX "${name}." NO_PRETTY_VALUES DISCOVERY_TIMEOUT 300
                         PROPERTIES ${_apart_properties})
  endif()
  math(EXPR _last "${QT_SHARDS} - 1")
  foreach(_shard RANGE ${_last})
    add_test(NAME ${name}.${_shard} COMMAND ${name})
    set_tests_properties(${name}.${_shard} PROPERTIES ENVIRONMENT
      "${_shard_environment};GTEST_TOTAL_SHARDS=${QT_SHARDS};GTEST_SHARD_INDEX=${_shard}")
  endforeach()
endfunction()

# A reader of outside input: LLVMFuzzerTestOneInput in the given sources. Every build makes
# <name>_replay, which CTest runs over the seed corpus and the saved inputs (crashes found
# by earlier runs); a clang build with QUORVATEL_FUZZ=ON also makes the libFuzzer program
# <name> for long runs.
option(QUORVATEL_FUZZ "Build the libFuzzer programs (clang only)" OFF)
if(QUORVATEL_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Every library the readers call is instrumented, so that the fuzzer sees their branches;
  # undefined behaviour stops the run, so that the input is saved.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
endif()
function(quorvatel_fuzz_target name)
  cmake_parse_arguments(QF "" "" "SOURCES;DEPS;CORPUS" ${ARGN})
  # Every target leaves fontconfig's own memory out of the leak check (see the file).
  set(_suppressions ${PROJECT_SOURCE_DIR}/tests/fuzz/leaksuppressions.cpp)
  add_executable(${name}_replay ${QF_SOURCES} ${_suppressions} ${PROJECT_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
  target_link_libraries(${name}_replay PRIVATE ${QF_DEPS})
  add_test(NAME ${name}_replay COMMAND ${name}_replay ${QF_CORPUS})
  set_tests_properties(${name}_replay PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(QUORVATEL_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${name} ${QF_SOURCES} ${_suppressions})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${QF_DEPS})
  endif()
endfunction()
