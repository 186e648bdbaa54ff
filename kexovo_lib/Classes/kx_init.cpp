#include "kx_init.h"

#include <cstdio>
#include <cstring>

#include "glint/audio.h"
#include "glint/director.h"
#include "glint/texture.h"
#include "kx_ad.h"
#include "kx_fatal.h"
#include "kx_geometry.h"
#include "kx_log.h"
#include "kx_runtime.h"

namespace {

#define KX_GBK_TWO_CHARS "\xd6\xd0\xce\xc4"  // 中文
#define KX_GBK_VERSION_MISMATCH                                                    \
    "\xa1\xf1\xa1\xf1  "                                                           \
    "\xcd\xb7\xce\xc4\xbc\xfe\xd3\xeb\xbf\xe2\xce\xc4\xbc\xfe\xb2\xbb\xb6\xd4\xd3" \
    "\xa6\xa1\xa3  \xa1\xf1\xa1\xf1"  // ●●  头文件与库文件不对应。  ●●

bool g_initialised = false;
bool g_versionShown = false;

// Multi-byte text must pass through the C library's formatting untouched: every framework
// message is GBK.
bool formattingKeepsMultiByteText() {
    char buf[64];
    // The 4 bytes of text, the 3 digits of 100 and the 3 characters of _OK make 10; a C library
    // that drops or re-encodes the multi-byte part gives another count or other bytes.
    int n = std::snprintf(buf, sizeof buf, KX_GBK_TWO_CHARS "%d%s", 100, "_OK");
    static const char expected[] = KX_GBK_TWO_CHARS "100_OK";
    return n == 10 && std::strlen(buf) == 10 && std::memcmp(buf, expected, 10) == 0;
}

}  // namespace

void kx_init() {
    if (g_initialised) return;
    if (!formattingKeepsMultiByteText())
        kx_msg_gbk("Invalid NDK", "%s", "Need A NDK with CJK Support.");
    if (!kx_isApkUsingExtention()) glint::AudioEngine::shared().playEffect("nothing2play.wav");
    // Marked before the steps below, which reach geometry functions that call kx_init().
    g_initialised = true;
    __kx_install_frame_clamp();
    kx_init_ad();
    glint::Director::instance().setDisplayStats(false);
    glint::Texture::setDefaultPixelFormat(glint::PixelFormat::RGBA4444);
    kx_content_size_pos_init();
    kx_manager_send();
}

bool kx_is_initialised() { return g_initialised; }

void kx_show_version(int major, int minor) {
    if (g_versionShown) return;
    g_versionShown = true;
    __KXLOG(__FILE__, __LINE__)("\n\nV%d.%03d\n\n", major, minor);
    if (major != kKXVersionMajor || minor != kKXVersionMinor) {
        __kx_fatal_gbk("The game was built against other framework headers than this library's.",
                       "%s", KX_GBK_VERSION_MISMATCH);
    }
}
