set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
    # GCC 12 sees overlapping copies in plain std::string concatenation.
    add_compile_options(-Wno-restrict)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL Clang)
    # A component's own Update(float) or Init(...) hides the base's on purpose, as GCC's -Wall allows.
    add_compile_options(-Wno-overloaded-virtual)
endif()

set(CORVANE_SANITIZERS "" CACHE STRING "Sanitizers to build with, as for -fsanitize=")
if(CORVANE_SANITIZERS)
    add_compile_options(-fsanitize=${CORVANE_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${CORVANE_SANITIZERS})
    if(CORVANE_FUZZ)
        # RapidJSON offsets its empty stack's null pointer; fuzz/ubsan.supp lets that one place pass.
        add_compile_options(-fsanitize-recover=pointer-overflow)
    endif()
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # With relative paths, all checkouts of the project share one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()
add_link_options(LINKER:--as-needed)
