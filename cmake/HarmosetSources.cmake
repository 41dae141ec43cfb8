# What the application is made of, shared by the main build and the fuzzer
# build: its own sources (all but main) in two parts, the framework's
# configuration, and the modules each part uses. HARMOSET_ROOT is the
# repository's top folder, found from this file's place, so that the
# project builds as well inside another one (add_subdirectory).
cmake_path (GET CMAKE_CURRENT_LIST_DIR PARENT_PATH HARMOSET_ROOT)

# The folder says whether a unit may use a window. io/, link/, files/ and
# model/ need none: message encoding and reply decoding, the reply gate,
# meter maths, block framing and cache files, the curve and marker maths,
# the trace clipper, the curve and parameter file formats with their readers,
# writers and upload framing, and the small pieces the link and the files
# build on (regular files only, strict UTF-8, whole-or-nothing writes). They
# may include only headers of these folders and of the framework's modules
# below HARMOSET_LOGIC_JUCE_MODULES; a new file there needs no list edited.
set (HARMOSET_LOGIC_FOLDERS io link files model)

# app/, panels/, curve/ and lookandfeel/ hold the windows and everything
# that reaches them.
set (HARMOSET_GUI_FOLDERS app panels curve lookandfeel)

set (HARMOSET_LOGIC_SOURCES)
foreach (folder ${HARMOSET_LOGIC_FOLDERS})
    file (GLOB sources CONFIGURE_DEPENDS ${HARMOSET_ROOT}/${folder}/*.cpp)
    list (APPEND HARMOSET_LOGIC_SOURCES ${sources})
endforeach()

set (HARMOSET_GUI_SOURCES)
foreach (folder ${HARMOSET_GUI_FOLDERS})
    file (GLOB sources CONFIGURE_DEPENDS ${HARMOSET_ROOT}/${folder}/*.cpp)
    list (APPEND HARMOSET_GUI_SOURCES ${sources})
endforeach()
list (REMOVE_ITEM HARMOSET_GUI_SOURCES ${HARMOSET_ROOT}/app/Main.cpp)

set (HARMOSET_SOURCES ${HARMOSET_LOGIC_SOURCES} ${HARMOSET_GUI_SOURCES})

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

# The modules the windowless part needs, and the one only the windows need.
set (HARMOSET_LOGIC_JUCE_MODULES
    juce::juce_core
    juce::juce_data_structures
    juce::juce_events
    juce::juce_graphics
    juce::juce_osc)
set (HARMOSET_GUI_JUCE_MODULES
    juce::juce_gui_basics)
set (HARMOSET_JUCE_MODULES ${HARMOSET_LOGIC_JUCE_MODULES} ${HARMOSET_GUI_JUCE_MODULES})

set (HARMOSET_RESOURCES
    ${HARMOSET_ROOT}/resources/logo.png
    ${HARMOSET_ROOT}/resources/frontpanel.png
    ${HARMOSET_ROOT}/resources/fonts/OpenSans-Regular.ttf)
