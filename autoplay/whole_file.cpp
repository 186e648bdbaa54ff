#include "whole_file.h"

#include "glint/file_utils.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

bool readWholeFile(const std::string& path, uintmax_t maxBytes, std::string& text,
                   std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "cannot read " + path + ": it is a folder";
        return false;
    }
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path + ": " + ec.message();
        return false;
    }
    if (size > maxBytes) {
        error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    text.assign(static_cast<size_t>(size), '\0');
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool writeWholeFile(const std::string& path, const std::string& text, std::string& error) {
    std::string reason;
    if (glint::writeFileAtomically(path, text.data(), text.size(), &reason)) return true;
    error = "cannot write " + path + " (" + reason + ")";
    return false;
}
