# What the application is made of, shared by the main build and the fuzzer
# build: its own sources (all but main), the framework's configuration, and
# the modules it uses. HARMOSET_ROOT is the repository's top folder.

file (GLOB_RECURSE HARMOSET_SOURCES CONFIGURE_DEPENDS
    ${HARMOSET_ROOT}/link/*.cpp
    ${HARMOSET_ROOT}/app/*.cpp
    ${HARMOSET_ROOT}/panels/*.cpp
    ${HARMOSET_ROOT}/curve/*.cpp
    ${HARMOSET_ROOT}/files/*.cpp
    ${HARMOSET_ROOT}/lookandfeel/*.cpp)
list (REMOVE_ITEM HARMOSET_SOURCES ${HARMOSET_ROOT}/app/Main.cpp)

# The application's name and version, written here only: the definitions
# below carry them to the code, and the main build names its program with them.
set (HARMOSET_APPLICATION_NAME "QYD")
set (HARMOSET_APPLICATION_VERSION "1.0.0")

set (HARMOSET_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_APPLICATION_NAME_STRING="${HARMOSET_APPLICATION_NAME}"
    JUCE_APPLICATION_VERSION_STRING="${HARMOSET_APPLICATION_VERSION}"
    JUCE_STANDALONE_APPLICATION=1)

set (HARMOSET_JUCE_MODULES
    juce::juce_core
    juce::juce_data_structures
    juce::juce_events
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_osc)

set (HARMOSET_RESOURCES
    ${HARMOSET_ROOT}/resources/logo.png
    ${HARMOSET_ROOT}/resources/frontpanel.png
    ${HARMOSET_ROOT}/resources/fonts/OpenSans-Regular.ttf)
