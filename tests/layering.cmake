# The core builds on the standard library alone, its subsystems depend on each other one way,
# X11 stays inside platform/x11, and only the composition of the program picks a desktop backend.
cmake_policy(VERSION 3.25)

# Reports each of the files after `what` that has a line matching `pattern`, as doing `what`.
function(refuse_lines pattern what)
    foreach(f ${ARGN})
        file(STRINGS ${f} bad REGEX "${pattern}")
        if(bad)
            message(SEND_ERROR "${f} ${what}: ${bad}")
        endif()
    endforeach()
endfunction()

# Reports each of the files after `what` that includes a header matching `pattern`.
function(refuse_includes pattern what)
    refuse_lines("${pattern}" "includes ${what}" ${ARGN})
endfunction()

file(GLOB_RECURSE core_files ${SRC}/core/*.h ${SRC}/core/*.cpp)
refuse_includes("#include *<(Q[A-Za-z]+|X11/|xcb/|qt)" "a Qt or X11 header" ${core_files})
file(GLOB_RECURSE all_files ${SRC}/*.h ${SRC}/*.cpp)
list(FILTER all_files EXCLUDE REGEX "/platform/x11/")
refuse_includes("#include *<X11/" "an X11 header outside platform/x11" ${all_files})
# The other backends and what they share stand beside the X11 one, not on it.
file(GLOB_RECURSE other_platform_files ${SRC}/platform/*.h ${SRC}/platform/*.cpp)
list(FILTER other_platform_files EXCLUDE REGEX "/platform/x11/")
refuse_includes("#include *\"platform/x11/" "the X11 backend outside platform/x11"
    ${other_platform_files})
file(GLOB_RECURSE common_files ${SRC}/platform/common/*.h ${SRC}/platform/common/*.cpp)
refuse_includes("#include *\"platform/(x11|wayland|sim)/" "a desktop backend in platform/common"
    ${common_files})

# One place picks the desktop: no other file of the program's windows includes a backend's
# header, and no library of them links a backend (the program itself does).
set(composition ${SRC}/ui/desktop_choice.cpp)
file(GLOB_RECURSE ui_files ${SRC}/ui/*.h ${SRC}/ui/*.cpp)
list(REMOVE_ITEM ui_files ${composition})
refuse_includes("#include *\"platform/[^\"/]+/" "a desktop backend outside ${composition}"
    ${ui_files})
string(REPLACE "," ";" backends "${BACKEND_LIBRARIES}")
if(NOT backends)
    message(SEND_ERROR "no desktop backend library was named to the check")
endif()
string(REPLACE "|" ";" ui_libraries "${UI_LINKS}")
foreach(entry ${ui_libraries})
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 library)
    list(LENGTH parts count)
    set(links "")
    if(count GREATER 1)
        list(GET parts 1 links)
        string(REPLACE "," ";" links "${links}")
    endif()
    foreach(backend ${backends})
        if(backend IN_LIST links)
            message(SEND_ERROR "${library} links the desktop backend ${backend}")
        endif()
    endforeach()
endforeach()

# The core's subsystems, each with those whose headers it may include; the files at the top of
# core/ (error, host, scope_exit) include none. No arrow runs back (docs/architecture.md).
set(core_uses_text "")
set(core_uses_catalogue text)
set(core_uses_playback catalogue text)
set(core_uses_triggers catalogue playback text)
set(core_uses_recording catalogue playback triggers text)
set(core_uses_authoring catalogue playback triggers text)
set(core_uses_printing catalogue text)
set(core_uses_app authoring catalogue playback printing recording triggers text)
foreach(f ${core_files})
    file(RELATIVE_PATH relative ${SRC}/core ${f})
    if(relative MATCHES "^([^/]+)/")
        set(subsystem ${CMAKE_MATCH_1})
        if(NOT DEFINED core_uses_${subsystem})
            message(SEND_ERROR "${f}: core/${subsystem} is missing from the table of subsystems")
            continue()
        endif()
    else()
        set(subsystem "")
    endif()
    file(STRINGS ${f} includes REGEX "#include *\"core/[^\"/]+/")
    foreach(line ${includes})
        string(REGEX REPLACE ".*\"core/([^\"/]+)/.*" "\\1" used "${line}")
        if(NOT used STREQUAL subsystem AND NOT used IN_LIST core_uses_${subsystem})
            message(SEND_ERROR "${f} (core/${subsystem}) may not include core/${used}: ${line}")
        endif()
    endforeach()
endforeach()

# The key names of the catalogue file belong to core/catalogue: every other part reads and
# writes a macro and a setting through its typed face (macro.h, settings.h).
file(GLOB_RECURSE outside_catalogue ${SRC}/*.h ${SRC}/*.cpp)
list(FILTER outside_catalogue EXCLUDE REGEX "/core/catalogue/")
refuse_includes("#include *\"core/catalogue/catalogue_keys.h\"" "the catalogue's key names"
    ${outside_catalogue})
refuse_lines("(\\.|->)(read|write)(String|Integer|Bool) *\\("
    "reads or writes the catalogue by key name" ${outside_catalogue})
