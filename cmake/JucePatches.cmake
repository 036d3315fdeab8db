# Fixes to Debian's JUCE, carried as patch files instead of a copy of JUCE.
#
# Each folder under cmake/juce-patches/ is named after the JUCE module it
# mends and holds numbered patch files (applied in name order, -p1 from the
# module's folder). At configure time the module is copied into the build
# tree, the patches are applied to the copy, and the module's targets are
# pointed at the copied sources. Everything else still comes from
# /usr/share/juce/modules.
#
# The module's translation units are redirected to the copy, and the copies'
# folder comes before /usr/share/juce/modules on every JUCE module's include
# path, so a header that another module or the plug-in's wrapper includes
# through <module/...> is the patched one as well.
#
# The build always follows the patches in the tree: a changed or dropped
# patch builds again what it touched (and only that), and a module whose last
# patch went (its folder emptied or removed) loses its copy, so its installed
# headers are found again.

find_program(VORLEN_PATCH_EXECUTABLE patch REQUIRED)

# The patches' folder; the test of this file (tests/juce-patches) names one
# of its own.
if(NOT DEFINED VORLEN_JUCE_PATCH_DIR)
    set(VORLEN_JUCE_PATCH_DIR "${PROJECT_SOURCE_DIR}/cmake/juce-patches")
endif()
set(VORLEN_PATCHED_JUCE_DIR "${CMAKE_BINARY_DIR}/juce-patched")
set(VORLEN_JUCE_PATCH_STAGING_DIR "${CMAKE_BINARY_DIR}/juce-patch-staging")

# Makes the files under COPY those under STAGING. A file is written only when
# its content changes, and then with the time of writing: the installed
# module's files are older than every object built from them, so a file that a
# dropped patch leaves as installed would otherwise not be compiled again,
# nor what includes it. A file or folder that STAGING no longer has goes. A
# file left as it was keeps its time, and what was built from it stays built.
function(vorlen_update_patched_copy staging copy)
    file(GLOB_RECURSE _present LIST_DIRECTORIES TRUE RELATIVE "${copy}" "${copy}/*")
    foreach(_entry IN LISTS _present)
        if(NOT EXISTS "${staging}/${_entry}")
            file(REMOVE_RECURSE "${copy}/${_entry}")
        endif()
    endforeach()

    file(GLOB_RECURSE _wanted LIST_DIRECTORIES FALSE RELATIVE "${staging}" "${staging}/*")
    foreach(_file IN LISTS _wanted)
        if(EXISTS "${copy}/${_file}")
            file(SHA256 "${staging}/${_file}" _new)
            file(SHA256 "${copy}/${_file}" _old)
            if(_new STREQUAL _old)
                continue()
            endif()
        endif()
        get_filename_component(_folder "${copy}/${_file}" DIRECTORY)
        file(MAKE_DIRECTORY "${_folder}")
        file(COPY_FILE "${staging}/${_file}" "${copy}/${_file}")
        file(TOUCH_NOCREATE "${copy}/${_file}")
    endforeach()
endfunction()

# Copies MODULE to the build tree and applies its patches (the rest of the
# arguments, in order); redoes both when a patch file or any file of the
# installed module changes (a new packaging of the same JUCE version keeps the
# version number). The patches are applied to a fresh copy of the module
# beside the one the build uses, which then takes only the files that came out
# different. A patch that does not apply exactly, context and all, stops the
# configuration: one applied "with fuzz" may have landed beside the code it
# was written for.
function(vorlen_patch_juce_module module)
    set(_source "${JUCE_MODULES_DIR}/${module}")
    set(_copy "${VORLEN_PATCHED_JUCE_DIR}/${module}")
    set(_staging "${VORLEN_JUCE_PATCH_STAGING_DIR}/${module}")
    set(_patches ${ARGN})
    file(GLOB_RECURSE _module_files LIST_DIRECTORIES FALSE CONFIGURE_DEPENDS "${_source}/*")
    list(SORT _module_files)
    # An edited file must redo the copy, not only an added or removed one.
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_patches} ${_module_files})

    set(_module_contents "")
    foreach(_file IN LISTS _module_files)
        file(SHA256 "${_file}" _hash)
        string(APPEND _module_contents "${_file}=${_hash}\n")
    endforeach()
    string(SHA256 _module_hash "${_module_contents}")

    set(_fingerprint "${_source}=${_module_hash}")
    foreach(_patch IN LISTS _patches)
        file(SHA256 "${_patch}" _hash)
        string(APPEND _fingerprint ";${_patch}=${_hash}")
    endforeach()

    set(_stamp "${_copy}.applied")
    if(EXISTS "${_stamp}")
        file(READ "${_stamp}" _previous)
    else()
        set(_previous "")
    endif()

    if(NOT _previous STREQUAL _fingerprint)
        file(REMOVE "${_stamp}")
        file(REMOVE_RECURSE "${_staging}")
        file(COPY "${_source}" DESTINATION "${VORLEN_JUCE_PATCH_STAGING_DIR}")
        foreach(_patch IN LISTS _patches)
            execute_process(
                COMMAND "${VORLEN_PATCH_EXECUTABLE}" -p1 --batch --forward --no-backup-if-mismatch --fuzz=0 -i "${_patch}"
                WORKING_DIRECTORY "${_staging}"
                RESULT_VARIABLE _result
                OUTPUT_VARIABLE _output
                ERROR_VARIABLE _output)
            if(NOT _result EQUAL 0)
                message(FATAL_ERROR "JUCE patch ${_patch} does not apply to ${_source}:\n${_output}")
            endif()
            get_filename_component(_name "${_patch}" NAME)
            string(STRIP "${_output}" _output)
            message(STATUS "JUCE patch applied: ${module}/${_name}\n${_output}")
        endforeach()
        vorlen_update_patched_copy("${_staging}" "${_copy}")
        file(REMOVE_RECURSE "${VORLEN_JUCE_PATCH_STAGING_DIR}")
        file(WRITE "${_stamp}" "${_fingerprint}")
    endif()

    # The module's interface targets (the module itself and, for the plug-in
    # client, one per wrapper format) list their translation units by
    # absolute path; point those at the copy.
    set(_targets ${module})
    if(module STREQUAL "juce_audio_plugin_client")
        list(APPEND _targets juce_audio_plugin_client_VST3 juce_audio_plugin_client_utils)
    endif()
    foreach(_target IN LISTS _targets)
        if(NOT TARGET ${_target})
            continue()
        endif()
        get_target_property(_sources ${_target} INTERFACE_SOURCES)
        if(_sources)
            string(REPLACE "${_source}/" "${_copy}/" _sources "${_sources}")
            set_property(TARGET ${_target} PROPERTY INTERFACE_SOURCES "${_sources}")
        endif()
    endforeach()
endfunction()

# Removes the copies (and their stamps) of the modules not in PATCHED, and the
# copies' folder when no module is patched: a copy left behind would still
# come first on the include path and shadow the installed module's headers.
function(vorlen_remove_unpatched_copies patched)
    file(GLOB _entries LIST_DIRECTORIES TRUE RELATIVE "${VORLEN_PATCHED_JUCE_DIR}" "${VORLEN_PATCHED_JUCE_DIR}/*")
    foreach(_entry IN LISTS _entries)
        string(REGEX REPLACE "\\.applied$" "" _module "${_entry}")
        if(NOT _module IN_LIST patched)
            file(REMOVE_RECURSE "${VORLEN_PATCHED_JUCE_DIR}/${_entry}")
        endif()
    endforeach()
    if(NOT patched)
        file(REMOVE_RECURSE "${VORLEN_PATCHED_JUCE_DIR}")
    endif()
endfunction()

# A new or removed module folder redoes the configuration, as a new or removed
# patch does, in an empty folder too.
file(GLOB _vorlen_patch_folders LIST_DIRECTORIES TRUE RELATIVE "${VORLEN_JUCE_PATCH_DIR}" CONFIGURE_DEPENDS "${VORLEN_JUCE_PATCH_DIR}/juce_*")
set(_vorlen_patched_modules "")
foreach(_module IN LISTS _vorlen_patch_folders)
    if(NOT IS_DIRECTORY "${VORLEN_JUCE_PATCH_DIR}/${_module}")
        continue()
    endif()
    file(GLOB _vorlen_patches LIST_DIRECTORIES FALSE CONFIGURE_DEPENDS "${VORLEN_JUCE_PATCH_DIR}/${_module}/*.patch")
    if(_vorlen_patches)
        list(SORT _vorlen_patches)
        vorlen_patch_juce_module(${_module} ${_vorlen_patches})
        list(APPEND _vorlen_patched_modules ${_module})
    endif()
endforeach()
vorlen_remove_unpatched_copies("${_vorlen_patched_modules}")

# Every JUCE module target names the modules' folder as its include
# directory, and a target that links several gets the folder once, where the
# first of them put it; naming the copies' folder just before it in every
# module keeps the copies first whichever module comes first. The modules
# without patches are not in the copies' folder and still come from
# /usr/share/juce/modules.
if(_vorlen_patched_modules)
    file(GLOB _vorlen_juce_modules LIST_DIRECTORIES TRUE RELATIVE "${JUCE_MODULES_DIR}" "${JUCE_MODULES_DIR}/juce_*")
    foreach(_module IN LISTS _vorlen_juce_modules)
        if(NOT TARGET ${_module})
            continue()
        endif()
        get_target_property(_directories ${_module} INTERFACE_INCLUDE_DIRECTORIES)
        list(FIND _directories "${JUCE_MODULES_DIR}" _at)
        if(_at GREATER_EQUAL 0)
            list(INSERT _directories ${_at} "${VORLEN_PATCHED_JUCE_DIR}")
            set_property(TARGET ${_module} PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${_directories}")
        endif()
    endforeach()
endif()
