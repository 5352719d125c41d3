# Writes the service worker with a version made of the page's files, so
# that a new build makes browsers fetch them again: cmake -DENTRADA=sw.js
# -DSALIDA=pagina/sw.js -DFICHEROS="a|b|c" -P version_sw.cmake
# The files come separated by "|", which no shell reads as a separator.
string(REPLACE "|" ";" FICHEROS "${FICHEROS}")
set(suma "")
foreach(fichero ${FICHEROS})
    file(SHA256 ${fichero} parte)
    string(APPEND suma ${parte})
endforeach()
string(SHA256 suma "${suma}")
string(SUBSTRING ${suma} 0 16 VERSION)
configure_file(${ENTRADA} ${SALIDA} @ONLY)
