# Reads every include of the editor (ui/) and of the product (product/), quoted
# or in angle brackets, resolved as the compiler finds it, and
# fails on one that reaches a layer its file may not use: the editor is built
# bottom up (icons, look, containers, builder, window, product; the window's
# overlays, preset browser and X keyboard below its top level), and the
# widget kit sits beside the product's own views and controls, never under
# them, so that the product's path can be read and changed without it.
#
#   cmake -DSOURCE_DIR=<project root> -P CheckEditorLayers.cmake

cmake_minimum_required(VERSION 3.22)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "Pass -DSOURCE_DIR=<project root>")
endif()

# A file's layer is that of the longest folder below that holds it.
set(layer_folders
    ui/editor/icons icons
    ui/editor/overlays overlays
    ui/editor/browser browser
    ui/editor/keyboard keyboard
    ui/look/kit lookKit
    ui/look look
    ui/containers/kit containersKit
    ui/containers/builder builder
    ui/containers containers
    ui/editor editor
    product product)

# What each layer may include besides itself.
set(may_use_icons "")
set(may_use_look icons)
set(may_use_lookKit icons look)
set(may_use_containers icons look)
set(may_use_containersKit icons look lookKit containers)
set(may_use_builder icons look lookKit containers containersKit)
# The window's sub-folders include nothing of its top level: the overlays
# and the X keyboard stand alone, the preset browser builds on the overlays.
set(may_use_overlays icons look lookKit containers containersKit builder)
set(may_use_browser icons look lookKit containers containersKit builder overlays)
set(may_use_keyboard "")
set(may_use_editor icons look lookKit containers containersKit builder overlays browser keyboard)
set(may_use_product icons look containers builder editor)

function(layer_of path out)
    set(best "")
    set(best_length 0)
    set(folders ${layer_folders})
    while(folders)
        list(POP_FRONT folders folder layer)
        string(LENGTH "${folder}" length)
        string(FIND "${path}" "${folder}/" position)
        if(position EQUAL 0 AND length GREATER best_length)
            set(best ${layer})
            set(best_length ${length})
        endif()
    endwhile()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/ui/*.h ${SOURCE_DIR}/ui/*.cpp
    ${SOURCE_DIR}/product/*.h ${SOURCE_DIR}/product/*.cpp)

# The folders the layers' libraries expose as include paths (the project
# root, the product's folder), in the compiler's order; an include resolves
# through them whatever its spelling, so <ui/editor/Editor.h> counts as
# much as "ui/editor/Editor.h" or "Editor.h" found beside the file.
set(include_roots "." product)

set(faults "")
set(includes_read 0)
foreach(source IN LISTS sources)
    layer_of("${source}" from)
    if(from STREQUAL "")
        string(APPEND faults "\n  ${source}: in no layer (add its folder to ${CMAKE_CURRENT_LIST_FILE})")
        continue()
    endif()
    get_filename_component(source_folder "${source}" DIRECTORY)
    file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">].*" "\\1" delimiter "${line}")
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">].*" "\\2" included "${line}")
        math(EXPR includes_read "${includes_read} + 1")
        # A quoted path beside the including file wins, as it does for the
        # compiler; then the include roots. A path found under none of them
        # is judged as written.
        set(candidates ${include_roots})
        if(delimiter STREQUAL "\"")
            list(PREPEND candidates "${source_folder}")
        endif()
        set(target "${included}")
        foreach(folder IN LISTS candidates)
            if(EXISTS ${SOURCE_DIR}/${folder}/${included} AND NOT IS_DIRECTORY ${SOURCE_DIR}/${folder}/${included})
                get_filename_component(target "${SOURCE_DIR}/${folder}/${included}" ABSOLUTE)
                file(RELATIVE_PATH target ${SOURCE_DIR} ${target})
                break()
            endif()
        endforeach()
        layer_of("${target}" to)
        if(to STREQUAL "" OR to STREQUAL from OR to IN_LIST may_use_${from})
            continue()
        endif()
        string(APPEND faults "\n  ${source} (${from}) includes ${target} (${to})")
    endforeach()
endforeach()

list(LENGTH sources source_count)
if(source_count EQUAL 0)
    message(FATAL_ERROR "No sources found under ${SOURCE_DIR}/ui")
endif()
if(faults)
    message(FATAL_ERROR "Includes against the editor's layers:${faults}")
endif()
message(STATUS "${source_count} files, ${includes_read} includes, all within their layers")
