# The help document: an HTML page per language from data/help, and the pictures in it, which
# feeder-export draws in the build so that they always show what this program draws. The whole
# folder is built into <build>/share/feeder/help, where the program in <build>/app finds it as
# ../share/feeder/help, as it does once installed.
set(FEEDER_HELP_SOURCE_DIR ${PROJECT_SOURCE_DIR}/data/help)
set(FEEDER_HELP_DIR ${PROJECT_BINARY_DIR}/share/feeder/help)

# One page per language the program has texts in (res/texts_<language>.cpp): every
# data/help/<language>/index.html.
file(GLOB help_pages RELATIVE ${FEEDER_HELP_SOURCE_DIR} CONFIGURE_DEPENDS
     ${FEEDER_HELP_SOURCE_DIR}/*/index.html)
set(FEEDER_HELP_FILES "")
foreach(page IN LISTS help_pages)
  get_filename_component(language ${page} DIRECTORY)
  set(out ${FEEDER_HELP_DIR}/${language}/index.html)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy ${FEEDER_HELP_SOURCE_DIR}/${language}/index.html ${out}
    DEPENDS ${FEEDER_HELP_SOURCE_DIR}/${language}/index.html
    COMMENT "Copying the help page (${language})"
    VERBATIM)
  list(APPEND FEEDER_HELP_FILES ${out})
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/HelpPictures.cmake)
if(TARGET feeder-export)
  foreach(picture IN LISTS FEEDER_HELP_PICTURES)
    string(REPLACE "|" ";" parts "${picture}")
    list(GET parts 0 name)
    list(GET parts 1 options)
    separate_arguments(options UNIX_COMMAND "${options}")
    set(out ${FEEDER_HELP_DIR}/img/${name}.png)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${FEEDER_HELP_DIR}/img
      COMMAND feeder-export ${options} --quiet --png ${out}
      DEPENDS feeder-export
      COMMENT "Drawing the help picture ${name}.png"
      VERBATIM)
    list(APPEND FEEDER_HELP_FILES ${out})
  endforeach()
endif()

add_custom_target(feeder_help ALL DEPENDS ${FEEDER_HELP_FILES})
# The program opens its help at F1: building the program (scripts/run builds only the
# programs) builds the help it opens.
if(TARGET feeder)
  add_dependencies(feeder feeder_help)
endif()
install(DIRECTORY ${FEEDER_HELP_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/feeder/help)

# The dialog tests open the help of the build tree.
if(TARGET dialog_tests)
  add_dependencies(dialog_tests feeder_help)
endif()
