add_dependencies(${target} tavelin tavelin-backend bare-tray)
target_link_libraries(${target} PRIVATE PkgConfig::x11 Qt6::HttpServer)
