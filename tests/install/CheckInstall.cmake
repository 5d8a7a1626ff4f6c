# Installs the build into a fresh prefix and checks the installed tree: program, shipped data, desktop
# entry, icons, MIME type and metadata (validated with the desktop tools), and that the installed program
# finds its data.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(id org.kestrion.Kestrion)
set(expected
  bin/kestrion
  share/kestrion/help/index.html
  share/kestrion/saved/Sample.QLF
  share/applications/${id}.desktop
  share/metainfo/${id}.metainfo.xml
  share/mime/packages/${id}.xml
  share/icons/hicolor/scalable/apps/${id}.svg
  share/icons/hicolor/48x48/apps/${id}.png
  share/icons/hicolor/128x128/apps/${id}.png
  share/icons/hicolor/256x256/apps/${id}.png)
foreach(path ${expected})
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
if(EXISTS ${PREFIX}/share/kestrion/desktop)
  message(FATAL_ERROR "the desktop integration files must not land among the program's data")
endif()

file(READ ${PREFIX}/share/mime/packages/${id}.xml mime)
foreach(pattern "*.qlf" "*.QLF" "*.qle")
  string(FIND "${mime}" "pattern=\"${pattern}\"" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "MIME type lacks the pattern ${pattern}")
  endif()
endforeach()

function(validate)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${rc}):\n${out}${err}")
  endif()
endfunction()
validate(desktop-file-validate ${PREFIX}/share/applications/${id}.desktop)
validate(appstreamcli validate --no-net ${PREFIX}/share/metainfo/${id}.metainfo.xml)

# The installed program seeds a fresh program folder from its installed data and exports the sample card.
set(home ${PREFIX}/home)
file(MAKE_DIRECTORY ${home})
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                ${PREFIX}/bin/kestrion --home ${home} --resave ${PREFIX}/share/kestrion/saved/Sample.QLF ${home}/Copy.QLF
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${home}/Copy.QLF OR NOT EXISTS ${home}/help/index.html)
  message(FATAL_ERROR "the installed program did not run from its prefix (${rc}): ${err}")
endif()
file(REMOVE_RECURSE ${PREFIX})
message(STATUS "installed tree checked")
