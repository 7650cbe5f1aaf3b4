# The qel-bootstrap step: compiles the game's own Qel classes into the game folder.
#   cmake -DQELC=<qelc> -DSOURCE=<data/qel> -DGAME=<game folder> -P QelBootstrap.cmake
# Every data/qel/<Folder>/X.qel is copied to <Folder>/X.qel of the game folder, the nine
# system-class headers are written into Include/, then each class of data/qel/order.txt is
# compiled beside its source by a fresh qelc process, in that order (the compiler reads the
# classes a source uses from their class files, and class names are process-wide). Any
# error text fails the step and is printed.
foreach(variable QELC SOURCE GAME)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "QelBootstrap.cmake needs -D${variable}=...")
  endif()
endforeach()

# The copy of data/ into the game folder brings the sources along; they live beside
# their class files instead.
file(REMOVE_RECURSE ${GAME}/qel)

file(GLOB_RECURSE sources RELATIVE ${SOURCE} ${SOURCE}/*.qel)
foreach(source IN LISTS sources)
  get_filename_component(folder ${source} DIRECTORY)
  file(COPY ${SOURCE}/${source} DESTINATION ${GAME}/${folder})
endforeach()

execute_process(COMMAND ${QELC} --gen-headers ${GAME}/Include
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "qelc --gen-headers failed:\n${errors}")
endif()

file(STRINGS ${SOURCE}/order.txt lines)
foreach(line IN LISTS lines)
  string(STRIP "${line}" class)
  if(class STREQUAL "" OR class MATCHES "^#")
    continue()
  endif()
  execute_process(COMMAND ${QELC} -C ${GAME} ${class}.qel
                  WORKING_DIRECTORY ${GAME}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0 OR NOT errors STREQUAL "" OR NOT EXISTS ${GAME}/${class}.vmf)
    message(FATAL_ERROR "qel-bootstrap: ${class}.qel did not compile:\n${output}${errors}")
  endif()
endforeach()
