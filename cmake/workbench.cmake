# The build lays out the same tree as an installation, in STAGE; the tests copy it from there.
set(STAGE ${PROJECT_BINARY_DIR}/stage)
file(MAKE_DIRECTORY ${STAGE}/PROGRAMS ${STAGE}/SAMPLE)

# GCC 12 warns falsely of overlapping copies inside std::string (GCC bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()

# workbench_program(NAME SOURCES ... LINKS ...): an executable of the program directory.
function(workbench_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LINKS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${STAGE}/PROGRAMS)
  install(TARGETS ${name} DESTINATION PROGRAMS)
endfunction()

# workbench_file(PATH COMMAND ... DEPENDS ...): a file of the installed tree, which the command
# writes to ${STAGE}/PATH. Its target is the path with underscores, as PROGRAMS_MSFILE_BL.
function(workbench_file path)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "COMMAND;DEPENDS")
  cmake_path(GET path PARENT_PATH directory)
  file(MAKE_DIRECTORY ${STAGE}/${directory})
  add_custom_command(OUTPUT ${STAGE}/${path} COMMAND ${arg_COMMAND} DEPENDS ${arg_DEPENDS} VERBATIM)
  string(MAKE_C_IDENTIFIER ${path} target)
  add_custom_target(${target} ALL DEPENDS ${STAGE}/${path})
  install(FILES ${STAGE}/${path} DESTINATION ${directory})
endfunction()
