// whole_file: reading and writing a tool's small output files whole. A file is written through
// a temporary file beside it and renamed into place, so a failed write leaves an older file
// whole and a reader never sees half of one.
#pragma once

#include <cstdint>
#include <string>

// False with "cannot read PATH: reason" (or "PATH is larger than N bytes") in `error`.
bool readWholeFile(const std::string& path, uintmax_t maxBytes, std::string& text,
                   std::string& error);
// False with "cannot write PATH: reason" in `error`.
bool writeWholeFile(const std::string& path, const std::string& text, std::string& error);
