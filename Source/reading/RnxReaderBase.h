#ifndef KVORINEX_RNXREADERBASE_H
#define KVORINEX_RNXREADERBASE_H

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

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

    // Takes the version code and system of a RINEX VERSION / TYPE record; eRNX_E_FORMAT_VERSION_NOT_SUPPORTED
    // (nothing taken) for a code below uLowestCode or above the readers' last.
    eRNX_ERROR AdoptVersionType(const RNX_RINEXVERSIONTYPE& roVersionType, uint32_t uLowestCode);
    // Reports a code for another label than the line's own (header checks); the info keeps its label.
    void ReportForLabel(RNX_ERRORINFO& roInfo, eRNX_LABEL eLabel, eRNX_ERROR eCode) const;
    // The header check's rule: each label of the list not seen is reported with the code, in list
    // order; true when one was missing.
    bool ReportMissingLabels(RNX_ERRORINFO& roInfo, std::initializer_list<eRNX_LABEL> aLabels, eRNX_ERROR eCode) const;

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

    // One line handed to a label handler (see CRnxLabelRouter).
    struct LabelLine {
        const std::string& rsLine;
        eRNX_LABEL eLabel;
        CRnxLineReader* pLineReader;
        RNX_ERRORINFO& roInfo;
        uint32_t& ruStatus;
    };
    // Handlers every reader's routing table starts from: an unknown label is a read error in the data
    // section, else 100 (an empty line 0); a label of another file type is 100; a line with nothing to deliver is 0.
    eRNX_ERROR ReadUnknownLabel(const LabelLine& roLine);
    eRNX_ERROR ReadForeignLabel(const LabelLine& roLine);
    eRNX_ERROR ReadNothing(const LabelLine& roLine);

    // The delivery rule of every reader: with an output the status is 0, then the output's answer
    // unless silent.
    template <typename TOutput, typename... TParams, typename... TArgs>
    void Deliver(TOutput* pOutput, uint32_t& ruStatus, eRNX_READSTATUS (TOutput::*pfnCall)(TParams...),
                 TArgs&&... args) const
    {
        if (pOutput == nullptr)
            return;
        ruStatus = eRNX_READ_CONTINUE;
        if (!IsSilent())
            ruStatus = (pOutput->*pfnCall)(std::forward<TArgs>(args)...);
    }

    // A line the source refused inside a record (longer than 4095 characters, dropped up to its line
    // feed) still counts as a line; it is reported with 2 under its own number.
    void ReportLostLine(CRnxLineReader& roLineReader) const;

    // The continuation lines of a header list while fnParse(line) still expects items (ruRemaining):
    // a line it refuses (a code other than 0 and 107) is given back to the source and ends the list.
    // A line lost on the way ends the list too, reported with 105 for the list (roInfo: its first line).
    // Returns 2 when a position could not be saved, else the refusal code, else the first 107, else 0.
    template <typename TParse>
    eRNX_ERROR ReadListLines(CRnxLineReader& roLineReader, const uint8_t& ruRemaining, RNX_ERRORINFO& roInfo,
                             TParse&& fnParse)
    {
        eRNX_ERROR eResult = eRNX_S_OK;
        while (ruRemaining != 0) {
            if (roLineReader.ReadLine(sListLine) != eRNX_S_OK) {
                ReportLostLine(roLineReader);
                ReportMessage(roInfo, eRNX_W_DATA_OBS_MISSING);
                break;
            }
            if (sListLine.empty())
                break;
            const eRNX_ERROR eLine = fnParse(sListLine);
            if (eLine != eRNX_S_OK && eLine != eRNX_W_DATA_PRN_INVALID) {
                roLineReader.RestorePosition();
                return eLine;
            }
            if (eResult == eRNX_S_OK)
                eResult = eLine;
            if (ruRemaining != 0 && !roLineReader.SavePosition())
                return eRNX_E_FILE_READ_ERROR;
        }
        return eResult;
    }

    bool HasOutput() const { return pHostOutput != nullptr; }
    void SetOutputPointer(void* pOutput) { pHostOutput = pOutput; }
    bool IsSilent() const { return (uOptions & eRNX_RO_SILENT) != 0; }

    uint32_t uOptions = eRNX_RO_APPLY_PHASE_SHIFTS;   // eRNX_READEROPTION bits
    uint32_t uOptions2 = 0;                           // eRNX_READEROPTION2 bits
    RNX_DATETIME oFirstEpoch;                         // start of the window, all zero = open
    RNX_DATETIME oLastEpoch;                          // end of the window, all zero = open
    IRnxReaderDataSource* pSource = nullptr;          // not owned
    IRnxLineViewSource* pViewSource = nullptr;        // the same source lending its lines, when the library's own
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
    std::string sListLine;          // line buffer of ReadListLines
    bool bSkipReachedEnd = false;   // the last skip ended at the end of the source

private:
    // The record skips: each continuation line counts down (length - iFixed) / iWidth values.
    eRNX_ERROR SkipContinuationLines(int64_t& riCount, CRnxLineReader& roLineReader, int64_t iFixed, int64_t iWidth);
};

// The shape of every reader's InterpretLabel: a table that only routes, and one small member per
// label or label family taking the LabelLine (the labels every file type has are members of
// CRnxReaderOf, RnxReaderOf.h):
//   static const CRnxLabelRouter<CRnxReaderX> oRouter({{eLABEL_COMMENT, &CRnxReaderX::ReadComment}, ...});
//   return oRouter.Route(*this, {rsLine, eLabel, pLineReader, roInfo, ruStatus});
// Labels left out of the list go to ReadForeignLabel, label 0 to ReadUnknownLabel.
template <typename TReader>
class CRnxLabelRouter {
public:
    using Handler = eRNX_ERROR (TReader::*)(const CRnxReaderBase::LabelLine&);
    struct Entry {
        eRNX_LABEL eLabel;
        Handler pfnHandler;
    };

    CRnxLabelRouter(std::initializer_list<Entry> aEntries)
    {
        apfnHandlers.fill(&TReader::ReadForeignLabel);
        apfnHandlers[eLABEL_UNKNOWN] = &TReader::ReadUnknownLabel;
        for (const Entry& roEntry : aEntries)
            if (static_cast<size_t>(roEntry.eLabel) < apfnHandlers.size())
                apfnHandlers[roEntry.eLabel] = roEntry.pfnHandler;
    }

    eRNX_ERROR Route(TReader& roReader, const CRnxReaderBase::LabelLine& roLine) const
    {
        const size_t uId = static_cast<size_t>(roLine.eLabel);
        return (roReader.*(uId < apfnHandlers.size() ? apfnHandlers[uId] : apfnHandlers[0]))(roLine);
    }

private:
    std::array<Handler, eLABEL_DATA_RECORD + 1> apfnHandlers{};
};

#endif
