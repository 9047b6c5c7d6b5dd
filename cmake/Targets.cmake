# One folder is one target, made of every source file in and below it.

set(standard_headers <algorithm> <array> <chrono> <expected> <functional> <map> <memory> <mutex> <optional> <ranges>
    <span> <variant> <vector>)
set(core_headers ${standard_headers} <QCoreApplication> <QDateTime> <QDir> <QHash> <QObject> <QPointer> <QString>
    <QStringList> <QUrl> <QUuid>)
set(widgets_headers ${core_headers} <QAbstractButton> <QApplication> <QBoxLayout> <QKeyEvent> <QPainter> <QPainterPath>
    <QWidget>)

# Each precompiled header is built once, by a target of its own, and shared.
function(tavelin_precompiled_header name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;LINKS")
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/pch.cpp CONTENT "")
    add_library(pch_${name} OBJECT EXCLUDE_FROM_ALL ${PROJECT_BINARY_DIR}/pch.cpp)
    target_link_libraries(pch_${name} PRIVATE ${arg_LINKS})
    target_precompile_headers(pch_${name} PRIVATE ${arg_HEADERS})
endfunction()

tavelin_precompiled_header(core HEADERS ${core_headers} LINKS Qt6::Core)
tavelin_precompiled_header(widgets HEADERS ${widgets_headers} LINKS Qt6::Widgets)

# PCH names the precompiled header ("core" unless given); LINKS are the only targets whose headers it may include;
# EXCLUDE is a pattern of source paths that belong to another target.
function(tavelin_target kind target folder)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "PCH;EXCLUDE" "LINKS")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    if(arg_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX ${arg_EXCLUDE})
    endif()
    if(kind STREQUAL "library")
        if(NOT sources) # Headers only.
            set(sources ${PROJECT_BINARY_DIR}/empty.cpp)
            file(CONFIGURE OUTPUT ${sources} CONTENT "")
            set_property(SOURCE ${sources} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
        endif()
        add_library(${target} STATIC ${sources})
    else()
        add_executable(${target} ${sources})
    endif()
    if(NOT arg_PCH)
        set(arg_PCH core)
    endif()
    target_link_libraries(${target} PUBLIC ${arg_LINKS})
    target_precompile_headers(${target} REUSE_FROM pch_${arg_PCH})
endfunction()

function(tavelin_library target folder)
    tavelin_target(library ${target} ${folder} ${ARGN})
endfunction()

function(tavelin_executable target folder)
    tavelin_target(executable ${target} ${folder} ${ARGN})
endfunction()
