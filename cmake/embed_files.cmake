# cmake -DOUTPUT=<file> -DFILES=<a;b;...> -P embed_files.cmake
#
# Writes a C++ fragment of { "name", R"(text)" } entries, one for each file, to be included in an array.
set(content "")
foreach(file ${FILES})
    get_filename_component(name ${file} NAME)
    file(READ ${file} text)
    string(APPEND content "{\"${name}\", R\"corvane_embedded(${text})corvane_embedded\"},\n")
endforeach()
file(WRITE ${OUTPUT}.new "${content}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
