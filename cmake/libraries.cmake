find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Sets `out` to the sources in the current folder and below.
function(corvane_sources out)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# corvane_library(<name> [USES <folder>...] [PACKAGES <pkg-config name>...] [EXCEPT <file>...])
#
# Makes the library corvane_<name> of the current folder. USES names the folders that it builds on;
# PACKAGES are private to it.
function(corvane_library name)
    cmake_parse_arguments(ARG "" "" "USES;PACKAGES;EXCEPT" ${ARGN})
    corvane_sources(sources)
    foreach(file ${ARG_EXCEPT})
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endforeach()
    add_library(corvane_${name} STATIC ${sources})
    list(TRANSFORM ARG_USES PREPEND corvane_)
    target_link_libraries(corvane_${name} PUBLIC ${ARG_USES})
    foreach(package ${ARG_PACKAGES})
        pkg_check_modules(${package} REQUIRED QUIET IMPORTED_TARGET ${package})
        target_link_libraries(corvane_${name} PRIVATE PkgConfig::${package})
    endforeach()
endfunction()
