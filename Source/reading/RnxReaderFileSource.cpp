#include "RnxReaderFileSource.h"

#include <cstring>
#include <new>

#include "RnxPlatform.h"

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define KVORINEX_LINE_SCAN_SSE2 1
#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif
#endif

namespace {

#if defined(KVORINEX_LINE_SCAN_SSE2)
inline unsigned LowestBit(unsigned uMask)
{
#if defined(_MSC_VER) && !defined(__clang__)
    unsigned long uIndex = 0;
    _BitScanForward(&uIndex, uMask);
    return static_cast<unsigned>(uIndex);
#else
    return static_cast<unsigned>(__builtin_ctz(uMask));
#endif
}
#endif

// The first line feed or carriage return in [p, pEnd), or pEnd: one pass over the line finds both
// its end and whether it holds a carriage return.
const char* FindLineEnd(const char* p, const char* const pEnd)
{
#if defined(KVORINEX_LINE_SCAN_SSE2)
    const __m128i vFeed = _mm_set1_epi8('\n');
    const __m128i vReturn = _mm_set1_epi8('\r');
    while (pEnd - p >= 32) {
        const __m128i vA = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i vB = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const unsigned uA = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(vA, vFeed), _mm_cmpeq_epi8(vA, vReturn))));
        const unsigned uB = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(vB, vFeed), _mm_cmpeq_epi8(vB, vReturn))));
        const unsigned uBoth = uA | (uB << 16);
        if (uBoth != 0)
            return p + LowestBit(uBoth);
        p += 32;
    }
    if (pEnd - p >= 16) {
        const __m128i vA = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned uA = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(vA, vFeed), _mm_cmpeq_epi8(vA, vReturn))));
        if (uA != 0)
            return p + LowestBit(uA);
        p += 16;
    }
#endif
    for (; p < pEnd; ++p)
        if (*p == '\n' || *p == '\r')
            return p;
    return pEnd;
}

} // namespace

void CRnxBlockKeeper::BlockDeleter::operator()(char* pBlock) const
{
    ::operator delete[](pBlock, std::align_val_t(BlockAlignment));
}

// The block starts on a page boundary: the kernel copies into an aligned block several times faster.
CRnxBlockKeeper::Block CRnxBlockKeeper::NewBlock()
{
    return Block(static_cast<char*>(::operator new[](BlockSize, std::align_val_t(BlockAlignment))));
}

CRnxBlockKeeper::Block CRnxBlockKeeper::Take()
{
    if (pKept)
        return std::move(pKept);
    return NewBlock();
}

void CRnxBlockKeeper::Give(Block&& rpBlock)
{
    if (!pKept)
        pKept = std::move(rpBlock);
    rpBlock.reset();
}

CRnxReaderFileSource::CRnxReaderFileSource(const std::string& rsPath) : sPath(rsPath) {}

CRnxReaderFileSource::~CRnxReaderFileSource()
{
    if (pFile)
        std::fclose(pFile);
}

eRNX_ERROR CRnxReaderFileSource::Open()
{
    Close();
    uBlockOffset = 0;
    uBegin = uEnd = 0;
    bEnd = false;
    pFile = RnxFileOpen(sPath, "rb");
    if (!pFile) {
        bFailed = true;
        return eRNX_E_FILE_NOT_FOUND;
    }
    // The blocks are read straight into our own buffer; a stdio buffer would only copy twice.
    std::setvbuf(pFile, nullptr, _IONBF, 0);
    pBlock = pBlockKeeper ? pBlockKeeper->Take() : CRnxBlockKeeper::NewBlock();
    bFailed = false;
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderFileSource::Close()
{
    if (pFile) {
        std::fclose(pFile);
        pFile = nullptr;
    }
    else {
        bFailed = true;
    }
    // A facade may hold many closed sources: the block is only kept while the file is open.
    if (pBlockKeeper && pBlock)
        pBlockKeeper->Give(std::move(pBlock));
    pBlock.reset();
    uBegin = uEnd = 0;
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderFileSource::GetName(std::string& rsName)
{
    rsName = sPath;
    return eRNX_S_OK;
}

bool CRnxReaderFileSource::Fill()
{
    uBlockOffset += uEnd;
    uBegin = uEnd = 0;
    const size_t uRead = std::fread(pBlock.get(), 1, BlockSize, pFile);
    if (uRead == 0) {
        bEnd = true;
        if (std::ferror(pFile))
            bFailed = true;
        return false;
    }
    uEnd = uRead;
    return true;
}

eRNX_ERROR CRnxReaderFileSource::ReadLine(std::string& rsLine)
{
    rsLine.clear();
    if (!pFile || bFailed)
        return eRNX_E_FILE_READ_ERROR;

    for (;;) {
        bool bTooLong = false;
        bool bLineEnd = false;
        while (!bLineEnd) {
            if (uBegin == uEnd && !Fill())
                break;   // end of the file: what was gathered ends the line
            const char* pStart = pBlock.get() + uBegin;
            const size_t uAvailable = uEnd - uBegin;
            const char* pFeed = static_cast<const char*>(std::memchr(pStart, '\n', uAvailable));
            const size_t uTake = pFeed ? size_t(pFeed - pStart) : uAvailable;
            uBegin += uTake + (pFeed ? 1 : 0);
            bLineEnd = pFeed != nullptr;
            if (bTooLong)
                continue;   // the rest of an over-long line is dropped up to its line feed
            // Append the segment without its carriage returns.
            const char* pPos = pStart;
            const char* const pStop = pStart + uTake;
            while (pPos < pStop) {
                const char* pReturn = static_cast<const char*>(std::memchr(pPos, '\r', size_t(pStop - pPos)));
                const size_t uChunk = pReturn ? size_t(pReturn - pPos) : size_t(pStop - pPos);
                if (uChunk > MaxLineLength - rsLine.size()) {
                    bTooLong = true;
                    rsLine.clear();
                    break;
                }
                rsLine.append(pPos, uChunk);
                pPos += uChunk + (pReturn ? 1 : 0);
            }
        }
        if (bFailed) {
            rsLine.clear();
            return eRNX_E_FILE_READ_ERROR;
        }
        if (bTooLong)
            return eRNX_E_FILE_READ_ERROR;
        if (!rsLine.empty() || bEnd)
            return eRNX_S_OK;
        // An empty line (or one of carriage returns only) is skipped.
    }
}

eRNX_ERROR CRnxReaderFileSource::ReadLineView(std::string_view& rsvLine)
{
    while (pFile && !bFailed) {
        const char* const pStart = pBlock.get() + uBegin;
        const char* const pEnd = pBlock.get() + uEnd;
        const char* const pStop = FindLineEnd(pStart, pEnd);
        // A line ends at its line feed, or at a carriage return right before it; a line that runs
        // past the block or holds a carriage return of its own is read by ReadLine.
        size_t uEndLength;
        if (pStop == pEnd)
            break;
        if (*pStop == '\n')
            uEndLength = 1;
        else if (pEnd - pStop >= 2 && pStop[1] == '\n')
            uEndLength = 2;
        else
            break;
        const size_t uLength = size_t(pStop - pStart);
        if (uLength > MaxLineLength)
            break;
        uBegin += uLength + uEndLength;
        if (uLength != 0) {
            rsvLine = std::string_view(pStart, uLength);
            return eRNX_S_OK;
        }
        // An empty line (or a carriage return alone) is skipped, as ReadLine does.
    }
    const eRNX_ERROR eResult = ReadLine(sViewCopy);
    rsvLine = sViewCopy;
    return eResult;
}

bool CRnxReaderFileSource::IsGood()
{
    return !bEnd;
}

bool CRnxReaderFileSource::GetPosition(uint64_t& ruPosition)
{
    if (!pFile || bFailed)
        return false;
    ruPosition = uBlockOffset + uBegin;
    return true;
}

void CRnxReaderFileSource::SetPosition(const uint64_t& ruPosition)
{
    bEnd = false;
    bFailed = false;
    if (!pFile) {
        bFailed = true;
        return;
    }
    std::clearerr(pFile);
    // A position inside the block in hand (the usual look-ahead) needs no seek.
    if (ruPosition >= uBlockOffset && ruPosition <= uBlockOffset + uEnd) {
        uBegin = size_t(ruPosition - uBlockOffset);
        return;
    }
    uBegin = uEnd = 0;
    if (ruPosition > uint64_t(INT64_MAX) || RnxFileSeek(pFile, int64_t(ruPosition), SEEK_SET) != 0) {
        bFailed = true;
        uBlockOffset = 0;
        return;
    }
    uBlockOffset = ruPosition;
}
