add_dependencies(${target} tavelin-backend)
