/*
 * Writes byte strings to disk, reporting failure on stderr, and wraps ready-made entries in an XML
 * property list.
 */
#include "file_out.h"

#include <cstdio>
#include <fstream>

namespace assetgen {

bool write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    // Closing flushes the buffer, so a late write error still reaches the state tested below.
    out.close();
    if (!out) std::fprintf(stderr, "orvanta-assetgen: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

std::string plist_document(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" +
           entries + "</dict>\n</plist>\n";
}

}  // namespace assetgen
