// A scratch folder per fuzzing process, emptied before every run. It lies below
// $KVORINEX_FUZZ_SCRATCH (default /dev/shm, else the system's temporary folder), one level down
// from a folder of its own, so that a file name that climbs out of it still lands in ours.
// With KVORINEX_FUZZ_KEEP set, the folder of the last run is kept for a look at its files.
#ifndef KVORINEX_FUZZ_SCRATCH_H
#define KVORINEX_FUZZ_SCRATCH_H

#include <cerrno>
#include <csignal>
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

// Folders of fuzzing processes that ended without cleaning up (a crash skips the exit handlers).
inline void RemoveDeadSiblings(const std::filesystem::path& roBase)
{
    std::error_code oError;
    for (const auto& roEntry : std::filesystem::directory_iterator(roBase, oError)) {
        const std::string sName = roEntry.path().filename().string();
        const std::string sPrefix = "kvorinex-fuzz-";
        if (sName.compare(0, sPrefix.size(), sPrefix) != 0 || sName.size() == sPrefix.size() ||
            sName.find_first_not_of("0123456789", sPrefix.size()) != std::string::npos)
            continue;
        const long lPid = std::strtol(sName.c_str() + sPrefix.size(), nullptr, 10);
        if (lPid > 0 && lPid != static_cast<long>(getpid()) && kill(static_cast<pid_t>(lPid), 0) != 0 &&
            errno == ESRCH)
            std::filesystem::remove_all(roEntry.path(), oError);
    }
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
        RemoveDeadSiblings(oBase);
        Root() = oBase / ("kvorinex-fuzz-" + std::to_string(getpid()));
        if (!std::getenv("KVORINEX_FUZZ_KEEP"))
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
