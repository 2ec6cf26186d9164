#pragma once
// Faults injected under SQLite: a file system layer (a VFS over the default one, made the default while
// a SqliteFaults lives) that answers reads, writes or syncs of chosen files with an error, the way a
// full or failing disk does. Only files whose path holds `where` are touched, so parallel tests and
// other connections go on as normal.
#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

namespace vt {

class SqliteFaults {
public:
    enum class Fault { none, fullOnWrite, ioErrorOnRead, cannotOpen };

    explicit SqliteFaults(std::string where) {
        std::lock_guard lock(mutex());
        state().where = std::move(where);
        state().fault = Fault::none;
        real() = sqlite3_vfs_find(nullptr);
        vfs_ = *real();
        vfs_.zName = "vt-faults";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real()->szOsFile;
        vfs_.xOpen = &SqliteFaults::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SqliteFaults() {
        sqlite3_vfs_register(real(), 1);
        sqlite3_vfs_unregister(&vfs_);
    }
    SqliteFaults(const SqliteFaults&) = delete;
    SqliteFaults& operator=(const SqliteFaults&) = delete;

    void set(Fault f) { state().fault = f; }

private:
    struct File {
        sqlite3_file base;
        bool watched;
        sqlite3_file* realFile() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    struct State {
        std::string where;
        std::atomic<Fault> fault{Fault::none};
    };
    static State& state() {
        static State s;
        return s;
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static sqlite3_vfs*& real() {
        static sqlite3_vfs* v = nullptr;
        return v;
    }
    static File* of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* inner(sqlite3_file* f) { return of(f)->realFile(); }
    static bool faulty(sqlite3_file* f, Fault which) { return of(f)->watched && state().fault == which; }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        File* f = of(file);
        f->base.pMethods = nullptr;
        f->watched = name && std::strstr(name, state().where.c_str()) != nullptr;
        if (f->watched && state().fault == Fault::cannotOpen) return SQLITE_CANTOPEN;
        int rc = real()->xOpen(real(), name, f->realFile(), flags, outFlags);
        if (rc == SQLITE_OK) f->base.pMethods = methods(f->realFile()->pMethods);
        return rc;
    }

    // Every call goes on to the real file's own methods; reads, writes and syncs can fail first.
    static const sqlite3_io_methods* methods(const sqlite3_io_methods* realMethods) {
        static sqlite3_io_methods m;
        static std::once_flag once;
        std::call_once(once, [&] {
            m = *realMethods;
            m.xClose = [](sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); };
            m.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
                if (faulty(f, Fault::ioErrorOnRead)) return SQLITE_IOERR_READ;
                return inner(f)->pMethods->xRead(inner(f), p, n, at);
            };
            m.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
                if (faulty(f, Fault::fullOnWrite)) return SQLITE_FULL;
                return inner(f)->pMethods->xWrite(inner(f), p, n, at);
            };
            m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return inner(f)->pMethods->xTruncate(inner(f), size); };
            m.xSync = [](sqlite3_file* f, int flags) {
                if (faulty(f, Fault::fullOnWrite)) return SQLITE_IOERR_FSYNC;
                return inner(f)->pMethods->xSync(inner(f), flags);
            };
            m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return inner(f)->pMethods->xFileSize(inner(f), size); };
            m.xLock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xLock(inner(f), l); };
            m.xUnlock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xUnlock(inner(f), l); };
            m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
            };
            m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return inner(f)->pMethods->xFileControl(inner(f), op, arg);
            };
            m.xSectorSize = [](sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); };
            m.xDeviceCharacteristics = [](sqlite3_file* f) {
                return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
            };
            m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                return inner(f)->pMethods->xShmMap(inner(f), page, size, extend, out);
            };
            m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
            };
            m.xShmBarrier = [](sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); };
            m.xShmUnmap = [](sqlite3_file* f, int del) { return inner(f)->pMethods->xShmUnmap(inner(f), del); };
            // Memory-mapped reads would pass the fault by: none are offered.
            m.iVersion = 2;
            m.xFetch = nullptr;
            m.xUnfetch = nullptr;
        });
        return &m;
    }

    sqlite3_vfs vfs_{};
};

}  // namespace vt
