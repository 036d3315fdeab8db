# Build-wide settings: ccache, sanitizers and the flags our own targets share.

find_program(VORLEN_CCACHE ccache)
if(VORLEN_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER "${VORLEN_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${VORLEN_CCACHE}")
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(VORLEN_SANITIZE)
    string(REPLACE ";" "," _vorlen_sanitizers "${VORLEN_SANITIZE}")
    add_compile_options(-fsanitize=${_vorlen_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${_vorlen_sanitizers})
endif()

# libFuzzer follows the coverage of everything the fuzzing program links;
# the program itself adds -fsanitize=fuzzer (tests/fuzz).
if(VORLEN_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "VORLEN_FUZZ needs clang (libFuzzer): configure with CC=clang-14 CXX=clang++-14")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Applies the warning and optimisation flags of our own code to a target.
# Release builds use parallel LTO; the objects stay fat so that tests and
# benchmarks can link them without repeating link-time optimisation.
function(vorlen_apply_settings target)
    target_link_libraries(${target} PRIVATE juce::juce_recommended_config_flags juce::juce_recommended_warning_flags)
    vorlen_hide_symbols(${target})
    if(NOT VORLEN_SANITIZE)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-flto=auto -ffat-lto-objects>)
    endif()
endfunction()

# Compiles a target with hidden visibility (inline functions too), static
# libraries included: in a host process, symbols that the module exported
# could interpose with same-named ones of the host or of another plug-in and
# bind our calls to foreign code. What must be exported says so itself (the
# VST3 entry points are marked by the framework's wrapper).
function(vorlen_hide_symbols target)
    set_target_properties(${target} PROPERTIES
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# Links a shared module so that it exports only the given symbols. Hidden
# visibility alone is not enough: the C++ library declares its templates
# with default visibility, so their instantiations in our code would still
# be exported.
function(vorlen_export_only target)
    if(NOT UNIX OR APPLE)
        return()
    endif()
    set(_script "${CMAKE_CURRENT_BINARY_DIR}/${target}-exports.map")
    list(JOIN ARGN "; " _symbols)
    file(WRITE "${_script}" "{\n    global: ${_symbols};\n    local: *;\n};\n")
    target_link_options(${target} PRIVATE "LINKER:--version-script=${_script}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${_script}")
endfunction()
