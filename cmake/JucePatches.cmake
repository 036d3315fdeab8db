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

find_program(VORLEN_PATCH_EXECUTABLE patch REQUIRED)

set(VORLEN_JUCE_PATCH_DIR "${PROJECT_SOURCE_DIR}/cmake/juce-patches")
set(VORLEN_PATCHED_JUCE_DIR "${CMAKE_BINARY_DIR}/juce-patched")

# Copies MODULE to the build tree and applies its patches; redoes both when a
# patch file or any file of the installed module changes (a new packaging of
# the same JUCE version keeps the version number). A patch that does not
# apply exactly, context and all, stops the configuration: one applied "with
# fuzz" may have landed beside the code it was written for.
function(vorlen_patch_juce_module module)
    set(_source "${JUCE_MODULES_DIR}/${module}")
    set(_copy "${VORLEN_PATCHED_JUCE_DIR}/${module}")
    file(GLOB _patches LIST_DIRECTORIES FALSE CONFIGURE_DEPENDS "${VORLEN_JUCE_PATCH_DIR}/${module}/*.patch")
    list(SORT _patches)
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
        file(REMOVE_RECURSE "${_copy}" "${_stamp}")
        file(COPY "${_source}" DESTINATION "${VORLEN_PATCHED_JUCE_DIR}")
        foreach(_patch IN LISTS _patches)
            execute_process(
                COMMAND "${VORLEN_PATCH_EXECUTABLE}" -p1 --batch --forward --no-backup-if-mismatch --fuzz=0 -i "${_patch}"
                WORKING_DIRECTORY "${_copy}"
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

# A new module folder redoes the configuration, as a new patch does.
file(GLOB _vorlen_patched_modules LIST_DIRECTORIES TRUE RELATIVE "${VORLEN_JUCE_PATCH_DIR}" CONFIGURE_DEPENDS "${VORLEN_JUCE_PATCH_DIR}/juce_*")
foreach(_module IN LISTS _vorlen_patched_modules)
    if(IS_DIRECTORY "${VORLEN_JUCE_PATCH_DIR}/${_module}")
        vorlen_patch_juce_module(${_module})
    endif()
endforeach()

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
