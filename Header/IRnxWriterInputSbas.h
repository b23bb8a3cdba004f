#ifndef KVORINEX_IRNXWRITERINPUTSBAS_H
#define KVORINEX_IRNXWRITERINPUTSBAS_H

#include <cstdint>
#include <string>

#include "KvoRinexExport.h"
#include "RnxErrors.h"
#include "RnxRecords.h"
#include "RnxWriterTypes.h"

// Writer input of RINEX 2.10 SBAS broadcast files, created by IRnxWriter::CreateInputSbas and freed
// with Release. Nothing reaches the file before the first record; comments and receivers given
// after the header go into in-body records (epoch flag 4) between the messages.
class KVORINEX_API IRnxWriterInputSbas {
public:
    // ---- common settings ----
    virtual void Release() = 0;                                                               // 0
    virtual void GetOptions(uint32_t& ruOptions) = 0;                                         // 1, eRNX_WRITEROPTION
    virtual void SetOptions(const uint32_t& ruOptions) = 0;                                   // 2
    virtual void SetOutputMode(const uint32_t& ruOutputMode) = 0;                             // 3, eRNX_OUTPUTMODE
    // Bit n = eRNX_LABEL n is not written; RINEX VERSION / TYPE, PGM / RUN BY / DATE and END OF
    // HEADER are refused and reported.
    virtual void SetSuppressedLabels(const uint64_t& ruLabelMask) = 0;                        // 4
    virtual void SetFilePeriod(uint32_t uPeriod, const uint16_t& ruMinutes) = 0;              // 5, eRNX_FILEPERIOD
    virtual void SetStationId(const std::string& rsStationId) = 0;                            // 6
    // Creates the directory when missing; failures are reported through OnError.
    virtual eRNX_ERROR SetOutputDirectory(const std::string& rsDirectory) = 0;                // 7
    virtual void SetFileNameInfo(const std::string& rsBaseName, const std::string& rsExtension,
                                 const uint16_t& ruCounter) = 0;                              // 8
    virtual eRNX_ERROR SetFirstEpoch(const RNX_DATETIME& roFirstEpoch) = 0;                   // 9
    virtual eRNX_ERROR SetLastEpoch(const RNX_DATETIME& roLastEpoch) = 0;                     // 10
    virtual eRNX_ERROR SetEpochRange(const RNX_DATETIME& roFirstEpoch,
                                     const RNX_DATETIME& roLastEpoch) = 0;                    // 11

    // ---- files ----
    virtual eRNX_ERROR Flush() { return RnxReturnNotImplemented(); }                           // 12
    // Finishes the current file and opens the named one in the output directory; an empty name
    // only closes. The header follows with the first record.
    virtual eRNX_ERROR OpenFile(const std::string& rsFileName)                                 // 13
    {
        (void)rsFileName;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR Reserved14() { return RnxReturnNotImplemented(); }                      // 14

    // ---- header items ----
    // After the header the line is rewritten in place when it keeps its length.
    virtual eRNX_ERROR SetRinexVersionType(const RNX_RINEXVERSIONTYPE& roVersionType)          // 15
    {
        (void)roVersionType;
        return RnxReturnNotImplemented();
    }
    // Reaches the next header written.
    virtual eRNX_ERROR SetPgmRunByDate(const RNX_PGMRUNBYDATE& roProgram)                      // 16
    {
        (void)roProgram;
        return RnxReturnNotImplemented();
    }
    // Cut into COMMENT lines at line breaks and every 60 characters.
    virtual eRNX_ERROR AddComment(const std::string& rsComment)                                // 17
    {
        (void)rsComment;
        return RnxReturnNotImplemented();
    }
    // Replaces the entry of the same receiver index.
    virtual eRNX_ERROR SetRecIndexTypeVers(const RNX_RECINDEXTYPEVERS& roEntry)                // 18
    {
        (void)roEntry;
        return RnxReturnNotImplemented();
    }

    // ---- records ----
    // eRNX_W_DATA_INVALID for a record that cannot be written (epoch, band, source, fields that do
    // not fit their columns); eRNX_E_FILE_WRITE_ERROR when it did not reach the file.
    virtual eRNX_ERROR WriteRecord(const RNX_SBASRECORD& roRecord)                             // 19
    {
        (void)roRecord;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR Reserved20() { return RnxReturnNotImplemented(); }                      // 20
    // Takes over a whole header (as a reader delivers it with eRNX_RO_DOM).
    virtual eRNX_ERROR SetHeader(const RNX_SBASHEADER& roHeader)                               // 21
    {
        (void)roHeader;
        return RnxReturnNotImplemented();
    }

protected:
    // Not deleted through this interface: Release frees the writer.
    ~IRnxWriterInputSbas() = default;
};

#endif
