// Linked into executables of the sanitizer build only.
//
// GL drivers (Mesa's llvmpipe through LLVM and ICU, D-Bus through SDL) keep a few allocations
// for the life of the library. When the library is unloaded at shutdown, the leak checker can
// no longer name it, and its reports cannot be told apart from ours. Never unloading shared
// objects keeps the names, so tests/lsan_drivers.supp can silence exactly those libraries and
// nothing of our own.
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
