#ifndef KVORINEX_IRNXWRITERINPUTNAV_H
#define KVORINEX_IRNXWRITERINPUTNAV_H

#include <cstdint>
#include <string>

#include "KvoRinexExport.h"
#include "RnxErrors.h"
#include "RnxNavRecords.h"
#include "RnxObsRecords.h"
#include "RnxRecords.h"
#include "RnxWriterTypes.h"

// Writer input of RINEX 3 navigation files, created by IRnxWriter::CreateInputNav from a system
// mask and freed with Release. Mask bit s (1 << s) gives a file for system s (1-7), bit 8 a mixed
// file; bit 0 is a template whose settings and header items make a system's file on that system's
// first record (not when bit 8 is set). Every record goes to its system's file and to the mixed file.
// Operations with a system argument act on that system's writer (0: all writers; the mixed writer
// always takes part); a system above 8 is refused.
class KVORINEX_API IRnxWriterInputNav {
public:
    // ---- common settings ----
    virtual void Release() = 0;                                                               // 0
    virtual void GetOptions(uint32_t& ruOptions) = 0;                                         // 1, eRNX_WRITEROPTION
    virtual void SetOptions(const uint32_t& ruOptions) = 0;                                   // 2
    virtual void SetOutputMode(const uint32_t& ruOutputMode) = 0;                             // 3, eRNX_OUTPUTMODE
    // Bit n = eRNX_LABEL n is not written; RINEX VERSION / TYPE, PGM / RUN BY / DATE and END OF
    // HEADER are refused and reported.
    virtual void SetSuppressedLabels(const uint64_t& ruLabelMask) = 0;                        // 4
    // Bit s (1 << s) excludes system s (1-8).
    virtual void ExcludeSystems(const uint32_t& ruSystemMask) = 0;                            // 5
    // Key {system, 0, no code} drops a system's records, {system, satellite, no code} one satellite's.
    virtual void AddExclusion(const RNX_OBSKEY& roKey) = 0;                                   // 6
    virtual void SetFilePeriod(uint32_t uPeriod, const uint16_t& ruMinutes) = 0;              // 7, eRNX_FILEPERIOD
    virtual void SetStationId(const std::string& rsStationId, const uint32_t& ruSystem) = 0;  // 8
    // Creates the directory when missing; failures are reported through OnError.
    virtual eRNX_ERROR SetOutputDirectory(const std::string& rsDirectory, const uint32_t& ruSystem) = 0; // 9
    // System 0 sets the template's naming only.
    virtual void SetFileNameInfo(const std::string& rsBaseName, const std::string& rsExtension,
                                 const uint16_t& ruCounter, const uint32_t& ruSystem) = 0;    // 10
    virtual eRNX_ERROR SetFirstEpoch(const RNX_DATETIME& roFirstEpoch) = 0;                   // 11
    virtual eRNX_ERROR SetLastEpoch(const RNX_DATETIME& roLastEpoch) = 0;                     // 12
    virtual eRNX_ERROR SetEpochRange(const RNX_DATETIME& roFirstEpoch,
                                     const RNX_DATETIME& roLastEpoch) = 0;                    // 13

    // ---- files ----
    virtual eRNX_ERROR Flush() { return RnxReturnNotImplemented(); }                              // 14
    // Closes the current files and opens the named one in the output directory for one writer (the
    // mixed one when there is one); an empty name only closes.
    virtual eRNX_ERROR OpenFile(const std::string& rsFileName)                                    // 15
    {
        (void)rsFileName;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR Reserved16() { return RnxReturnNotImplemented(); }                          // 16

    // ---- header items ----
    virtual eRNX_ERROR SetRinexVersionType(const RNX_RINEXVERSIONTYPE& roVersionType)             // 17
    {
        (void)roVersionType;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetPgmRunByDate(const RNX_PGMRUNBYDATE& roProgram)                         // 18
    {
        (void)roProgram;
        return RnxReturnNotImplemented();
    }
    // Refused with eRNX_W_DATA_INVALID once the header of the file has been written.
    virtual eRNX_ERROR AddComment(const std::string& rsComment, const uint32_t& ruSystem)         // 19
    {
        (void)rsComment;
        (void)ruSystem;
        return RnxReturnNotImplemented();
    }
    // One record per type and transmitting satellite; a change after the header is written in
    // place when the block keeps its length, and reaches the next file's header in any case.
    virtual eRNX_ERROR SetIonosphericCorr(const RNX_IONOCORR& roCorrection)                       // 20
    {
        (void)roCorrection;
        return RnxReturnNotImplemented();
    }
    // One record per type.
    virtual eRNX_ERROR SetTimeSystemCorr(const RNX_TIMESYSCORR& roCorrection)                     // 21
    {
        (void)roCorrection;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetLeapSeconds(const RNX_LEAPSECONDS& roLeapSeconds)                       // 22
    {
        (void)roLeapSeconds;
        return RnxReturnNotImplemented();
    }
    // The current leap seconds counted for a time system (eRNX_TIMESYSTEM, 0 = every system).
    virtual eRNX_ERROR SetLeapSecondsValue(const uint32_t& ruLeapSeconds, const uint32_t& ruSystem) // 23
    {
        (void)ruLeapSeconds;
        (void)ruSystem;
        return RnxReturnNotImplemented();
    }

    // ---- records ----
    // eRNX_E_NOT_SUPPORTED_BY_VERSION below the system's minimum version (GPS, GLONASS 3.00,
    // Galileo 2.10, BeiDou, QZSS 3.02, NavIC/IRNSS 3.03); eRNX_W_DATA_INVALID for an invalid time
    // of clock; eRNX_E_FILE_WRITE_ERROR when the file cannot be opened or written.
    virtual eRNX_ERROR WriteGpsEphemeris(const RNX_GPSEPHEMERIS& roRecord)                        // 24
    {
        (void)roRecord;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR WriteGlonassEphemeris(const RNX_GLOEPHEMERIS& roRecord)                    // 25
    {
        (void)roRecord;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR WriteGalileoEphemeris(const RNX_GALEPHEMERIS& roRecord)                    // 26
    {
        (void)roRecord;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR WriteBeidouEphemeris(const RNX_BDSEPHEMERIS& roRecord)                     // 27
    {
        (void)roRecord;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR WriteQzssEphemeris(const RNX_GPSEPHEMERIS& roRecord)                       // 28
    {
        (void)roRecord;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR WriteIrnssEphemeris(const RNX_IRNEPHEMERIS& roRecord)                      // 29
    {
        (void)roRecord;
        return RnxReturnNotImplemented();
    }
    // SBAS navigation messages are not written; the record is not read.
    virtual eRNX_ERROR WriteSbasEphemeris(const void* pRecord)                                    // 30
    {
        (void)pRecord;
        return RnxReturnNotImplemented();
    }

protected:
    // Not deleted through this interface: Release frees the writer input.
    ~IRnxWriterInputNav() = default;
};

#endif
