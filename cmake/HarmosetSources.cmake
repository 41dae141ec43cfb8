# What the application is made of, shared by the main build and the fuzzer
# build: its own sources (all but main) in two parts, the framework's
# configuration, and the modules each part uses. HARMOSET_ROOT is the
# repository's top folder.

# The part that needs no window: message encoding and reply decoding, meter
# maths, block framing and cache files, the curve and marker maths, the trace
# clipper, the curve and parameter file formats, their readers and writers,
# upload framing, the XML reading, and the small pieces both the link and
# the files build on (regular files only, strict UTF-8, whole-or-nothing
# writes). Listed one by one, so that a new file joins it only by choice;
# each of these may include only headers of this list and of the
# framework's modules below HARMOSET_LOGIC_JUCE_MODULES.
set (HARMOSET_LOGIC_SOURCES
    ${HARMOSET_ROOT}/app/DeafReasons.cpp
    ${HARMOSET_ROOT}/curve/CrossoverMarkers.cpp
    ${HARMOSET_ROOT}/curve/CurveFrame.cpp
    ${HARMOSET_ROOT}/curve/CurvePointBlock.cpp
    ${HARMOSET_ROOT}/curve/LoadRequest.cpp
    ${HARMOSET_ROOT}/curve/ResponseLoader.cpp
    ${HARMOSET_ROOT}/curve/ResultTrace.cpp
    ${HARMOSET_ROOT}/curve/TraceClipper.cpp
    ${HARMOSET_ROOT}/files/CurveFile.cpp
    ${HARMOSET_ROOT}/files/GuardedXml.cpp
    ${HARMOSET_ROOT}/files/MicCalUpload.cpp
    ${HARMOSET_ROOT}/files/ParameterFile.cpp
    ${HARMOSET_ROOT}/files/ParameterFormat.cpp
    ${HARMOSET_ROOT}/files/ParameterFileReader.cpp
    ${HARMOSET_ROOT}/files/ParameterUpload.cpp
    ${HARMOSET_ROOT}/files/XmlChildList.cpp
    ${HARMOSET_ROOT}/files/XmlNumbers.cpp
    ${HARMOSET_ROOT}/files/XmlTextWriter.cpp
    ${HARMOSET_ROOT}/io/FileReplacer.cpp
    ${HARMOSET_ROOT}/io/RegularFile.cpp
    ${HARMOSET_ROOT}/io/Utf8.cpp
    ${HARMOSET_ROOT}/link/BlockWriter.cpp
    ${HARMOSET_ROOT}/link/BroadcastSocket.cpp
    ${HARMOSET_ROOT}/link/CacheFiles.cpp
    ${HARMOSET_ROOT}/link/CacheWords.cpp
    ${HARMOSET_ROOT}/link/CrossoverFrequency.cpp
    ${HARMOSET_ROOT}/link/DatagramScreen.cpp
    ${HARMOSET_ROOT}/link/DespointCache.cpp
    ${HARMOSET_ROOT}/link/LfeFormat.cpp
    ${HARMOSET_ROOT}/link/MeterMaths.cpp
    ${HARMOSET_ROOT}/link/RegisterCache.cpp
    ${HARMOSET_ROOT}/link/ReplyDecoder.cpp
    ${HARMOSET_ROOT}/link/ReplyTables.cpp
    ${HARMOSET_ROOT}/link/UploadFraming.cpp)

# The windows, panels and everything that reaches them: the rest.
file (GLOB_RECURSE HARMOSET_GUI_SOURCES CONFIGURE_DEPENDS
    ${HARMOSET_ROOT}/io/*.cpp
    ${HARMOSET_ROOT}/link/*.cpp
    ${HARMOSET_ROOT}/app/*.cpp
    ${HARMOSET_ROOT}/panels/*.cpp
    ${HARMOSET_ROOT}/curve/*.cpp
    ${HARMOSET_ROOT}/files/*.cpp
    ${HARMOSET_ROOT}/lookandfeel/*.cpp)
list (REMOVE_ITEM HARMOSET_GUI_SOURCES ${HARMOSET_ROOT}/app/Main.cpp ${HARMOSET_LOGIC_SOURCES})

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
