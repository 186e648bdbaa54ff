// Writing the pack's files that are not pictures: property lists, font descriptions, sounds.
#pragma once

#include <string>

namespace assetgen {

// Writes `bytes` as the whole of `path`; false (with a message on stderr) on failure.
bool write_file(const std::string& path, const std::string& bytes);

// An XML property list whose top-level dictionary holds `entries`, already written as
// tab-indented <key> and value lines.
std::string plist_document(const std::string& entries);

}  // namespace assetgen
