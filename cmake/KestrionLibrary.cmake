# One static library per subsystem folder; sources are picked up from the folder and its family folders.
function(kestrion_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.c)
  list(FILTER sources EXCLUDE REGEX ".*/app/ProgramEntry\\.cpp$")
  set(target kestrion_${name})
  add_library(${target} STATIC ${sources})
  # Family folders (objects/text, objects/shapes, ...) show as groups in IDEs.
  source_group(TREE ${CMAKE_CURRENT_SOURCE_DIR}/${name} FILES ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${KESTRION_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} ${ARG_LIBS})
endfunction()
