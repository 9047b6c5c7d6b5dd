set(CMAKE_CXX_STANDARD 23)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

add_compile_options(
    -fPIC -pthread -ffunction-sections -fdata-sections
    -Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough -Winvalid-pch -Werror
    # Designated initialisers leave members to their defaults on purpose.
    -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 reports these falsely inside std::optional, std::variant and std::string once it optimises.
    add_compile_options(-Wno-maybe-uninitialized -Wno-restrict)
else()
    # clang 19 finds deprecated calls inside libstdc++ 12's own stable sort. g++ still reports ours.
    add_compile_options(-Wno-deprecated-declarations)
    # A precompiled header from the cache must stay valid after the checkout that made it is gone.
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp" "SHELL:-Xclang -fmodules-embed-all-files")
endif()
add_compile_definitions(QT_NO_KEYWORDS QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY)
add_link_options(-pthread -Wl,--as-needed -Wl,--gc-sections)

set(TAVELIN_SANITIZERS "" CACHE STRING "The value of -fsanitize, or empty")
if(TAVELIN_SANITIZERS)
    add_compile_options(-fsanitize=${TAVELIN_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${TAVELIN_SANITIZERS})
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/cached-compile ${PROJECT_SOURCE_DIR})
endif()
