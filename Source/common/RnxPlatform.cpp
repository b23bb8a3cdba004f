// 64-bit file offsets also on 32-bit POSIX targets; must precede every system header.
#if !defined(_WIN32) && !defined(_FILE_OFFSET_BITS)
#  define _FILE_OFFSET_BITS 64
#endif

#include "RnxPlatform.h"

#include <cerrno>
#include <cmath>
#include <ctime>

#if defined(_WIN32)
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  include <windows.h>
#  include <direct.h>
#  include <io.h>
#  include <sys/stat.h>
#  include <sys/types.h>
#else
#  include <sys/stat.h>
#  include <sys/types.h>
#  include <unistd.h>
#endif

#ifndef KVORINEX_VERSION_MAJOR
#  define KVORINEX_VERSION_MAJOR 0
#endif
#ifndef KVORINEX_VERSION_MINOR
#  define KVORINEX_VERSION_MINOR 0
#endif
#ifndef KVORINEX_VERSION_PATCH
#  define KVORINEX_VERSION_PATCH 0
#endif
#ifndef KVORINEX_VERSION_TWEAK
#  define KVORINEX_VERSION_TWEAK 0
#endif

namespace {

// Set only by tests, which run single-threaded.
bool g_bFixedUtc = false;
// Separate from the UTC flag: one clock can be fixed while the other still runs.
bool g_bFixedLocal = false;
RNX_SYSTEMTIME g_oFixedUtc = {};
RNX_SYSTEMTIME g_oFixedLocal = {};

#if !defined(_WIN32)
// std::tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 becomes year
// 2024, month 1.
void FillSystemTime(const std::tm& roTm, long iNanoseconds, RNX_SYSTEMTIME& roTime)
{
    roTime.uYear = static_cast<uint16_t>(roTm.tm_year + 1900);
    roTime.uMonth = static_cast<uint16_t>(roTm.tm_mon + 1);
    roTime.uDayOfWeek = static_cast<uint16_t>(roTm.tm_wday);   // 0 = Sunday, as on Windows
    roTime.uDay = static_cast<uint16_t>(roTm.tm_mday);
    roTime.uHour = static_cast<uint16_t>(roTm.tm_hour);
    roTime.uMinute = static_cast<uint16_t>(roTm.tm_min);
    // A leap second (tm_sec 60) is folded into 59 as Windows does not know it.
    roTime.uSecond = static_cast<uint16_t>(roTm.tm_sec > 59 ? 59 : roTm.tm_sec);
    // Truncates rather than rounds: 999999999 ns gives 999, so the field never reaches 1000 and no
    // carry into the seconds is needed.
    roTime.uMilliseconds = static_cast<uint16_t>(iNanoseconds / 1000000L);
}

// Seconds and milliseconds come from a single clock reading, so the fraction belongs to the second
// it is stored with.
void ReadClock(bool bLocal, RNX_SYSTEMTIME& roTime)
{
    timespec oNow = {};
    clock_gettime(CLOCK_REALTIME, &oNow);
    std::tm oTm = {};
    const time_t iSeconds = oNow.tv_sec;
    // The _r variants write into the local oTm instead of a static buffer shared between threads.
    const std::tm* pTm = bLocal ? localtime_r(&iSeconds, &oTm) : gmtime_r(&iSeconds, &oTm);
    if (pTm == nullptr) {
        // A failed conversion yields an all-zero time; month 0 and day 0 tell it apart from a real
        // date.
        roTime = RNX_SYSTEMTIME{};
        return;
    }
    FillSystemTime(oTm, oNow.tv_nsec, roTime);
}
#else
// Windows already counts months from 1 and gives the full year, so the fields need no offsets
// here.
void CopySystemTime(const SYSTEMTIME& roWin, RNX_SYSTEMTIME& roTime)
{
    roTime.uYear = roWin.wYear;
    roTime.uMonth = roWin.wMonth;
    roTime.uDayOfWeek = roWin.wDayOfWeek;
    roTime.uDay = roWin.wDay;
    roTime.uHour = roWin.wHour;
    roTime.uMinute = roWin.wMinute;
    roTime.uSecond = roWin.wSecond;
    roTime.uMilliseconds = roWin.wMilliseconds;
}
#endif

char AsciiLower(char cValue)
{
    return (cValue >= 'A' && cValue <= 'Z') ? static_cast<char>(cValue - 'A' + 'a') : cValue;
}

// On POSIX a backslash is an ordinary file name character, so only '/' counts there.
bool IsSeparator(char cValue)
{
#if defined(_WIN32)
    return cValue == '\\' || cValue == '/';
#else
    return cValue == '/';
#endif
}

}  // namespace

void RnxGetSystemTime(RNX_SYSTEMTIME& roTime)
{
    if (g_bFixedUtc) {
        roTime = g_oFixedUtc;
        return;
    }
#if defined(_WIN32)
    SYSTEMTIME oWin;
    GetSystemTime(&oWin);
    CopySystemTime(oWin, roTime);
#else
    ReadClock(false, roTime);
#endif
}

void RnxGetLocalTime(RNX_SYSTEMTIME& roTime)
{
    if (g_bFixedLocal) {
        roTime = g_oFixedLocal;
        return;
    }
#if defined(_WIN32)
    SYSTEMTIME oWin;
    GetLocalTime(&oWin);
    CopySystemTime(oWin, roTime);
#else
    ReadClock(true, roTime);
#endif
}

// Every call sets both clocks: a null pointer releases that clock even if an earlier call had
// fixed it. The times are copied, so the caller's structs need not outlive the call.
void RnxSetFixedClock(const RNX_SYSTEMTIME* pUtc, const RNX_SYSTEMTIME* pLocal)
{
    g_bFixedUtc = pUtc != nullptr;
    g_oFixedUtc = pUtc != nullptr ? *pUtc : RNX_SYSTEMTIME{};
    g_bFixedLocal = pLocal != nullptr;
    g_oFixedLocal = pLocal != nullptr ? *pLocal : RNX_SYSTEMTIME{};
}

uint32_t RnxGetTickCount()
{
#if defined(_WIN32)
    return static_cast<uint32_t>(GetTickCount());
#else
    timespec oNow = {};
    // The monotonic clock does not jump when the wall clock is set, which keeps differences
    // between two readings meaningful.
    clock_gettime(CLOCK_MONOTONIC, &oNow);
    // Wraps after ~49.7 days like GetTickCount.
    const uint64_t uMs = static_cast<uint64_t>(oNow.tv_sec) * 1000u +
                         static_cast<uint64_t>(oNow.tv_nsec) / 1000000u;
    // Keeps the low 32 bits. Unsigned subtraction still gives the elapsed time across one wrap:
    // from 4294967290 to 5 is 11 ms.
    return static_cast<uint32_t>(uMs);
#endif
}

void RnxGetModuleFileVersion(uint32_t& ruMajor, uint32_t& ruMinor, uint32_t& ruBuild, uint32_t& ruRevision)
{
    // The build stamps the same four numbers that a Windows version resource would carry.
    ruMajor = KVORINEX_VERSION_MAJOR;
    ruMinor = KVORINEX_VERSION_MINOR;
    ruBuild = KVORINEX_VERSION_PATCH;
    ruRevision = KVORINEX_VERSION_TWEAK;
}

FILE* RnxFileOpen(const std::string& rsPath, const char* pMode)
{
    if (pMode == nullptr)
        return nullptr;
#if defined(_WIN32)
    return std::fopen(rsPath.c_str(), pMode);
#else
    // Durability comes from RnxFileCommit instead.
    char aMode[16];
    size_t uLength = 0;
    // Stops at 15 kept characters so that the terminator always fits in aMode.
    for (const char* p = pMode; *p != '\0' && uLength + 1 < sizeof(aMode); ++p) {
        if (*p != 'c')
            aMode[uLength++] = *p;
    }
    aMode[uLength] = '\0';
    return std::fopen(rsPath.c_str(), aMode);
#endif
}

bool RnxFileCommit(FILE* pFile)
{
    if (pFile == nullptr)
        return false;
    // Must come before the sync: fflush hands the stdio buffer to the operating system, and fsync
    // or _commit can only push out what has already arrived there.
    if (std::fflush(pFile) != 0)
        return false;
#if defined(_WIN32)
    return _commit(_fileno(pFile)) == 0;
#else
    const int iFd = fileno(pFile);
    if (iFd < 0)
        return false;
    return fsync(iFd) == 0;
#endif
}

int RnxFileSeek(FILE* pFile, int64_t iOffset, int iOrigin)
{
    if (pFile == nullptr)
        return -1;
#if defined(_WIN32)
    return _fseeki64(pFile, iOffset, iOrigin);
#else
    // off_t is 64 bits wide even on 32-bit targets because of _FILE_OFFSET_BITS at the top;
    // without it the cast would cut offsets beyond 2 GiB.
    return fseeko(pFile, static_cast<off_t>(iOffset), iOrigin);
#endif
}

int64_t RnxFileTell(FILE* pFile)
{
    if (pFile == nullptr)
        return -1;
#if defined(_WIN32)
    return static_cast<int64_t>(_ftelli64(pFile));
#else
    const off_t iPos = ftello(pFile);
    return iPos < 0 ? -1 : static_cast<int64_t>(iPos);
#endif
}

#if defined(_WIN32)
namespace {

// Shared by the path and stream lookups. roId is written only on success, so it keeps its old
// value when false is returned.
bool FileIdFromHandle(HANDLE hFile, RnxFileId& roId)
{
    BY_HANDLE_FILE_INFORMATION oInfo;
    // Directories also count as FILE_TYPE_DISK, hence the separate attribute test.
    if (hFile == INVALID_HANDLE_VALUE || GetFileType(hFile) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(hFile, &oInfo) || (oInfo.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    roId.uDevice = oInfo.dwVolumeSerialNumber;
    roId.uIndex = (static_cast<uint64_t>(oInfo.nFileIndexHigh) << 32) | oInfo.nFileIndexLow;
    return true;
}

} // namespace
#endif

bool RnxGetPathFileId(const std::string& rsPath, RnxFileId& roId)
{
    if (rsPath.empty())
        return false;
#if defined(_WIN32)
    // Access 0 is enough to query the file's information without opening its contents, and the
    // share flags let others read, write or delete it meanwhile.
    const HANDLE hFile = CreateFileA(rsPath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    const bool bFound = FileIdFromHandle(hFile, roId);
    CloseHandle(hFile);
    return bFound;
#else
    struct stat oStat;
    // stat follows symbolic links, so a link and its target give the same identity.
    if (stat(rsPath.c_str(), &oStat) != 0 || !S_ISREG(oStat.st_mode))
        return false;
    roId.uDevice = static_cast<uint64_t>(oStat.st_dev);
    roId.uIndex = static_cast<uint64_t>(oStat.st_ino);
    return true;
#endif
}

bool RnxGetStreamFileId(FILE* pFile, RnxFileId& roId)
{
    if (pFile == nullptr)
        return false;
#if defined(_WIN32)
    return FileIdFromHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(pFile))), roId);
#else
    struct stat oStat;
    const int iFd = fileno(pFile);
    if (iFd < 0 || fstat(iFd, &oStat) != 0 || !S_ISREG(oStat.st_mode))
        return false;
    roId.uDevice = static_cast<uint64_t>(oStat.st_dev);
    roId.uIndex = static_cast<uint64_t>(oStat.st_ino);
    return true;
#endif
}

// Creates only the last path component; a missing parent comes back as an error such as ENOENT.
int RnxMakeDirectory(const std::string& rsPath)
{
#if defined(_WIN32)
    const int iResult = _mkdir(rsPath.c_str());
#else
    const int iResult = mkdir(rsPath.c_str(), 0777);
#endif
    if (iResult == 0)
        return 0;
    // Saved at once, because the stat call inside RnxIsDirectory may overwrite errno.
    const int iError = errno;
    if (iError == EEXIST && RnxIsDirectory(rsPath))
        return 0;
    // 0 means success to the caller, so a failure that left errno at 0 is reported as EINVAL.
    return iError != 0 ? iError : EINVAL;
}

bool RnxIsDirectory(const std::string& rsPath)
{
    if (rsPath.empty())
        return false;
#if defined(_WIN32)
    struct _stat64 oStat;
    return _stat64(rsPath.c_str(), &oStat) == 0 && (oStat.st_mode & _S_IFDIR) != 0;
#else
    struct stat oStat;
    return stat(rsPath.c_str(), &oStat) == 0 && S_ISDIR(oStat.st_mode);
#endif
}

// A null pointer sorts before any string, and two nulls are equal. "abc" against "ABD" gives 0 for
// a count of 2 and -1 for a count of 3.
int RnxStrNICmp(const char* pA, const char* pB, size_t uCount)
{
    if (pA == pB || uCount == 0)
        return 0;
    if (pA == nullptr)
        return -1;
    if (pB == nullptr)
        return 1;
    for (size_t u = 0; u < uCount; ++u) {
        // Compared as unsigned, so bytes above 127 sort after ASCII whether or not char is signed.
        const unsigned char uA = static_cast<unsigned char>(AsciiLower(pA[u]));
        const unsigned char uB = static_cast<unsigned char>(AsciiLower(pB[u]));
        if (uA != uB)
            return static_cast<int>(uA) - static_cast<int>(uB);
        // Both strings end here, since the bytes were equal; reading on would pass their
        // terminators.
        if (uA == '\0')
            break;
    }
    return 0;
}

bool RnxIsNaN(double dValue)
{
    return std::isnan(dValue);
}

bool RnxIsFinite(double dValue)
{
    return std::isfinite(dValue);
}

char RnxPathSeparator()
{
#if defined(_WIN32)
    return '\\';
#else
    return '/';
#endif
}

std::string RnxJoinPath(const std::string& rsDirectory, const std::string& rsName)
{
    // Also guards the back() call below, which needs a non-empty string, and keeps a relative name
    // from turning into one under the root.
    if (rsDirectory.empty())
        return rsName;
    std::string sPath;
    sPath.reserve(rsDirectory.size() + 1 + rsName.size());
    sPath = rsDirectory;
    // "out" and "a.txt" give "out/a.txt" on POSIX, and so does "out/". A separator at the start of
    // rsName is not removed.
    if (!IsSeparator(sPath.back()))
        sPath += RnxPathSeparator();
    sPath += rsName;
    return sPath;
}
