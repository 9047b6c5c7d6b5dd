target_link_libraries(${target} PRIVATE PkgConfig::x11)
target_link_libraries(${target} PRIVATE engine_testing)
