#ifndef KVORINEX_RNXPLATFORM_H
#define KVORINEX_RNXPLATFORM_H

// The operating-system and C runtime services the library uses, in one place,
// so that the rest of the code is the same on Windows and POSIX. Internal.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

struct RNX_SYSTEMTIME {            // like the Windows SYSTEMTIME
    uint16_t uYear, uMonth, uDayOfWeek, uDay, uHour, uMinute, uSecond, uMilliseconds;
};

void RnxGetSystemTime(RNX_SYSTEMTIME& roTime);   // UTC now
void RnxGetLocalTime(RNX_SYSTEMTIME& roTime);    // local now
// Tests fix the clock: non-null pointers replace UTC/local time until called again with nulls.
void RnxSetFixedClock(const RNX_SYSTEMTIME* pUtc, const RNX_SYSTEMTIME* pLocal);
uint32_t RnxGetTickCount();                       // milliseconds since an arbitrary start (monotonic clock)

// File version of the module: the project's four-part CMake version.
void RnxGetModuleFileVersion(uint32_t& ruMajor, uint32_t& ruMinor, uint32_t& ruBuild, uint32_t& ruRevision);

// fopen with the Windows commit flag: "wbc" -> "wb", "a+bc" -> "a+b" (any 'c' is dropped; glibc gives 'c' another meaning).
FILE* RnxFileOpen(const std::string& rsPath, const char* pMode);
// Flush and make durable (fflush + fsync of the descriptor); false on failure.
bool RnxFileCommit(FILE* pFile);
int RnxFileSeek(FILE* pFile, int64_t iOffset, int iOrigin);   // fseeko, 64-bit
int64_t RnxFileTell(FILE* pFile);                              // ftello, 64-bit; -1 on failure

// Identity of a regular file (device and file index): the same for every path that names it.
struct RnxFileId {
    uint64_t uDevice = 0;
    uint64_t uIndex = 0;
    bool operator<(const RnxFileId& roOther) const
    {
        return uDevice != roOther.uDevice ? uDevice < roOther.uDevice : uIndex < roOther.uIndex;
    }
};
// False when the path or stream is not an existing regular file (a directory, device or pipe).
bool RnxGetPathFileId(const std::string& rsPath, RnxFileId& roId);
bool RnxGetStreamFileId(FILE* pFile, RnxFileId& roId);

// _mkdir: 0 on success, else the errno value; EEXIST is returned as 0 only when the path is a directory.
int RnxMakeDirectory(const std::string& rsPath);
bool RnxIsDirectory(const std::string& rsPath);

int RnxStrNICmp(const char* pA, const char* pB, size_t uCount);  // _strnicmp, ASCII case folding, locale-free
bool RnxIsNaN(double dValue);
bool RnxIsFinite(double dValue);

char RnxPathSeparator();                                          // '/' on POSIX, '\\' on Windows
// Joins directory and name with the platform separator; an empty directory gives the name alone;
// no second separator when the directory already ends with one.
std::string RnxJoinPath(const std::string& rsDirectory, const std::string& rsName);

#endif
