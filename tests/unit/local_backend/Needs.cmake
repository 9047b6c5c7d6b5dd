add_dependencies(${target} tavelin-backend)
target_link_libraries(${target} PRIVATE model PkgConfig::opus)
# The largest requests that the backend accepts take minutes under a sanitizer.
set(test_timeout 480)
