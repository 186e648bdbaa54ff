// A separate process for the record tests: saves records, or reads back the stored one, through
// the real PageData and store (the writable directory comes from ORVANTA_WRITABLE_DIR).
//
//   record_store_tool write K   saves the record pattern K once
//   record_store_tool hammer    saves patterns 1, 2, 3, ... until killed
//   record_store_tool dump      prints the loaded record as hex
//   record_store_tool exit K    changes the shared record to pattern K without saving, then
//                               ends the program the way the engine does
//   record_store_tool own K     claims the folder as the game does (a second game finds it
//                               taken and saves nothing), saves pattern K, prints "owned" or
//                               "refused" and the title page's notice, then waits to be killed
#include "glint/director.h"
#include "glint/file_utils.h"
#include "glint/folder_lock.h"
#include "glint/user_default.h"
#include "record/PageData.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "record_pattern.h"

int main(int argc, char** argv) {
    std::string what = argc > 1 ? argv[1] : "";
    if (what == "own" && argc > 2) {
        glint::FolderClaim claim = glint::claimFolder(glint::FileUtils::shared().writablePath());
        if (!claim.owned) glint::UserDefault::refuseSharedWrites("taken by " + claim.owner);
        PageData* data = PageData::shareInstance();
        fillPattern(data->record(), static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)));
        data->save();
        std::printf("%s\n%s\n", claim.owned ? "owned" : "refused", data->takeNotice().c_str());
        std::fflush(stdout);
        for (;;) pause();
    }
    PageData data;
    if (what == "write" && argc > 2) {
        fillPattern(data.record(), static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)));
        data.save();
        std::_Exit(0);  // no save at exit: what is stored is what save() wrote
    }
    if (what == "hammer") {
        for (uint32_t k = 1;; ++k) {
            fillPattern(data.record(), k);
            data.save();
            // Tells the test that a save has completed, so its kill lands after one at least.
            if (k == 1) {
                std::printf("saved\n");
                std::fflush(stdout);
            }
        }
    }
    if (what == "exit" && argc > 2) {
        fillPattern(*PageData::shareData(),
                    static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)));
        glint::Director::instance().end();
        glint::Director::instance().mainLoop(1.f / 60);
        std::_Exit(0);
    }
    if (what == "dump") {
        data.load();
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&data.record());
        for (int i = 0; i < PlayerRecord::kSize; ++i) std::printf("%02x", bytes[i]);
        std::printf("\n");
        std::fflush(stdout);
        std::_Exit(0);
    }
    return 2;
}
