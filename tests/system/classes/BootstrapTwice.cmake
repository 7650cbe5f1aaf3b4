# Two clean runs of the qel-bootstrap step give byte-identical headers and class files.
#   cmake -DQELC=<qelc> -DQELHEADERS=<qelheaders> -DSOURCE=<checkout> -DSCRATCH=<folder> -P BootstrapTwice.cmake
foreach(run first second)
  set(game ${SCRATCH}/${run})
  file(REMOVE_RECURSE ${game})
  file(MAKE_DIRECTORY ${game}/text)
  file(COPY ${SOURCE}/data/text/english.txt DESTINATION ${game}/text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DQELC=${QELC} -DQELHEADERS=${QELHEADERS} -DSOURCE=${SOURCE}/data/qel -DGAME=${game}
                          -P ${SOURCE}/cmake/QelBootstrap.cmake
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${run} run of qel-bootstrap failed")
  endif()
endforeach()

file(GLOB_RECURSE written RELATIVE ${SCRATCH}/first ${SCRATCH}/first/*.qel ${SCRATCH}/first/*.vmf)
file(STRINGS ${SOURCE}/data/qel/order.txt classes REGEX "^[^#]")
list(LENGTH classes expected)
set(compared 0)
foreach(file IN LISTS written)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/first/${file} ${SCRATCH}/second/${file}
                  RESULT_VARIABLE different)
  if(NOT different EQUAL 0)
    message(FATAL_ERROR "${file} differs between two clean runs")
  endif()
  if(file MATCHES "\\.vmf$")
    math(EXPR compared "${compared} + 1")
  endif()
endforeach()
if(NOT compared EQUAL expected)
  message(FATAL_ERROR "${compared} class files written, ${expected} expected")
endif()
file(REMOVE_RECURSE ${SCRATCH})
message(STATUS "${compared} class files and their sources identical in two clean runs")
