// Shared set-up of the sheet, sprite and layer tests: the services fixture (private directory,
// clock, captured boxes and log) plus a fresh director and empty sheet registries for every
// case, and writers for small sprite sheets and their textures.
#pragma once

#include <string>
#include <vector>

#include "glint/backends/headless_runner.h"
#include "glint/geometry.h"
#include "services_fixture.h"

// One frame of a test sheet, as a packer writes it.
struct SheetFrameSpec {
    std::string name;
    glint::Rect rect;      // on the texture, top-left origin
    glint::Point offset;   // of the trimmed picture's centre from the untrimmed centre, y up
    glint::Size source;    // untrimmed size
    bool rotated = false;  // format 2 only
};

// A sheet file: its format and, when not empty, the texture it names.
struct SheetSpec {
    int format = 2;
    std::string textureFileName;
    std::vector<SheetFrameSpec> frames;
};

class SheetsTest : public ServicesTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A window of `frame` pixels showing the 768 x 1280 design without borders, with the screen
    // geometry computed for it.
    void useWindow(glint::Size frame);
    // Writes the sheet's property list under name (relative to the test directory).
    void writeSheet(const std::string& name, const SheetSpec& sheet);
    // Writes a w x h PNG of one colour.
    void writePng(const std::string& name, int w, int h);
    // A sheet with the texture its name implies ("a.plist" -> "a.png", 256 x 256).
    void writeSheetWithTexture(const std::string& name, const SheetSpec& sheet);

    glint::HeadlessRunner runner;
};

// The 768 x 1280 canvas frame the layout examples use: a 200 x 100 element trimmed out of the
// design canvas, its centre (100, 200) off the canvas centre.
SheetFrameSpec canvasFrame(const std::string& name, glint::Rect rect = {0, 0, 200, 100},
                           glint::Point offset = {100, 200});
