# A class with a compile error fails the qel-bootstrap step, which prints the error text.
#   cmake -DQELC=<qelc> -DQELHEADERS=<qelheaders> -DSOURCE=<checkout> -DSCRATCH=<folder> -P BootstrapFails.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/qel/Include ${SCRATCH}/game/text)
file(COPY ${SOURCE}/data/text/english.txt DESTINATION ${SCRATCH}/game/text)
file(WRITE ${SCRATCH}/qel/order.txt "# one broken class\nInclude/Broken\n")
file(WRITE ${SCRATCH}/qel/Include/Broken.qel "class Broken\n  x as Nowhere\nend class\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DQELC=${QELC} -DQELHEADERS=${QELHEADERS} -DSOURCE=${SCRATCH}/qel -DGAME=${SCRATCH}/game
                        -P ${SOURCE}/cmake/QelBootstrap.cmake
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "a broken class did not fail the step")
endif()
if(NOT output MATCHES "Include/Broken.qel did not compile" OR NOT output MATCHES "Nowhere")
  message(FATAL_ERROR "the error text was not printed:\n${output}")
endif()
if(EXISTS ${SCRATCH}/game/Include/Broken.vmf)
  message(FATAL_ERROR "a broken class left a class file")
endif()
file(REMOVE_RECURSE ${SCRATCH})
