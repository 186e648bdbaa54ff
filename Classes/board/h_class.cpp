#include "h_class.h"

#include "kexovo.h"

void h_assert(const char* source, const char* function, int line) {
    // Counted as a failed framework assertion (the run's summary shows it), and shown.
    __KX_ASSERT(source, line, function, nullptr);
    kx_msg_utf8("Assert error", "%s function:%s line:%d", source, function, line);
}

uint32_t hc_queue_rand() { return kx_rand(); }

const POS& POS::Zero() {
    static const POS zero;
    return zero;
}
