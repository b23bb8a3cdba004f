#ifndef KVORINEX_RNXLINEREADER_H
#define KVORINEX_RNXLINEREADER_H

#include <cstdint>
#include <string>
#include <string_view>

#include "RnxInterfaces.h"

// A line source of the library's own that lends its lines in place instead of copying them.
class IRnxLineViewSource {
public:
    // The next line as IRnxReaderDataSource::ReadLine gives it; the view holds until the next call
    // on the source.
    virtual eRNX_ERROR ReadLineView(std::string_view& rsvLine) = 0;

protected:
    ~IRnxLineViewSource() = default;
};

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
    // The same, lent in place by the view source when there is one; the view holds until the next read.
    eRNX_ERROR ReadLine(std::string_view& rsvLine);
    // Saves the source position and line number before a look-ahead; false when the source fails.
    bool SavePosition();
    // Goes back to the saved position and line number.
    void RestorePosition();

    IRnxReaderDataSource* pSource = nullptr;
    IRnxLineViewSource* pViewSource = nullptr;   // the same source's in-place lines, or null
    std::string sViewLine;                       // the line of a source without views
    uint32_t uLineNumber = 0;
    uint64_t uSavedPosition = 0;
    uint32_t uSavedLineNumber = 0;
};

#endif
