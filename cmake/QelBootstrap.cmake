# The qel-bootstrap step: compiles the game's own Qel classes into the game folder.
#   cmake -DQELC=<qelc> -DQELHEADERS=<qelheaders> -DSOURCE=<data/qel> -DGAME=<game folder>
#         [-DMANIFEST=<file>] -P QelBootstrap.cmake
# Every data/qel/<Folder>/X.qel is copied to <Folder>/X.qel of the game folder, the nine
# system-class headers are written into Include/, then one qelc process compiles each class
# of data/qel/order.txt beside its source, in that order, with a fresh compiler per class
# (the compiler reads the classes a source uses from their class files). Any error text
# fails the step and is printed, naming the first class that did not compile. MANIFEST, when given, receives the game paths of
# every file the step wrote, one a line: the test fixtures copy exactly these.
foreach(variable QELC QELHEADERS SOURCE GAME)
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

execute_process(COMMAND ${QELHEADERS} ${GAME}/Include
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "qelheaders failed:\n${errors}")
endif()
set(written ${sources})
file(GLOB headers RELATIVE ${GAME} ${GAME}/Include/*SystemObject.qel)
list(APPEND written ${headers})

file(STRINGS ${SOURCE}/order.txt lines)
set(classes "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" class)
  if(class STREQUAL "" OR class MATCHES "^#")
    continue()
  endif()
  list(APPEND classes ${class})
endforeach()
list(TRANSFORM classes APPEND .qel OUTPUT_VARIABLE class_sources)
execute_process(COMMAND ${QELC} -C ${GAME} ${class_sources}
                WORKING_DIRECTORY ${GAME}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
  # qelc names each source that failed as "<source>: failed", then its errors.
  string(REGEX MATCH "([^\n]*[.]qel): failed" failed "${errors}")
  if(NOT failed)
    set(CMAKE_MATCH_1 "a class")
  endif()
  message(FATAL_ERROR "qel-bootstrap: ${CMAKE_MATCH_1} did not compile:\n${output}${errors}")
endif()
foreach(class IN LISTS classes)
  if(NOT EXISTS ${GAME}/${class}.vmf)
    message(FATAL_ERROR "qel-bootstrap: ${class}.qel did not compile: no class file\n${output}")
  endif()
  list(APPEND written ${class}.vmf)
endforeach()

if(DEFINED MANIFEST)
  list(REMOVE_DUPLICATES written)
  list(SORT written)
  list(JOIN written "\n" lines)
  file(WRITE ${MANIFEST}.tmp "${lines}\n")
  file(RENAME ${MANIFEST}.tmp ${MANIFEST})
endif()
