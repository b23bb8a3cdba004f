#ifndef KVORINEX_RNXREADERBASE_H
#define KVORINEX_RNXREADERBASE_H

#include <cstdint>
#include <string>

#include "CErrorHandler.h"
#include "RnxErrors.h"
#include "RnxInterfaces.h"
#include "RnxKeywordInterpreter.h"
#include "RnxLineReader.h"
#include "RnxReaderTypes.h"
#include "RnxRecords.h"

// Common base of the per-file-type readers: the line loop over one data source, the switch between
// header and data sections, the one header check at the first data line, the reporting of every
// problem a line handler returns, the set of labels seen, the time window and the skipping of
// records outside it.
//
// The output: each derived reader keeps its own typed pointer to the host's output of its file
// type (set through its own SetOutput) and stores the same pointer in pHostOutput here through
// SetOutputPointer, so that code of the base and of the facade can ask HasOutput() without knowing
// the type. pHostOutput is never dereferenced by the base.
class CRnxReaderBase : public CErrorHandler, public CRnxKeywordInterpreter {
public:
    explicit CRnxReaderBase(uint32_t uReaderFileType);
    CRnxReaderBase(const CRnxReaderBase&) = delete;
    CRnxReaderBase& operator=(const CRnxReaderBase&) = delete;

    // slot 0: deletes the line reader if one exists.
    ~CRnxReaderBase() override;
    // slot 1: one run over the source, or the rest of it after a pause.
    virtual eRNX_ERROR Read(uint32_t& ruStatus);
    // slot 2: base part: new line reader over the source, source rewound. Readers extend it.
    virtual eRNX_ERROR Begin(uint32_t& ruStatus);
    // slot 3: the line loop.
    virtual eRNX_ERROR ReadLines(uint32_t& ruStatus);
    // slot 4: base part: deletes the line reader. Readers replace or extend it.
    virtual void Finish(uint32_t& ruStatus);
    // slot 5: section switch, header check, label handling and reporting of one line.
    virtual eRNX_ERROR InterpretLine(const std::string& rsLine, uint8_t& ruHeaderChecked,
                                     CRnxLineReader* pLineReader, RNX_ERRORINFO& roInfo, uint32_t& ruStatus);
    // slot 6: handles one line by its label; 0 or the code to report for the line.
    virtual eRNX_ERROR InterpretLabel(const std::string& rsLine, eRNX_LABEL eLabel, CRnxLineReader* pLineReader,
                                      RNX_ERRORINFO& roInfo, uint32_t& ruStatus) = 0;
    // slot 7: reports missing labels at the first data line.
    virtual void CheckHeader(uint32_t& ruStatus, RNX_ERRORINFO& roInfo) = 0;
    // slot 8: with an output registered, status = the output's OnState(section).
    virtual void NotifyState(uint32_t& ruStatus, const uint32_t& ruSection) = 0;
    // slot 9: on resume, the rest of a record that a pause interrupted, before the next line.
    virtual void ResumeRecord(uint32_t& ruStatus, RNX_ERRORINFO& roInfo);

    // Sets the first listener; with a source set, also takes the source's name.
    void SetErrorListener(IRnxErrorListener* pErrorListener);
    // An all-zero epoch leaves that end open; an epoch without time system or not valid is refused
    // with eRNX_W_DATA_INVALID and leaves that end open. The first failure, else 0.
    eRNX_ERROR SetEpochRange(const RNX_DATETIME& roFirst, const RNX_DATETIME& roLast);
    bool IsInTimeWindow(const RNX_DATETIME& roEpoch) const;

    // Skip the remaining lines of an observation epoch outside the window (count = lines left).
    eRNX_ERROR SkipEpochLines(int16_t& riCount, const uint32_t& ruEpochFlag, CRnxLineReader& roLineReader);
    // Skip the continuation lines of a meteorological/auxiliary record (count = values left).
    eRNX_ERROR SkipRecordLines(int64_t& riCount, CRnxLineReader& roLineReader);
    // Skip the message lines of an SBAS record (count = message bytes left).
    eRNX_ERROR SkipSbasRecordLines(int64_t& riCount, CRnxLineReader& roLineReader);

    // Label mask: one bit per label id 1-40; other ids are never marked and never seen.
    bool IsLabelSeen(uint32_t uLabel) const
    {
        return uLabel >= 1 && uLabel <= 40 && (uLabelMask & (uint64_t(1) << uLabel)) != 0;
    }
    void MarkLabelSeen(uint32_t uLabel)
    {
        if (uLabel >= 1 && uLabel <= 40)
            uLabelMask |= uint64_t(1) << uLabel;
    }

    bool HasOutput() const { return pHostOutput != nullptr; }
    void SetOutputPointer(void* pOutput) { pHostOutput = pOutput; }
    bool IsSilent() const { return (uOptions & eRNX_RO_SILENT) != 0; }

    uint32_t uOptions = eRNX_RO_APPLY_PHASE_SHIFTS;   // eRNX_READEROPTION bits
    uint32_t uOptions2 = 0;                           // eRNX_READEROPTION2 bits
    RNX_DATETIME oFirstEpoch;                         // start of the window, all zero = open
    RNX_DATETIME oLastEpoch;                          // end of the window, all zero = open
    IRnxReaderDataSource* pSource = nullptr;          // not owned
    uint32_t uFileType = 0;                           // eRNX_FILETYPE, fixed by the reader
    uint32_t uSection = eRNX_SECTION_NONE;            // 0 none yet, 1 header, 2 data
    RNX_LEAPSECONDS oLeapSeconds;                     // own copy for time conversions
    uint32_t uSatSystem = 0;                          // eRNX_SATSYSTEM from RINEX VERSION / TYPE
    uint64_t uLabelMask = 0;                          // bit n = label id n handled without error
    CRnxLineReader* pLineReader = nullptr;            // owned; null when no run is under way
    uint8_t uHeaderChecked = 0;                       // 1 once the header check has run
    void* pHostOutput = nullptr;                      // the host's output (see above), not owned

    // Run bookkeeping of the line loop (after the fields above).
    uint8_t uFinished = 0;          // 1 once Finish ran: a later Read neither finishes nor reads again
    uint8_t uPendingLine = 0;       // 1 when a pause at a section change left its line unhandled
    std::string sPendingLine;       // that line, handled first on resume
    std::string sLine;              // line buffer of the loop, reused for every line
    std::string sSkipLine;          // line buffer of the skip helpers (the loop's line is in use then)
    bool bSkipReachedEnd = false;   // the last skip ended at the end of the source

private:
    // The record skips: each continuation line counts down (length - iFixed) / iWidth values.
    eRNX_ERROR SkipContinuationLines(int64_t& riCount, CRnxLineReader& roLineReader, int64_t iFixed, int64_t iWidth);
};

#endif
