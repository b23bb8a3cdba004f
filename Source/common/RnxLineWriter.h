#ifndef KVORINEX_RNXLINEWRITER_H
#define KVORINEX_RNXLINEWRITER_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Line counting over an output file. Never closes the file: the writer that opened it does.
class CRnxLineWriter {
public:
    explicit CRnxLineWriter(FILE* pOutput = nullptr) : pFile(pOutput) {}
    virtual ~CRnxLineWriter();   // flushes a held file and forgets it

    // Deletes the writer; nothing for null.
    static void Release(CRnxLineWriter* pWriter);

    // Writes a block and adds its line feeds to the count; false when there is no file or the
    // write fails or is short (nothing is counted then). An empty block writes nothing: true.
    bool Write(const char* pData, size_t uLength);

    FILE* pFile = nullptr;
    uint64_t uLinesWritten = 0;
};

#endif
