# What every target of the project gets: standard C++17 without extensions,
# the compiler's warnings (errors with FUNCION_WERROR), and the sanitizers
# or the fuzzer's instrumentation when one of those builds is chosen.

if(MSVC)
    set(funcion_avisos /W4)
    set(funcion_avisos_error /WX)
else()
    # GCC and Clang take the same set.
    set(funcion_avisos -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
    set(funcion_avisos_error -Werror)
endif()

# The instrumentation of a libFuzzer build goes on every target, so that the
# fuzz targets link the very objects that the library is made of; only the
# fuzz targets themselves link the fuzzer's main (-fsanitize=fuzzer).
set(funcion_fuzz_compila -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                         -g)
set(funcion_fuzz_enlaza -fsanitize=address,undefined)

function(funcion_configura objetivo)
    set_target_properties(${objetivo} PROPERTIES CXX_STANDARD 17 CXX_STANDARD_REQUIRED ON
                                                 CXX_EXTENSIONS OFF)
    target_compile_options(${objetivo} PRIVATE ${funcion_avisos})
    if(FUNCION_WERROR)
        target_compile_options(${objetivo} PRIVATE ${funcion_avisos_error})
    endif()
    if(FUNCION_SANITIZE)
        target_compile_options(${objetivo} PRIVATE -fsanitize=address,undefined
                                                   -fno-sanitize-recover=all -fno-omit-frame-pointer)
        target_link_options(${objetivo} PRIVATE -fsanitize=address,undefined)
    endif()
    if(FUNCION_TSAN)
        target_compile_options(${objetivo} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
        target_link_options(${objetivo} PRIVATE -fsanitize=thread)
    endif()
    if(FUNCION_FUZZ)
        target_compile_options(${objetivo} PRIVATE ${funcion_fuzz_compila})
        target_link_options(${objetivo} PRIVATE ${funcion_fuzz_enlaza})
    endif()
endfunction()

# A layer that the doors share (the front end, the plot engine): its
# objects as a target of their own, `nombre`_objetos, which the Python
# extension holds itself beside the module's, so that it needs no
# libfuncion; and the static library `nombre` of those objects, linked to
# the module, for the programs, the page and the tests. Position-
# independent, so that a shared library may hold them.
function(funcion_capa nombre)
    add_library(${nombre}_objetos OBJECT ${ARGN})
    target_include_directories(${nombre}_objetos PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
                                                        ${PROJECT_SOURCE_DIR}/include)
    set_target_properties(${nombre}_objetos PROPERTIES POSITION_INDEPENDENT_CODE ON)
    funcion_configura(${nombre}_objetos)

    add_library(${nombre} STATIC $<TARGET_OBJECTS:${nombre}_objetos>)
    target_include_directories(${nombre} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${nombre} PUBLIC funcion::funcion)
    funcion_configura(${nombre})
endfunction()
