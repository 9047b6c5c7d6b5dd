add_dependencies(${target} tavelin-backend)
target_link_libraries(${target} PRIVATE model PkgConfig::opus)
