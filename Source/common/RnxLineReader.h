#ifndef KVORINEX_RNXLINEREADER_H
#define KVORINEX_RNXLINEREADER_H

#include <cstdint>
#include <string>

#include "RnxInterfaces.h"

// Line counting over a data source, with one saved position for a look-ahead.
class CRnxLineReader {
public:
    CRnxLineReader() = default;
    explicit CRnxLineReader(IRnxReaderDataSource* pDataSource) : pSource(pDataSource) {}
    virtual ~CRnxLineReader();   // does nothing to the source

    // Reads the next line and counts it when the read succeeds with a non-empty line (a last line
    // without a line end, which comes with IsGood() false, included; the empty end-of-source read
    // is not counted). Without a source: eRNX_E_FILE_READ_ERROR.
    eRNX_ERROR ReadLine(std::string& rsLine);
    // Saves the source position and line number before a look-ahead; false when the source fails.
    bool SavePosition();
    // Goes back to the saved position and line number.
    void RestorePosition();

    IRnxReaderDataSource* pSource = nullptr;
    uint32_t uLineNumber = 0;
    uint64_t uSavedPosition = 0;
    uint32_t uSavedLineNumber = 0;
};

#endif
