add_dependencies(${target} tavelin-backend)
target_link_libraries(${target} PRIVATE model update PkgConfig::opus)
# The largest requests that the backend accepts take minutes under a sanitizer, and its deadlines are measured in
# seconds: the backend gets cores of its own beside the client.
set(test_timeout 480)
set(test_processors 3)
