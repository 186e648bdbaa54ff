// kexovo fatal configuration errors: the framework's answer to content or set-up that leaves the
// app unusable (a sheet in a format we cannot read, a frame name delivered twice, a sprite built
// with interleaved states). The player sees the message, the director ends at the end of the
// frame and the host's loop then exits normally; nothing is thrown and nothing crashes.
#pragma once

#include "kx_log.h"

// Shows the formatted GBK text in a message box with an empty title (through kx_msg_gbk, so a
// burst of errors shows one box) and ends the director.
void __kx_fatal_gbk(const char* format, ...) KX_PRINTF_FORMAT(1, 2);
