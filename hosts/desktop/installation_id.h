// The device id a host without a hardware id gives the configuration form (the desktop, the
// page): 32 random hex digits made once per installation and kept in the user-default store.
#pragma once

#include <string>

namespace orvanta {

std::string installationId();

}  // namespace orvanta
