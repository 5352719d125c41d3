# Copies the page's HTML from ENTRADA to SALIDA without the indentation
# of its lines: the browser reads the same page, in fewer bytes (the page
# has no preformatted text with lines to keep).
file(READ ${ENTRADA} texto)
string(REGEX REPLACE "\n[ ]+" "\n" texto "${texto}")
file(WRITE ${SALIDA} "${texto}")
