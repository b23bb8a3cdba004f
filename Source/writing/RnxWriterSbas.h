#ifndef KVORINEX_RNXWRITERSBAS_H
#define KVORINEX_RNXWRITERSBAS_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "CErrorHandler.h"
#include "IRnxWriterInputSbas.h"
#include "RnxInterfaces.h"
#include "RnxLineWriter.h"
#include "RnxRecords.h"
#include "RnxWriterBase.h"

// Writes RINEX SBAS broadcast files (2.10, the version its reader reads) from what the host pushes
// into its IRnxWriterInputSbas.
class CRnxWriterSbas : public IRnxWriterInputSbas, public CErrorHandler, public CRnxWriterBase {
public:
    CRnxWriterSbas(IRnxErrorListener* pListener, const uint32_t& ruVersionCode);
    ~CRnxWriterSbas() override;

    CRnxWriterSbas(const CRnxWriterSbas&) = delete;
    CRnxWriterSbas& operator=(const CRnxWriterSbas&) = delete;

    // ---- IRnxWriterInputSbas, slot order ----
    void Release() override;                                                                 // 0
    void GetOptions(uint32_t& ruOptions) override;                                           // 1
    void SetOptions(const uint32_t& ruOptions) override;                                     // 2
    void SetOutputMode(const uint32_t& ruOutputMode) override;                               // 3
    void SetSuppressedLabels(const uint64_t& ruLabelMask) override;                          // 4
    void SetFilePeriod(uint32_t uPeriod, const uint16_t& ruMinutes) override;                // 5
    void SetStationId(const std::string& rsStationId) override;                              // 6
    eRNX_ERROR SetOutputDirectory(const std::string& rsDirectory) override;                  // 7
    void SetFileNameInfo(const std::string& rsBaseName, const std::string& rsExtension,
                         const uint16_t& ruCounter) override;                                // 8
    eRNX_ERROR SetFirstEpoch(const RNX_DATETIME& roFirstEpoch) override;                     // 9
    eRNX_ERROR SetLastEpoch(const RNX_DATETIME& roLastEpoch) override;                       // 10
    eRNX_ERROR SetEpochRange(const RNX_DATETIME& roFirstEpoch, const RNX_DATETIME& roLastEpoch) override; // 11
    eRNX_ERROR Flush() override;                                                             // 12
    eRNX_ERROR OpenFile(const std::string& rsFileName) override;                             // 13
    // 14 keeps the interface's not-implemented body.
    eRNX_ERROR SetRinexVersionType(const RNX_RINEXVERSIONTYPE& roVersionType) override;      // 15
    eRNX_ERROR SetPgmRunByDate(const RNX_PGMRUNBYDATE& roProgram) override;                  // 16
    eRNX_ERROR AddComment(const std::string& rsComment) override;                            // 17
    eRNX_ERROR SetRecIndexTypeVers(const RNX_RECINDEXTYPEVERS& roEntry) override;            // 18
    eRNX_ERROR WriteRecord(const RNX_SBASRECORD& roRecord) override;                         // 19
    // 20 keeps the interface's not-implemented body.
    eRNX_ERROR SetHeader(const RNX_SBASHEADER& roHeader) override;                           // 21

    // Finishes the current file; the next record starts a new one with a full header.
    eRNX_ERROR CloseFile();
    // Opens a file when none is open and writes the header.
    eRNX_ERROR WriteFileHeader(const RNX_DATETIME& roEpoch);

    // Fields, in this order after the bases.
    FILE* pOutputFile = nullptr;               // owned
    CRnxLineWriter* pLineWriter = nullptr;     // owned
    RNX_DATETIME oFileStartEpoch;              // record that named the current file
    RNX_DATETIME oLastWrittenEpoch;            // reference of the file-period test
    RNX_SBASHEADER oHeader;                    // what the setters and SetHeader gave

private:
    // A version/type of an SBAS file its reader reads: file type and system filled in when not
    // given; otherwise the code of the refusal.
    static eRNX_ERROR CheckVersionType(RNX_RINEXVERSIONTYPE& roVersionType);
    eRNX_ERROR StoreVersionType(const RNX_RINEXVERSIONTYPE& roVersionType);
    // Stores a COMMENT or REC INDEX/TYPE/VERS text; after the header it is also appended to the file.
    eRNX_ERROR StoreBodyHeaderLine(const std::string& rsLine, eRNX_LABEL eLabel);
};

#endif
