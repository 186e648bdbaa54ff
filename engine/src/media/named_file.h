// named_file: how every media loader loads a file by name — found on the search paths, read
// whole, parsed; a failure is logged once with the kind of file, its path and the reason, and
// the reason is passed on to the caller.
#pragma once

#include "glint/file_utils.h"
#include "glint/log.h"
#include "glint/property_list.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace glint {

// Logs a failed load (nothing when value holds one) and passes its reason on; value back.
template <class T>
std::optional<T> reportLoad(std::optional<T> value, const char* kind, const std::string& path,
                            const std::string& why, std::string* error) {
    if (!value) {
        logError("%s %s: %s", kind, path.c_str(), why.c_str());
        if (error) *error = why;
    }
    return value;
}

// A text format: parse(text, &why) -> std::optional<T>.
template <class T, class Parse>
std::optional<T> loadNamedText(const std::string& name, const char* kind, std::string* error,
                               Parse parse) {
    std::string why;
    const std::string path = FileUtils::shared().fullPathForName(name);
    std::optional<T> value;
    if (auto bytes = readFileBytes(path, &why))
        value = parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                      &why);
    return reportLoad(std::move(value), kind, path, why, error);
}

// A property list read as `kind`: parse(root, &why) -> std::optional<T>. A file that is no
// property list is reported as one (by loadPropertyListFile).
template <class T, class Parse>
std::optional<T> loadNamedPropertyList(const std::string& name, const char* kind,
                                       std::string* error, Parse parse) {
    std::string why;
    auto root = loadPropertyListFile(name, &why);
    if (!root) {
        if (error) *error = why;
        return std::nullopt;
    }
    return reportLoad(parse(*root, &why), kind, FileUtils::shared().fullPathForName(name), why,
                      error);
}

}  // namespace glint
