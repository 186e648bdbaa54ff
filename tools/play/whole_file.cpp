/*
 * Moves whole files between disk and a string; the filesystem calls take an error_code, so their
 * failures come back as text and not as exceptions. The reader checks kind and size before it
 * allocates, so maxBytes also bounds the memory taken. The writer finishes its temporary file
 * before renaming it.
 */
#include "whole_file.h"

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
    // This size is also the amount read: a file that shrinks before the read fails, one that grows
    // yields only its first size bytes.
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
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) ||
            !out.flush()) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "cannot write " + path + ": " + ec.message();
        // The reason is already in error, so ec may be overwritten here.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}
