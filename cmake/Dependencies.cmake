# Every third-party package comes from Debian (scripts/setup.sh installs them).

find_package(JUCE 7.0.5 CONFIG REQUIRED)
find_package(hwy 1.0.3 CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)

if(VORLEN_BUILD_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()

if(VORLEN_BUILD_BENCHMARKS)
    find_package(benchmark REQUIRED)
endif()

# Debian builds JUCE against the system codecs but JUCE's CMake links only
# png, jpeg and zlib; whatever uses juce_audio_formats needs these as well.
if(VORLEN_BUILD_PLUGIN)
    pkg_check_modules(VORLEN_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg)
endif()

# Defines every JUCE-based target of ours needs: no GTK web view, no curl, no splash.
set(VORLEN_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_VST3_CAN_REPLACE_VST2=0)
