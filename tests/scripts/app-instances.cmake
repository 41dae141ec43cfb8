add_test (NAME scripts.app_instances
          COMMAND ${harmoset_own_display} ${CMAKE_CURRENT_SOURCE_DIR}/app-instances.sh $<TARGET_FILE:Harmoset>)
set_tests_properties (scripts.app_instances PROPERTIES
    SKIP_RETURN_CODE 77
    TIMEOUT 60)
