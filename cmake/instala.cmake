# Installation (header, library, programs, CMake package, pkg-config file)
# and the packages. Included only with FUNCION_INSTALL, which is on when
# this is the top-level project: a parent project that builds the module
# inside its own tree keeps its install tree and packages to itself.
include(CMakePackageConfigHelpers)

install(TARGETS funcion EXPORT funcionTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(FUNCION_PROGRAMS)
    install(TARGETS consola grafica RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
set(funcion_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/funcion)
install(EXPORT funcionTargets NAMESPACE funcion:: DESTINATION ${funcion_cmake_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/funcionConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/funcionConfig.cmake
                              INSTALL_DESTINATION ${funcion_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/funcionConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/funcionConfig.cmake
              ${PROJECT_BINARY_DIR}/funcionConfigVersion.cmake
        DESTINATION ${funcion_cmake_dir})
# The prefix relative to the .pc file, so that an install with --prefix works.
file(RELATIVE_PATH funcion_pc_a_raiz /raiz/${CMAKE_INSTALL_LIBDIR}/pkgconfig /raiz)
# What a program linking the library needs besides it: with the shared
# library only when linking statically (Libs.private); with the static one
# always, since there is nothing else to link.
if(funcion_tipo STREQUAL "STATIC_LIBRARY")
    set(funcion_pc_libs "Libs: -L\${libdir} -lfuncion -lstdc++ -lm")
else()
    set(funcion_pc_libs "Libs: -L\${libdir} -lfuncion\nLibs.private: -lstdc++ -lm")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/funcion.pc.in ${PROJECT_BINARY_DIR}/funcion.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/funcion.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The licence: LICENSE beside the documentation, and the same terms as a
# Debian copyright file (machine-readable format, where MIT is "Expat"),
# made from LICENSE so that its text stands in one place. Each DEB carries
# it as share/doc/<package>/copyright.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(READ ${PROJECT_SOURCE_DIR}/LICENSE funcion_licencia)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" funcion_licencia_titular "${funcion_licencia}")
set(funcion_licencia_titular ${CMAKE_MATCH_1})
string(FIND "${funcion_licencia}" "Permission is hereby granted" funcion_licencia_inicio)
string(SUBSTRING "${funcion_licencia}" ${funcion_licencia_inicio} -1 funcion_licencia)
string(STRIP "${funcion_licencia}" funcion_licencia)
# Continuation lines open with a blank; an empty line is " ." there.
string(REPLACE "\n\n" "\n.\n" funcion_licencia "${funcion_licencia}")
string(REPLACE "\n" "\n " funcion_licencia "${funcion_licencia}")
string(CONCAT funcion_copyright
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: funcion\n"
       "\n"
       "Files: *\n"
       "Copyright: ${funcion_licencia_titular}\n"
       "License: Expat\n"
       " ${funcion_licencia}\n")
file(WRITE ${PROJECT_BINARY_DIR}/copyright "${funcion_copyright}")
install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Packages: cpack -G DEB (installs under /usr) or -G TGZ in the build tree.
set(FUNCION_MAINTAINER "funcion developers <funcion@example.org>"
    CACHE STRING "Maintainer named in the packages")
set(CPACK_PACKAGE_NAME funcion)
set(CPACK_PACKAGE_VENDOR funcion)
set(CPACK_PACKAGE_CONTACT ${FUNCION_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}: library and programs")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "A small module that builds an expression tree from a function of x typed as text,\n"
       "checks its structure and evaluates it at one point or at many; the console\n"
       "program consola and the plotter grafica on top of it.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# With the Python extension (FUNCION_PYTHON) the DEB is two packages:
# funcion as without it, and python3-funcion with the Python package. The
# extension holds the module itself, so neither needs the other, and a C
# user is not made to install Python and NumPy, nor a Python user the
# programs. The extension is built on the stable ABI, one file for Python
# 3.11 and every later one: python3-funcion asks for python3 (>= 3.11) and
# puts the package in /usr/lib/python3/dist-packages, Debian's folder for
# modules that serve every Python 3 (python/instala.cmake). The TGZ stays
# one tree.
if(FUNCION_PYTHON AND funcion_python_depende)
    set(CPACK_DEB_COMPONENT_INSTALL ON)
    set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME funcion)
    set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-funcion)
    set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
    set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS ${funcion_python_depende})
    # CPack puts one summary line on both: what each holds opens its text.
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
    set(CPACK_DEBIAN_UNSPECIFIED_DESCRIPTION
        "The library, its header and the programs.\n${CPACK_PACKAGE_DESCRIPTION}")
    string(CONCAT CPACK_DEBIAN_PYTHON_DESCRIPTION
           "The Python package funcion, for python3 and NumPy.\n"
           "It compiles a function of x typed as text, reports its faults with their\n"
           "positions, and evaluates it over NumPy arrays with the C library's exact\n"
           "values, on threads and in dask.array.map_blocks.")
    # Its own copyright file, where Debian looks for that package's.
    install(FILES ${PROJECT_BINARY_DIR}/copyright
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_PYTHON_PACKAGE_NAME}
            COMPONENT python)
endif()
include(CPack)
