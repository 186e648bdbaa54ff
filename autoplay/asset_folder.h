// asset_folder: where a tool, a test or the desktop host finds the generated asset pack.
#pragma once

#include <string>

// ORVANTA_ASSET_DIR, else "assets" beside the binary's folder (the build tree's layout:
// build/bin/orvanta-cli reads build/assets).
std::string assetDirectory();
// Whether `dir` holds the asset pack (its first sprite sheet is there, a regular file).
bool assetPackIn(const std::string& dir);
