# The simulated device's own tests start the program; they find it by the
# path compiled in.
if (TARGET tools_fixed_port_tests AND TARGET simdevice)
    target_compile_definitions (tools_fixed_port_tests PRIVATE SIMDEVICE_PATH="$<TARGET_FILE:simdevice>")
    add_dependencies (tools_fixed_port_tests simdevice)
endif()
