# ombrix_module(name [DEPS module...])
# A static library "ombrix_<name>" of every source below src/<name>.
function(ombrix_module name)
  cmake_parse_arguments(M "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp ${CMAKE_SOURCE_DIR}/src/${name}/*.c)
  if(srcs)
    add_library(ombrix_${name} STATIC ${srcs})
    set(scope PUBLIC)
  else()
    add_library(ombrix_${name} INTERFACE) # nothing written yet
    set(scope INTERFACE)
  endif()
  target_include_directories(ombrix_${name} ${scope} ${CMAKE_SOURCE_DIR}/src)
  foreach(dep IN LISTS M_DEPS)
    target_link_libraries(ombrix_${name} ${scope} ombrix_${dep})
  endforeach()
  if(M_LIBS)
    target_link_libraries(ombrix_${name} ${scope} ${M_LIBS})
  endif()
endfunction()

# ombrix_tests(name dir module...)
# A test executable "test_<name>" of the sources in tests/<dir> (not its sub-folders),
# linked with the named modules and GoogleTest, registered with CTest.
function(ombrix_tests name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  foreach(mod IN LISTS ARGN)
    target_link_libraries(test_${name} PRIVATE ombrix_${mod})
  endforeach()
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/support)
  target_link_libraries(test_${name} PRIVATE ombrix_test_support GTest::gtest)
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null")
endfunction()
