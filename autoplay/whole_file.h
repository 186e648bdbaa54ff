// whole_file: reading and writing a tool's small output files whole. Reading is bounded (the
// files may come from anywhere); writing goes through glint::writeFileAtomically, so a failed
// write leaves an older file whole and a reader never sees half of one.
#pragma once

#include <cstdint>
#include <string>

// False with "cannot read PATH: reason" in `error` (a FIFO, a device or a folder is refused at
// once, a file larger than maxBytes unread).
bool readWholeFile(const std::string& path, uintmax_t maxBytes, std::string& text,
                   std::string& error);
// False with "cannot write PATH (reason)" in `error`.
bool writeWholeFile(const std::string& path, const std::string& text, std::string& error);
