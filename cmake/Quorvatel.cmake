# One static library per source folder: every .cpp beside its CMakeLists belongs to it,
# so adding a unit needs no edit here.
function(quorvatel_library name)
  cmake_parse_arguments(QL "" "" "DEPS;RESOURCES" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${_sources} ${QL_RESOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${QL_DEPS})
endfunction()

# One test program per tests/<folder>: every .cpp in it, with the shared main that
# starts a QApplication on the offscreen platform.
function(quorvatel_test_folder name)
  cmake_parse_arguments(QT "" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE ${QT_DEPS} quorvatel_testmain GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUORVATEL_TEST_DATA=${CMAKE_SOURCE_DIR}/tests")
endfunction()
