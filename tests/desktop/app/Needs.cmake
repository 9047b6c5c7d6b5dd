add_dependencies(${target} tavelin tavelin-backend tavelin-packager)
target_link_libraries(${target} PRIVATE Qt6::Sql)
