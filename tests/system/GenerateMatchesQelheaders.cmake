# The game's "/generate" option writes the nine system-class headers into its program folder
# byte for byte as `qelheaders` writes them for the build.
#   cmake -DOMBRIX=<ombrix> -DQELHEADERS=<qelheaders> -DSCRATCH=<folder> -P GenerateMatchesQelc.cmake
set(headers General GameSystem Layout Vehicle ArenaObject Component Scenario LogicalComponent PhysicalComponent)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/game ${SCRATCH}/settings)
# The game writes beside its executable: a link to it in a folder of its own keeps the
# build's game folder clean.
get_filename_component(program ${OMBRIX} NAME)
file(CREATE_LINK ${OMBRIX} ${SCRATCH}/game/${program} COPY_ON_ERROR)
execute_process(COMMAND ${CMAKE_COMMAND} -E env OMBRIX_SETTINGS_DIR=${SCRATCH}/settings SDL_VIDEODRIVER=offscreen
                        ${SCRATCH}/game/${program} /generate
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ombrix /generate ended with ${result}:\n${output}")
endif()
execute_process(COMMAND ${QELHEADERS} ${SCRATCH}/headers RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "qelheaders ended with ${result}:\n${output}")
endif()
foreach(header IN LISTS headers)
  set(name ${header}SystemObject.qel)
  if(NOT EXISTS ${SCRATCH}/game/${name})
    message(FATAL_ERROR "ombrix /generate wrote no ${name}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/game/${name} ${SCRATCH}/headers/${name}
                  RESULT_VARIABLE different)
  if(NOT different EQUAL 0)
    message(FATAL_ERROR "${name} differs between ombrix /generate and qelheaders")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
message(STATUS "ombrix /generate and qelheaders wrote the same nine headers")
