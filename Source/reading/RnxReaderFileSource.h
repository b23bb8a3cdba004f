#ifndef KVORINEX_RNXREADERFILESOURCE_H
#define KVORINEX_RNXREADERFILESOURCE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "RnxInterfaces.h"
#include "RnxLineReader.h"

// One line-source block kept from source to source of a run: a source takes it when it opens and
// gives it back when it closes, so a run over many small files maps and faults one block instead of
// one per file. The owner releases it when the run ends.
class CRnxBlockKeeper {
public:
    static constexpr size_t BlockSize = 256 * 1024;     // bytes read from a file at once
    static constexpr size_t BlockAlignment = 4096;
    struct BlockDeleter {
        void operator()(char* pBlock) const;
    };
    using Block = std::unique_ptr<char[], BlockDeleter>;

    static Block NewBlock();
    // The kept block, or a new one when none is kept.
    Block Take();
    // Keeps the block for the next source (one block at most).
    void Give(Block&& rpBlock);
    // Frees the kept block.
    void Release() { pKept.reset(); }

private:
    Block pKept;
};

// Line source over a file. The file is read in large blocks and split at line feeds in the block,
// so a line costs no stream call and no allocation once the caller's string has its capacity.
class CRnxReaderFileSource : public IRnxReaderDataSource, public IRnxLineViewSource {
public:
    static constexpr size_t MaxLineLength = 4095;       // longer lines are refused
    static constexpr size_t BlockSize = CRnxBlockKeeper::BlockSize;

    explicit CRnxReaderFileSource(const std::string& rsPath);   // opens nothing
    ~CRnxReaderFileSource() override;
    CRnxReaderFileSource(const CRnxReaderFileSource&) = delete;
    CRnxReaderFileSource& operator=(const CRnxReaderFileSource&) = delete;

    // Opens the path for reading (binary, shared); eRNX_E_FILE_NOT_FOUND when it cannot be opened.
    eRNX_ERROR Open() override;
    eRNX_ERROR Close() override;
    eRNX_ERROR GetName(std::string& rsName) override;
    // Next non-empty line with every CR removed. A line of more than 4095 characters gives
    // eRNX_E_FILE_READ_ERROR and an empty line; the rest of it up to its line feed is discarded.
    eRNX_ERROR ReadLine(std::string& rsLine) override;
    // The same line as ReadLine; a line whole in the block whose only carriage return, if any, stands
    // right before its line feed is lent from the block, any other goes through ReadLine into a string
    // of the source.
    eRNX_ERROR ReadLineView(std::string_view& rsvLine) override;
    bool IsGood() override;
    // Byte offset of the next unread byte; false when no file is open or the file failed.
    bool GetPosition(uint64_t& ruPosition) override;
    // Clears the end and failure states and continues at a byte offset.
    void SetPosition(const uint64_t& ruPosition) override;
    // Blocks come from and go back to the keeper (not owned; null: each open allocates its own).
    void SetBlockKeeper(CRnxBlockKeeper* pKeeper) { pBlockKeeper = pKeeper; }

private:
    bool Fill();   // reads the next block; false at the end of the file or on a read error

    FILE* pFile = nullptr;
    CRnxBlockKeeper::Block pBlock;    // BlockSize bytes while the file is open
    CRnxBlockKeeper* pBlockKeeper = nullptr;
    std::string sPath;
    std::string sViewCopy;            // a lent line that could not be lent from the block
    uint64_t uBlockOffset = 0;        // file offset of pBlock[0]
    size_t uBegin = 0;                // next unread byte in the block
    size_t uEnd = 0;                  // bytes held in the block
    bool bEnd = false;                // end state: the end of the file was reached
    bool bFailed = false;             // not open, a failed open, read or seek
};

#endif
