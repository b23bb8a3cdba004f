#ifndef KVORINEX_IRNXWRITERINPUTAUX_H
#define KVORINEX_IRNXWRITERINPUTAUX_H

#include <cstdint>
#include <string>
#include <vector>

#include "KvoRinexExport.h"
#include "RnxErrors.h"
#include "RnxRecords.h"
#include "RnxWriterTypes.h"

// Writer input of auxiliary-data files, created by IRnxWriter::CreateInputAux and freed with Release.
// The meteorological input without WriteHeader; observation types are eRNX_AUXOBSTYPE codes, record
// seconds are rounded to hundredths, and versions below 2.20 give no records
// (eRNX_E_FORMAT_VERSION_NOT_SUPPORTED).
class KVORINEX_API IRnxWriterInputAux {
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
    virtual eRNX_ERROR Flush() = 0;                                                           // 12
    // Closes the current file and opens the named one in the output directory; an empty name only closes.
    virtual eRNX_ERROR OpenFile(const std::string& rsFileName) = 0;                           // 13
    virtual eRNX_ERROR Reserved14() = 0;                                                      // 14

    // ---- header items ----
    virtual eRNX_ERROR SetRinexVersionType(const RNX_RINEXVERSIONTYPE& roVersionType) = 0;    // 15
    virtual eRNX_ERROR SetPgmRunByDate(const RNX_PGMRUNBYDATE& roProgram) = 0;                // 16
    virtual eRNX_ERROR AddComment(const std::string& rsComment) = 0;                          // 17
    virtual eRNX_ERROR SetMarkerName(const std::string& rsMarkerName) = 0;                    // 18
    virtual eRNX_ERROR SetMarkerNumber(const std::string& rsMarkerNumber) = 0;                // 19
    // As IRnxWriterInputMet::SetObsTypes.
    virtual eRNX_ERROR SetObsTypes(const std::vector<uint32_t>& rvObsTypes) = 0;             // 20
    virtual eRNX_ERROR SetSensor(const RNX_SENSOR& roSensor) = 0;                            // 21
    virtual eRNX_ERROR SetSensorPosition(const RNX_SENSORPOS& roPosition) = 0;               // 22

    // ---- records ----
    virtual eRNX_ERROR WriteRecord(const RNX_METAUXDATA& roRecord) = 0;                      // 23
    virtual eRNX_ERROR Reserved24() = 0;                                                      // 24
    virtual eRNX_ERROR SetHeader(const RNX_METAUXHEADER& roHeader) = 0;                      // 25

protected:
    // Not deleted through this interface: Release frees the writer.
    ~IRnxWriterInputAux() = default;
};

#endif
