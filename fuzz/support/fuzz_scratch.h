// A scratch folder per fuzzing process, emptied before every run. It lies below
// $KVORINEX_FUZZ_SCRATCH (default /dev/shm, else the system's temporary folder), one level down
// from a folder of its own, so that a file name that climbs out of it still lands in ours.
#ifndef KVORINEX_FUZZ_SCRATCH_H
#define KVORINEX_FUZZ_SCRATCH_H

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzzscratch {

inline std::filesystem::path& Root()
{
    static std::filesystem::path oRoot;
    return oRoot;
}

inline void RemoveRoot()
{
    std::error_code oError;
    if (!Root().empty())
        std::filesystem::remove_all(Root(), oError);
}

// The emptied work folder of this run.
inline std::string Fresh()
{
    namespace fs = std::filesystem;
    if (Root().empty()) {
        const char* pBase = std::getenv("KVORINEX_FUZZ_SCRATCH");
        std::error_code oError;
        fs::path oBase = pBase && *pBase ? fs::path(pBase)
                         : fs::is_directory("/dev/shm", oError) ? fs::path("/dev/shm")
                                                                : fs::temp_directory_path();
        Root() = oBase / ("kvorinex-fuzz-" + std::to_string(getpid()));
        std::atexit(RemoveRoot);
    }
    std::error_code oError;
    fs::remove_all(Root(), oError);
    fs::create_directories(Root() / "work", oError);
    if (oError) {
        std::fprintf(stderr, "fuzz: cannot create the scratch folder %s\n", (Root() / "work").c_str());
        std::abort();
    }
    return (Root() / "work").string();
}

// Files outside the work folder: a written name climbed out of the output directory.
inline bool Escaped()
{
    std::error_code oError;
    for (const auto& roEntry : std::filesystem::directory_iterator(Root(), oError))
        if (roEntry.path().filename() != "work")
            return true;
    return false;
}

} // namespace fuzzscratch

#endif
