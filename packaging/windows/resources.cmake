# SPDX-License-Identifier: GPL-3.0-or-later
# sent_windows_resources(TARGET ICON DESCRIPTION): on Windows, gives the program TARGET the icon
# ICON (an .ico file), a manifest (the teacher's own rights, Windows 10 and 11, the common
# controls 6) and a version resource: product «Речення», DESCRIPTION as its file description,
# and the project's version. Elsewhere it does nothing.
function(sent_windows_resources target icon description)
    if(NOT WIN32)
        return()
    endif()
    set(SENT_PROGRAM ${target})
    set(SENT_ICON ${icon})
    set(SENT_DESCRIPTION "${description}")
    # Windows counts a version in four parts; the parts the project leaves out are 0.
    set(parts ${CMAKE_PROJECT_VERSION_MAJOR} ${CMAKE_PROJECT_VERSION_MINOR}
        ${CMAKE_PROJECT_VERSION_PATCH} ${CMAKE_PROJECT_VERSION_TWEAK})
    list(LENGTH parts count)
    while(count LESS 4)
        list(APPEND parts 0)
        math(EXPR count "${count} + 1")
    endwhile()
    list(JOIN parts "," SENT_VERSION_COMMAS)
    list(JOIN parts "." SENT_VERSION_4)
    set(here ${PROJECT_SOURCE_DIR}/packaging/windows)
    set(SENT_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
    configure_file(${here}/program.manifest.in ${SENT_MANIFEST} @ONLY)
    configure_file(${here}/program.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}.rc PROPERTIES
        OBJECT_DEPENDS "${icon};${SENT_MANIFEST}")
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
endfunction()
