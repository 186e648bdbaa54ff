/*
 * Puts a wrapper between SQLite and its default VFS. Constructing a FaultyDisk registers the Layer
 * as the new default, so a database opened without naming a VFS comes through Layer::open(), which
 * pairs each real file with a wrapper whose methods forward to it. read() and write() first look
 * at the switches of the living FaultyDisk, found through g_disk; write() also weighs the growth
 * of the file against the limit, using used().
 */
#include "faulty_disk.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

namespace {

// The file methods receive only a sqlite3_file, so this is their way to the switches. It is set
// before the layer is registered and cleared after it is unregistered.
FaultyDisk* g_disk = nullptr;

// A file that does not exist counts as 0 bytes, so a journal SQLite has deleted takes no room
// although its name stays in files_.
uint64_t sizeOnDisk(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

}  // namespace

// The VFS and the file wrapper: every call goes to the real file system, but for the failures.
struct FaultyDisk::Layer {
    // SQLite allocates one block of szOsFile bytes for each open file. This header sits at its
    // front, with `base` first so that the sqlite3_file pointer is also a File pointer, and the
    // real VFS's own file object follows directly after it.
    struct File {
        sqlite3_file base;
        std::string* path;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    sqlite3_io_methods methods{};

    static File* file(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* inner(sqlite3_file* f) { return file(f)->real(); }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* out, int flags,
                    int* outFlags) {
        Layer* layer = static_cast<Layer*>(vfs->pAppData);
        File* f = file(out);
        // SQLite calls xClose after a failed xOpen if pMethods is set. Keeping it null until
        // everything has succeeded spares close() from deleting a path that was never allocated.
        f->base.pMethods = nullptr;
        int rc = layer->real->xOpen(layer->real, name, f->real(), flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        f->path = new std::string(name ? name : "");
        // SQLite opens temporary files without a name; they get an empty path and are left out of
        // files_, so used() does not count them.
        if (name) {
            std::lock_guard<std::mutex> lock(g_disk->mutex_);
            g_disk->files_.insert(name);
        }
        f->base.pMethods = &layer->methods;
        return SQLITE_OK;
    }
    static int close(sqlite3_file* f) {
        // The name is not taken out of files_: the bytes of a closed file still fill the disk.
        int rc = inner(f)->pMethods->xClose(inner(f));
        delete file(f)->path;
        return rc;
    }
    static int read(sqlite3_file* f, void* out, int n, sqlite3_int64 offset) {
        if (g_disk->failReads_) return SQLITE_IOERR_READ;
        return inner(f)->pMethods->xRead(inner(f), out, n, offset);
    }
    static int write(sqlite3_file* f, const void* data, int n, sqlite3_int64 offset) {
        if (g_disk->failWrites_) return SQLITE_IOERR_WRITE;
        // The limit is read once, so a change from another thread cannot mix two values in one
        // check; 0 skips it.
        if (uint64_t limit = g_disk->limit_) {
            uint64_t end = static_cast<uint64_t>(offset) + static_cast<uint64_t>(n);
            uint64_t size = sizeOnDisk(*file(f)->path);
            // Only growth counts. With a limit of 10000, 8192 bytes used and a file of 4096,
            // writing 4096 bytes at offset 4096 gives end 8192 and growth 4096; 12288 is over the
            // limit, so the disk is full. Overwriting bytes within the file passes even when the
            // limit is already exceeded, and so does growth that lands exactly on it.
            if (end > size && g_disk->used() + (end - size) > limit) return SQLITE_FULL;
        }
        return inner(f)->pMethods->xWrite(inner(f), data, n, offset);
    }
    // Neither the switches nor the limit apply here or in the methods below: with writes failing,
    // truncating, syncing and locking still reach the real file.
    static int truncate(sqlite3_file* f, sqlite3_int64 size) {
        return inner(f)->pMethods->xTruncate(inner(f), size);
    }
    static int sync(sqlite3_file* f, int flags) {
        return inner(f)->pMethods->xSync(inner(f), flags);
    }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) {
        return inner(f)->pMethods->xFileSize(inner(f), size);
    }
    static int lock(sqlite3_file* f, int level) {
        return inner(f)->pMethods->xLock(inner(f), level);
    }
    static int unlock(sqlite3_file* f, int level) {
        return inner(f)->pMethods->xUnlock(inner(f), level);
    }
    static int checkReservedLock(sqlite3_file* f, int* out) {
        return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
    }
    static int fileControl(sqlite3_file* f, int op, void* arg) {
        return inner(f)->pMethods->xFileControl(inner(f), op, arg);
    }
    static int sectorSize(sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); }
    static int deviceCharacteristics(sqlite3_file* f) {
        return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
    }
    // The shared memory of write-ahead logging goes directly to the real VFS, past read() and
    // write(), so injected failures do not touch it.
    static int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return inner(f)->pMethods->xShmMap(inner(f), page, size, extend, out);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
        return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); }
    static int shmUnmap(sqlite3_file* f, int deleteFlag) {
        return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag);
    }
    // Memory-mapped reads would go around read(): the layer offers none.
    static int fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
        *out = nullptr;
        // Success with a null pointer tells SQLite that this page is not mapped, and it falls back
        // to xRead.
        return SQLITE_OK;
    }
    static int unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

    Layer() {
        // This has to run before the layer is registered as the default, or the lookup would find
        // the layer itself and each call would forward to itself.
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.iVersion = real->iVersion;
        // Room for both parts of the block: if File takes 16 bytes and the real object 120, SQLite
        // allocates 136 and the real object starts at byte 16.
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        vfs.zName = "orvanta-faulty-disk";
        vfs.pAppData = this;
        // SQLite links registered VFSes through this field; the copied value belongs to the real
        // one's place in that list.
        vfs.pNext = nullptr;
        vfs.xOpen = open;
        // The real file system's own calls that take the VFS find it through pAppData of theirs:
        // hand them the real one.
        vfs.xDelete = [](sqlite3_vfs* v, const char* name, int syncDir) {
            sqlite3_vfs* r = static_cast<Layer*>(v->pAppData)->real;
            return r->xDelete(r, name, syncDir);
        };
        vfs.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
            sqlite3_vfs* r = static_cast<Layer*>(v->pAppData)->real;
            return r->xAccess(r, name, flags, out);
        };
        vfs.xFullPathname = [](sqlite3_vfs* v, const char* name, int n, char* out) {
            sqlite3_vfs* r = static_cast<Layer*>(v->pAppData)->real;
            return r->xFullPathname(r, name, n, out);
        };
        vfs.xDlOpen = [](sqlite3_vfs* v, const char* name) {
            sqlite3_vfs* r = static_cast<Layer*>(v->pAppData)->real;
            return r->xDlOpen(r, name);
        };
        vfs.xDlError = [](sqlite3_vfs* v, int n, char* out) {
            sqlite3_vfs* r = static_cast<Layer*>(v->pAppData)->real;
            r->xDlError(r, n, out);
        };
        vfs.xDlSym = [](sqlite3_vfs* v, void* handle, const char* name) {
            sqlite3_vfs* r = static_cast<Layer*>(v->pAppData)->real;
            return r->xDlSym(r, handle, name);
        };
        vfs.xDlClose = [](sqlite3_vfs* v, void* handle) {
            sqlite3_vfs* r = static_cast<Layer*>(v->pAppData)->real;
            r->xDlClose(r, handle);
        };
        vfs.xRandomness = [](sqlite3_vfs* v, int n, char* out) {
            sqlite3_vfs* r = static_cast<Layer*>(v->pAppData)->real;
            return r->xRandomness(r, n, out);
        };
        vfs.xSleep = [](sqlite3_vfs* v, int micros) {
            sqlite3_vfs* r = static_cast<Layer*>(v->pAppData)->real;
            return r->xSleep(r, micros);
        };
        vfs.xCurrentTime = [](sqlite3_vfs* v, double* out) {
            sqlite3_vfs* r = static_cast<Layer*>(v->pAppData)->real;
            return r->xCurrentTime(r, out);
        };
        vfs.xGetLastError = [](sqlite3_vfs* v, int n, char* out) {
            sqlite3_vfs* r = static_cast<Layer*>(v->pAppData)->real;
            return r->xGetLastError(r, n, out);
        };
        vfs.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* out) {
            sqlite3_vfs* r = static_cast<Layer*>(v->pAppData)->real;
            return r->xCurrentTimeInt64(r, out);
        };
        vfs.xSetSystemCall = nullptr;
        vfs.xGetSystemCall = nullptr;
        vfs.xNextSystemCall = nullptr;
        // The three system-call entries cleared above belong to version 3 of the interface;
        // announcing at most 2 keeps SQLite from using them.
        if (vfs.iVersion > 2) vfs.iVersion = 2;

        // Version 2 adds the shared-memory methods and version 3 xFetch and xUnfetch, so all
        // entries below are in force.
        methods.iVersion = 3;
        methods.xClose = close;
        methods.xRead = read;
        methods.xWrite = write;
        methods.xTruncate = truncate;
        methods.xSync = sync;
        methods.xFileSize = fileSize;
        methods.xLock = lock;
        methods.xUnlock = unlock;
        methods.xCheckReservedLock = checkReservedLock;
        methods.xFileControl = fileControl;
        methods.xSectorSize = sectorSize;
        methods.xDeviceCharacteristics = deviceCharacteristics;
        methods.xShmMap = shmMap;
        methods.xShmLock = shmLock;
        methods.xShmBarrier = shmBarrier;
        methods.xShmUnmap = shmUnmap;
        methods.xFetch = fetch;
        methods.xUnfetch = unfetch;
    }
};

FaultyDisk::FaultyDisk() {
    if (g_disk) std::abort();  // one at a time: it replaces the default file system
    g_disk = this;
    // Layer's constructor looks up the current default, and the registration after it replaces
    // that default.
    layer_ = std::make_unique<Layer>();
    sqlite3_vfs_register(&layer_->vfs, 1);
}

FaultyDisk::~FaultyDisk() {
    // Members are destroyed after this body, so the layer still exists while SQLite unlinks it.
    sqlite3_vfs_unregister(&layer_->vfs);
    g_disk = nullptr;
}

// Takes the mutex itself, so it must not be called with it held. Sizes are read afresh from the
// file system, and the set counts a file opened several times once.
uint64_t FaultyDisk::used() const {
    std::lock_guard<std::mutex> lock(mutex_);
    uint64_t total = 0;
    for (const std::string& path : files_) total += sizeOnDisk(path);
    return total;
}
