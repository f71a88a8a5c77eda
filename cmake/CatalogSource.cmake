# cmake -DCATALOG=velmoria.mo -DNAME=JapaneseCatalog -DSOURCE=out.cpp -P CatalogSource.cmake
# Writes a C++ source file that holds a compiled message catalog as a TCatalog (cli/Catalogs.h).
file(READ ${CATALOG} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(([^,]*,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE ${SOURCE}.new
     "// Made by the build from ${CATALOG}.\n#include \"cli/Catalogs.h\"\n\nnamespace {\n"
     "const unsigned char Bytes[] = {\n    ${bytes}\n};\n} // namespace\n\n"
     "const TCatalog ${NAME} = {Bytes, sizeof Bytes};\n")
file(RENAME ${SOURCE}.new ${SOURCE})
