# Discovery against simulated units in network namespaces. The application
# side is a test program of its own, outside the globbed test folders, so
# that it never runs anywhere but inside the namespaces the script makes.
file (GLOB discovery_netns_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/../netns/*.cpp)
add_executable (discovery_netns ${discovery_netns_sources})
target_link_libraries (discovery_netns PRIVATE HarmosetTestSupport)
target_compile_options (discovery_netns PRIVATE -Wall -Wextra)

if (TARGET simdevice)
    add_test (NAME scripts.discovery_netns
              COMMAND ${harmoset_own_display} ${CMAKE_CURRENT_SOURCE_DIR}/discovery-netns.sh
                      $<TARGET_FILE:discovery_netns> $<TARGET_FILE:simdevice>)
    set_tests_properties (scripts.discovery_netns PROPERTIES
        SKIP_RETURN_CODE 77
        TIMEOUT 300)
else()
    message (STATUS "discovery_netns: no simdevice target, the namespace test is not added")
endif()

# The end-to-end test sends the reply fuzzer's seed inputs to the application's ports.
target_compile_definitions (discovery_netns PRIVATE
    HARMOSET_FUZZ_CORPUS="${CMAKE_CURRENT_SOURCE_DIR}/../fuzz/corpus")

# The wait cursor while Connect listens, in the real application.
add_test (NAME scripts.discovery_cursor
          # 500: Command::discoveryListeningMs
          COMMAND ${harmoset_own_display} ${CMAKE_CURRENT_SOURCE_DIR}/discovery-cursor.sh $<TARGET_FILE:Harmoset> 500)
set_tests_properties (scripts.discovery_cursor PROPERTIES
    SKIP_RETURN_CODE 77
    TIMEOUT 60)
