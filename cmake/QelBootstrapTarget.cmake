# Build step "qel-bootstrap": the game's own Qel classes (data/qel) compiled into the game
# folder in the order of data/qel/order.txt (cmake/QelBootstrap.cmake does the work). It
# runs again when a source, the order, the script or qelc changes. "game_headers" is its
# older name, kept for scripts that build it.
set(OMBRIX_QEL_DIR ${CMAKE_SOURCE_DIR}/data/qel)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${OMBRIX_QEL_DIR}/order.txt)
file(GLOB_RECURSE OMBRIX_QEL_SOURCES CONFIGURE_DEPENDS ${OMBRIX_QEL_DIR}/*.qel)
file(STRINGS ${OMBRIX_QEL_DIR}/order.txt OMBRIX_QEL_ORDER REGEX "^[^#]")
set(OMBRIX_QEL_CLASS_FILES "")
foreach(class IN LISTS OMBRIX_QEL_ORDER)
  string(STRIP "${class}" class)
  if(NOT class STREQUAL "")
    list(APPEND OMBRIX_QEL_CLASS_FILES ${OMBRIX_GAME_DIR}/${class}.vmf)
  endif()
endforeach()
# The list of the files it wrote, for the test fixtures that start from the compiled classes.
set(OMBRIX_QEL_MANIFEST ${CMAKE_BINARY_DIR}/qel-bootstrap-files.txt)
add_custom_command(OUTPUT ${OMBRIX_QEL_CLASS_FILES} ${OMBRIX_QEL_MANIFEST}
  COMMAND ${CMAKE_COMMAND} -DQELC=$<TARGET_FILE:qelc> -DQELHEADERS=$<TARGET_FILE:qelheaders>
          -DSOURCE=${OMBRIX_QEL_DIR} -DGAME=${OMBRIX_GAME_DIR} -DMANIFEST=${OMBRIX_QEL_MANIFEST}
          -P ${CMAKE_SOURCE_DIR}/cmake/QelBootstrap.cmake
  DEPENDS qelc qelheaders ${OMBRIX_QEL_SOURCES} ${OMBRIX_QEL_DIR}/order.txt
          ${CMAKE_SOURCE_DIR}/cmake/QelBootstrap.cmake
  COMMENT "qel-bootstrap: compiling the game's Qel classes")
add_custom_target(qel-bootstrap ALL
  # The copy of data/ brings data/qel along; its sources live beside their class files.
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${OMBRIX_GAME_DIR}/qel
  DEPENDS ${OMBRIX_QEL_CLASS_FILES} ${OMBRIX_QEL_MANIFEST})
add_dependencies(qel-bootstrap game_data) # compile errors read text/english.txt there
add_custom_target(game_headers ALL DEPENDS qel-bootstrap)
