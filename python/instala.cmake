# Installs the Python package funcion, run at install time (cmake --install,
# cpack), when the prefix is known: cpack installs under /usr whatever the
# build's prefix was, and cmake --install --prefix changes it.
# python/CMakeLists.txt sets before it: funcion_py_ficheros (the extension
# and the package's Python files), funcion_py_version (X.Y), funcion_py_sitio
# (dist for Debian's layout, site elsewhere) and funcion_py_carpeta (the
# folder under the prefix, or empty to choose it here).
#
# Debian keeps the modules that serve every Python 3, as an extension on
# the stable ABI does, in /usr/lib/python3/dist-packages; under any other
# prefix (/usr/local) its Python searches lib/python3.X/dist-packages
# alone. A tree that mirrors /usr (the TGZ's) takes /usr's layout.
if(funcion_py_carpeta STREQUAL "")
    if(funcion_py_sitio STREQUAL "dist" AND CMAKE_INSTALL_PREFIX MATCHES "(^|/)usr/?$")
        set(funcion_py_carpeta lib/python3/dist-packages)
    else()
        set(funcion_py_carpeta lib/python${funcion_py_version}/${funcion_py_sitio}-packages)
    endif()
endif()
if(IS_ABSOLUTE "${funcion_py_carpeta}")
    set(funcion_py_destino "${funcion_py_carpeta}/funcion")
else()
    set(funcion_py_destino "${CMAKE_INSTALL_PREFIX}/${funcion_py_carpeta}/funcion")
endif()
file(INSTALL ${funcion_py_ficheros} DESTINATION "${funcion_py_destino}")
