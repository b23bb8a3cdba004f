#ifndef KVORINEX_IRNXWRITERINPUTMET_H
#define KVORINEX_IRNXWRITERINPUTMET_H

#include <cstdint>
#include <string>
#include <vector>

#include "KvoRinexExport.h"
#include "RnxErrors.h"
#include "RnxRecords.h"
#include "RnxWriterTypes.h"

// Writer input of meteorological files, created by IRnxWriter::CreateInputMet and freed with Release.
// Header items may come in any order; nothing reaches the file before the first record (or
// WriteHeader). After the header only RINEX VERSION / TYPE is rewritten in place; the other setters
// reach the next file's header. Observation types are eRNX_METOBSTYPE codes.
class KVORINEX_API IRnxWriterInputMet {
public:
    // ---- common settings ----
    virtual void Release() = 0;                                                               // 0
    virtual void GetOptions(uint32_t& ruOptions) = 0;                                         // 1, eRNX_WRITEROPTION
    virtual void SetOptions(const uint32_t& ruOptions) = 0;                                   // 2
    virtual void SetOutputMode(const uint32_t& ruOutputMode) = 0;                             // 3, eRNX_OUTPUTMODE
    // Bit n = eRNX_LABEL n is not written; mandatory and recommended labels are refused and reported.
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
    virtual eRNX_ERROR Flush() { return RnxReturnNotImplemented(); }                              // 12
    // Closes the current file and opens the named one in the output directory; an empty name only closes.
    virtual eRNX_ERROR OpenFile(const std::string& rsFileName)                                    // 13
    {
        (void)rsFileName;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR Reserved14() { return RnxReturnNotImplemented(); }                          // 14

    // ---- header items ----
    virtual eRNX_ERROR SetRinexVersionType(const RNX_RINEXVERSIONTYPE& roVersionType)             // 15
    {
        (void)roVersionType;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetPgmRunByDate(const RNX_PGMRUNBYDATE& roProgram)                         // 16
    {
        (void)roProgram;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR AddComment(const std::string& rsComment)                                   // 17
    {
        (void)rsComment;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetMarkerName(const std::string& rsMarkerName)                             // 18
    {
        (void)rsMarkerName;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetMarkerNumber(const std::string& rsMarkerNumber)                         // 19
    {
        (void)rsMarkerNumber;
        return RnxReturnNotImplemented();
    }
    // The data columns in order; a repeated or unknown code, or more codes than a record holds, is
    // refused with eRNX_W_DATA_INVALID. An empty list clears the writer's list.
    virtual eRNX_ERROR SetObsTypes(const std::vector<uint32_t>& rvObsTypes)                      // 20
    {
        (void)rvObsTypes;
        return RnxReturnNotImplemented();
    }
    // Replaces the sensor of the same type; type 0 with empty texts and accuracy 0.0 clears them all.
    virtual eRNX_ERROR SetSensor(const RNX_SENSOR& roSensor)                                     // 21
    {
        (void)roSensor;
        return RnxReturnNotImplemented();
    }
    // Replaces the position of the same type; kind 0 with H 0.0 removes it (type 0: all of them).
    virtual eRNX_ERROR SetSensorPosition(const RNX_SENSORPOS& roPosition)                        // 22
    {
        (void)roPosition;
        return RnxReturnNotImplemented();
    }

    // ---- records ----
    // Seconds are rounded to whole seconds; an invalid epoch is refused with eRNX_W_DATA_INVALID.
    virtual eRNX_ERROR WriteRecord(const RNX_METAUXDATA& roRecord)                               // 23
    {
        (void)roRecord;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR Reserved24() { return RnxReturnNotImplemented(); }                          // 24
    // Takes over a whole header (every field); the observation types also become the writer's.
    // The current file is closed; marker name and number lines come only from their setters.
    virtual eRNX_ERROR SetHeader(const RNX_METAUXHEADER& roHeader)                               // 25
    {
        (void)roHeader;
        return RnxReturnNotImplemented();
    }
    // Writes the header of a file starting at the epoch (with eRNX_WO_NO_AUTO_HEADER the records
    // never do); refused with eRNX_W_DATA_INVALID for an invalid epoch and once the current file holds
    // its header or records.
    virtual eRNX_ERROR WriteHeader(const RNX_DATETIME& roEpoch)                                  // 26
    {
        (void)roEpoch;
        return RnxReturnNotImplemented();
    }

protected:
    // Not deleted through this interface: Release frees the writer.
    ~IRnxWriterInputMet() = default;
};

#endif
