/*
 * Wraps glint's file calls so that a failure comes back as false plus a message.
 */
#include "whole_file.h"

#include "glint/file_utils.h"

bool readWholeFile(const std::string& path, uintmax_t maxBytes, std::string& text,
                   std::string& error) {
    // Where size_t has 32 bits, a bare cast would turn a limit of 4 GiB into 0, so larger limits
    // are clamped.
    const size_t cap = maxBytes > SIZE_MAX ? SIZE_MAX : static_cast<size_t>(maxBytes);
    std::optional<std::vector<uint8_t>> bytes = glint::readFileBytes(path, &error, cap);
    if (!bytes) return false;
    text.assign(bytes->begin(), bytes->end());
    return true;
}

bool writeWholeFile(const std::string& path, const std::string& text, std::string& error) {
    std::string reason;
    if (glint::writeFileAtomically(path, text.data(), text.size(), &reason)) return true;
    error = "cannot write " + path + " (" + reason + ")";
    return false;
}
