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

# ombrix_tests(name dir module... [PER_SHARD n] [COST w])
# A test executable "test_<name>" of the sources in tests/<dir> (not its sub-folders),
# linked with the named modules and GoogleTest, registered with CTest in shards of at most
# PER_SHARD cases (default 40) once it is built (cmake/TestShards.cmake). COST weighs a case
# of the suite against others (default 1) so that slow suites start first.
function(ombrix_tests name dir)
  cmake_parse_arguments(T "" "PER_SHARD;COST" "" ${ARGN})
  if(NOT T_PER_SHARD)
    set(T_PER_SHARD 40)
  endif()
  if(NOT T_COST)
    set(T_COST 1)
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  foreach(mod IN LISTS T_UNPARSED_ARGUMENTS)
    target_link_libraries(test_${name} PRIVATE ombrix_${mod})
  endforeach()
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/support)
  target_link_libraries(test_${name} PRIVATE ombrix_test_support GTest::gtest)
  target_compile_options(test_${name} PRIVATE ${OMBRIX_HARNESS_OPTIONS})
  ombrix_register_shards(test_${name} ${T_PER_SHARD} ${T_COST})
endfunction()

# ombrix_register_shards(target per_shard cost)
# Registers a GoogleTest executable's cases with CTest in shards, listed after each link.
function(ombrix_register_shards target per_shard cost)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_shards.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${target}> -DNAME=${target} -DOUT=${script}
            -DREPORTS=${CMAKE_BINARY_DIR}/test-reports -DPER_SHARD=${per_shard} -DCOST=${cost}
            -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/TestShards.cmake
    BYPRODUCTS ${script}
    VERBATIM)
  # CTest reads the script when it runs; a target not built yet shows as a failing test.
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(WRITE ${include}
    "if(EXISTS [==[${script}]==])\n  include([==[${script}]==])\n"
    "else()\n  add_test([=[${target}_NOT_BUILT]=] [=[${target}_NOT_BUILT]=])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()
