// The facts every host without a Java side answers alike (the desktop, the page): the
// application id (the setting app_id, else the host's default), the device id (32 random hex
// digits made once per installation and kept in the user-default store, never a hardware id),
// the version and the title. The rest of the facts are each host's own.
#pragma once

#include <string>

namespace orvanta {

// The installation id (made and stored at the first call).
std::string installationId();
// The file name a shared picture may take from what the framework asks for (getSDCardPath's
// argument): only its last part, never "." or ".."; empty when nothing is left.
std::string shareFileName(const char* asked);
// The answer of `method` when it is one of the facts above, into out; false otherwise.
bool commonHostFact(const std::string& method, const char* defaultAppId, std::string* out);

}  // namespace orvanta
