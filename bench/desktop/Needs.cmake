target_link_libraries(${target} PRIVATE PkgConfig::x11)
