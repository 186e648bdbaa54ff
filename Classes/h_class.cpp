#include "h_class.h"

#include "kexovo.h"

void h_assert(const char* source, const char* function, int line) {
    // Counted and logged as a failed framework assertion, so the run's assertion summary shows it.
    __KX_ASSERT(source, line, function, nullptr);
}

uint32_t hc_queue_rand() { return kx_rand(); }

const POS& POS::Zero() {
    static const POS zero;
    return zero;
}
