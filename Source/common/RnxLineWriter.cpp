#include "RnxLineWriter.h"

#include <cstring>

#include "RnxPlatform.h"

CRnxLineWriter::~CRnxLineWriter()
{
    // The writer that opened the file closes it; here it is only flushed, durably, as a file opened
    // with the commit flag is.
    if (pFile != nullptr)
        RnxFileCommit(pFile);
    pFile = nullptr;
}

void CRnxLineWriter::Release(CRnxLineWriter* pWriter)
{
    delete pWriter;
}

bool CRnxLineWriter::Write(const char* pData, size_t uLength)
{
    if (pFile == nullptr)
        return false;
    if (uLength == 0)
        return true;
    if (pData == nullptr)
        return false;
    const size_t uWritten = std::fwrite(pData, 1, uLength, pFile);
    if (uWritten != uLength || std::ferror(pFile) != 0)
        return false;
    uint64_t uFeeds = 0;
    const char* const pEnd = pData + uLength;
    for (const char* p = pData;
         (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(pEnd - p)))) != nullptr; ++p)
        ++uFeeds;
    uLinesWritten += uFeeds;
    return true;
}
