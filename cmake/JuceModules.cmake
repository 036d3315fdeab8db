# The JUCE modules, compiled once into a static library that every JUCE-based
# library of ours and the plug-in link. Its compile definitions and include
# directories travel with it, so a consumer sees the modules exactly as they
# were built. The plug-in's wrappers (VST3 client) are still compiled by the
# plug-in target itself, with the plug-in's own definitions.

# Debian's JUCE with our fixes to it (cmake/juce-patches).
include(${CMAKE_CURRENT_LIST_DIR}/JucePatches.cmake)

add_library(VorlenJuce STATIC)

target_link_libraries(VorlenJuce
    PRIVATE
        juce::juce_audio_utils
        juce::juce_gui_extra
        PkgConfig::VORLEN_CODECS
        # Debian's JUCE decodes images with the system libraries, which JUCE
        # links only into targets made with its own juce_add_* functions.
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS
    PUBLIC
        juce::juce_recommended_config_flags)

target_compile_definitions(VorlenJuce
    PUBLIC ${VORLEN_JUCE_DEFINITIONS}
    INTERFACE $<TARGET_PROPERTY:VorlenJuce,COMPILE_DEFINITIONS>)

target_include_directories(VorlenJuce INTERFACE $<TARGET_PROPERTY:VorlenJuce,INCLUDE_DIRECTORIES>)

# JUCE is third-party code: its own flags only, and nothing of it exported.
set_target_properties(VorlenJuce PROPERTIES
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)
if(NOT VORLEN_SANITIZE)
    target_compile_options(VorlenJuce PRIVATE $<$<CONFIG:Release>:-flto=auto -ffat-lto-objects>)
endif()
