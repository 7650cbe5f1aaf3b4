# ombrix_layer_of(module out)
# The index of the module's layer in OMBRIX_LAYERS (0 the lowest); the configuration fails
# for a module of no layer.
function(ombrix_layer_of module out)
  set(index 0)
  foreach(layer IN LISTS OMBRIX_LAYERS)
    string(REPLACE " " ";" members "${layer}")
    if(module IN_LIST members)
      set(${out} ${index} PARENT_SCOPE)
      return()
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  message(FATAL_ERROR "Module ${module} has no layer: add it to OMBRIX_LAYERS")
endfunction()

# ombrix_module(name [DEPS module...] [LIBS library...])
# A static library "ombrix_<name>" of every source below src/<name>, linked with the
# modules of lower layers it builds on (DEPS); a module of its own or a higher layer among
# DEPS fails the configuration.
function(ombrix_module name)
  cmake_parse_arguments(M "" "" "DEPS;LIBS" ${ARGN})
  ombrix_layer_of(${name} own)
  foreach(dep IN LISTS M_DEPS)
    ombrix_layer_of(${dep} layer)
    if(NOT layer LESS own)
      message(FATAL_ERROR "Module ${name} links ${dep}, which is not of a lower layer")
    endif()
  endforeach()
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

# ombrix_tests(name dir module... [GAME] [PER_SHARD n] [COST w])
# A test executable "test_<name>" of the sources in tests/<dir> (not its sub-folders),
# linked with the named modules and GoogleTest, registered with CTest in shards of at most
# PER_SHARD cases (default 40) once it is built (cmake/TestShards.cmake). COST weighs a case
# of the suite against others (default 1) so that slow suites start first. The first module
# is the one the suite tests: the others must be of lower layers, unless GAME marks a
# game-level suite, which tests modules together as the game runs them.
function(ombrix_tests name dir)
  cmake_parse_arguments(T "GAME" "PER_SHARD;COST" "" ${ARGN})
  if(NOT T_GAME)
    list(GET T_UNPARSED_ARGUMENTS 0 tested)
    ombrix_layer_of(${tested} own)
    foreach(mod IN LISTS T_UNPARSED_ARGUMENTS)
      ombrix_layer_of(${mod} layer)
      if(NOT mod STREQUAL tested AND NOT layer LESS own)
        message(FATAL_ERROR "test_${name} of ${tested} links ${mod}, which is not of a lower layer")
      endif()
    endforeach()
  endif()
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
  set_property(GLOBAL APPEND PROPERTY OMBRIX_TEST_TARGETS test_${name})
endfunction()

# ombrix_links_to(target library out)
# True in out when library lies in the link closure of target (through the ombrix_ and
# test support libraries).
function(ombrix_links_to target library out)
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${current} ${property})
      if(libs)
        list(APPEND pending ${libs})
      endif()
    endforeach()
  endwhile()
  if(library IN_LIST seen)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# ombrix_tests_compile_alone()
# In a unity build, a test source that uses a helper or a header only an earlier file of its
# batch brings still compiles, while the plain build fails on it. So each test source is also
# checked on its own: a target "<test>_alone" per test executable compiles its sources one by
# one for their errors only (-fsyntax-only, through scripts/compile-alone.sh), with the
# executable's own include directories, definitions, options and libraries. GoogleTest's
# header, which every test source includes first, is precompiled once for the suites over
# the platform layer and once for the others (its libraries' flags define feature macros
# that a precompiled header must match), each by a target of no definitions of its own.
# Call it once every test executable has all its settings.
function(ombrix_tests_compile_alone)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  set(empty ${CMAKE_BINARY_DIR}/test_header_empty.cpp)
  file(WRITE ${empty} "")
  foreach(base util platforms)
    add_library(ombrix_test_header_${base} OBJECT ${empty})
    set_target_properties(ombrix_test_header_${base} PROPERTIES
                          CXX_COMPILER_LAUNCHER "bash;${CMAKE_SOURCE_DIR}/scripts/compile-alone.sh")
    target_link_libraries(ombrix_test_header_${base} PRIVATE ombrix_${base} ombrix_test_support GTest::gtest)
    target_compile_options(ombrix_test_header_${base} PRIVATE ${OMBRIX_HARNESS_OPTIONS})
    target_precompile_headers(ombrix_test_header_${base} PRIVATE <gtest/gtest.h>)
  endforeach()
  get_property(targets GLOBAL PROPERTY OMBRIX_TEST_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(srcs ${target} SOURCES)
    list(FILTER srcs INCLUDE REGEX "^${CMAKE_SOURCE_DIR}/tests/.*\\.cpp$")
    add_library(${target}_alone OBJECT ${srcs})
    set_target_properties(${target}_alone PROPERTIES UNITY_BUILD OFF
                          CXX_COMPILER_LAUNCHER "bash;${CMAKE_SOURCE_DIR}/scripts/compile-alone.sh")
    foreach(property LINK_LIBRARIES INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
      get_target_property(values ${target} ${property})
      if(values)
        set_property(TARGET ${target}_alone APPEND PROPERTY ${property} ${values})
      endif()
    endforeach()
    ombrix_links_to(${target} ombrix_platforms platforms)
    if(platforms)
      target_precompile_headers(${target}_alone REUSE_FROM ombrix_test_header_platforms)
    else()
      target_precompile_headers(${target}_alone REUSE_FROM ombrix_test_header_util)
    endif()
  endforeach()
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
