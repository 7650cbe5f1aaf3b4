# Registers a GoogleTest executable's cases with CTest in shards: run after the executable
# is linked, it lists the cases and writes a CTest script that adds one test per shard
# ("<name>:<k>/<n>", or "<name>" alone), each a process running every n-th case through
# GoogleTest's own sharding. A process pays its set-up once for all the cases it runs; the
# cases' names and results stay in its output and in the XML report it writes.
#   cmake -DEXE=<test executable> -DNAME=<ctest name> -DOUT=<script> -DREPORTS=<folder>
#         -DPER_SHARD=<cases a shard> -DCOST=<weight> -DWORKDIR=<folder> -P TestShards.cmake
foreach(variable EXE NAME OUT REPORTS PER_SHARD COST WORKDIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "TestShards.cmake needs -D${variable}=...")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${EXE} --gtest_list_tests
                RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${result}):\n${listing}${errors}")
endif()
# Case lines are indented; suite lines are not.
string(REGEX MATCHALL "\n  [^\n]+" cases "\n${listing}")
list(LENGTH cases count)
if(count EQUAL 0)
  message(FATAL_ERROR "${EXE} lists no test cases")
endif()
math(EXPR shards "(${count} + ${PER_SHARD} - 1) / ${PER_SHARD}")

set(script "# Written by TestShards.cmake: ${count} cases of ${NAME} in ${shards} shard(s).\n")
foreach(index RANGE 1 ${shards})
  math(EXPR zero "${index} - 1")
  if(shards EQUAL 1)
    set(test ${NAME})
  else()
    set(test "${NAME}:${index}/${shards}")
  endif()
  # The weight orders the shards on a clean run (the heaviest start first).
  math(EXPR cost "(${count} * ${COST}) / ${shards}")
  string(APPEND script
    "add_test([=[${test}]=] [==[${EXE}]==] [==[--gtest_output=xml:${REPORTS}/${NAME}-${index}.xml]==])\n"
    "set_tests_properties([=[${test}]=] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==] COST ${cost}"
    " ENVIRONMENT [==[GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${zero};ALSOFT_DRIVERS=null]==])\n")
endforeach()
file(WRITE ${OUT}.tmp "${script}")
file(RENAME ${OUT}.tmp ${OUT})
