# Discovery and the end-to-end test against simulated units in network
# namespaces. Their program is a test program of its own, outside the
# globbed test folders, so that it never runs anywhere but inside the
# namespaces the script makes.
file (GLOB netns_tests_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/../netns/*.cpp)
add_executable (netns_tests ${netns_tests_sources})
target_link_libraries (netns_tests PRIVATE HarmosetTestSupport)

# The end-to-end test sends the reply fuzzer's seed inputs to the application's ports.
target_compile_definitions (netns_tests PRIVATE
    HARMOSET_FUZZ_CORPUS="${CMAKE_CURRENT_SOURCE_DIR}/../fuzz/corpus")

if (TARGET simdevice)
    add_test (NAME scripts.netns_tests
              COMMAND ${harmoset_own_display} ${CMAKE_CURRENT_SOURCE_DIR}/netns-tests.sh
                      $<TARGET_FILE:netns_tests> $<TARGET_FILE:simdevice>)
    set_tests_properties (scripts.netns_tests PROPERTIES
        SKIP_RETURN_CODE 77
        TIMEOUT 300)
else()
    message (STATUS "netns_tests: no simdevice target, the namespace tests are not added")
endif()
