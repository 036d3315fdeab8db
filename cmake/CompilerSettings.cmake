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

# Applies the warning and optimisation flags of our own code to a target.
# Release builds use parallel LTO; the objects stay fat so that tests and
# benchmarks can link them without repeating link-time optimisation.
function(vorlen_apply_settings target)
    target_link_libraries(${target} PRIVATE juce::juce_recommended_config_flags juce::juce_recommended_warning_flags)
    if(NOT VORLEN_SANITIZE)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-flto=auto -ffat-lto-objects>)
    endif()
endfunction()
