// kexovo fatal configuration errors: the framework's answer to content or set-up that leaves the
// app unusable (a sheet in a format we cannot read, a frame name delivered twice, a sprite built
// with interleaved states, settings that do not decode). The player sees the message, the
// director ends at the end of the frame with a failure status (the process exits non-zero), and
// the host's loop then exits; nothing is thrown and nothing crashes.
#pragma once

#include "kx_log.h"

// Title of the box of a fatal error.
inline constexpr const char* kKXFatalTitle = "Orvanta Burst must close";

// Shows the formatted GBK text of `format` with the English line of `english` under it (both
// formatted from the same arguments, so `english` takes the same conversions in the same order)
// in a message box titled kKXFatalTitle (through kx_msg_gbk, so a burst of errors shows one
// box), and ends the director with exit status 1.
void __kx_fatal_gbk(const char* english, const char* format, ...) KX_PRINTF_FORMAT(2, 3);
