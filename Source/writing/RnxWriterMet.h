#ifndef KVORINEX_RNXWRITERMET_H
#define KVORINEX_RNXWRITERMET_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "CErrorHandler.h"
#include "IRnxWriterInputAux.h"
#include "IRnxWriterInputMet.h"
#include "RnxInterfaces.h"
#include "RnxLineWriter.h"
#include "RnxRecords.h"
#include "RnxWriterBase.h"

// What the two file types differ in besides their interface: the file type (type table, data-line
// layout and value fields), the highest type code and the rounding of record seconds.
struct RNX_METOBSTYPE_TRAITS {
    static constexpr uint32_t FileType = eRNX_FILETYPE_MET;
    static constexpr uint32_t HighestCode = eRNX_MET_HI;
    static constexpr double SecondsUnit = 1.0;    // record seconds are written whole
};

struct RNX_AUXOBSTYPE_TRAITS {
    static constexpr uint32_t FileType = eRNX_FILETYPE_AUX;
    static constexpr uint32_t HighestCode = eRNX_AUX_TT;
    static constexpr double SecondsUnit = 0.01;   // in hundredths
};

// Writes meteorological or auxiliary-data files from what the host pushes into its input interface.
// One body for both; only the meteorological input offers WriteHeader (CRnxWriterMet).
template <class TInterface, class TTraits>
class CRnxWriterAuxBase : public TInterface, public CErrorHandler, public CRnxWriterBase {
public:
    CRnxWriterAuxBase(IRnxErrorListener* pErrorListener, uint32_t uVersion);
    ~CRnxWriterAuxBase() override;
    CRnxWriterAuxBase(const CRnxWriterAuxBase&) = delete;
    CRnxWriterAuxBase& operator=(const CRnxWriterAuxBase&) = delete;

    // ---- input interface, slot order ----
    void Release() override;                                                                  // 0
    void GetOptions(uint32_t& ruOptions) override;                                            // 1
    void SetOptions(const uint32_t& ruOptions) override;                                      // 2
    void SetOutputMode(const uint32_t& ruOutputMode) override;                                // 3
    void SetSuppressedLabels(const uint64_t& ruLabelMask) override;                           // 4
    void SetFilePeriod(uint32_t uPeriod, const uint16_t& ruMinutes) override;                 // 5
    void SetStationId(const std::string& rsStationId) override;                               // 6
    eRNX_ERROR SetOutputDirectory(const std::string& rsDirectory) override;                   // 7
    void SetFileNameInfo(const std::string& rsBaseName, const std::string& rsExtension,
                         const uint16_t& ruCounter) override;                                 // 8
    eRNX_ERROR SetFirstEpoch(const RNX_DATETIME& roFirstEpoch) override;                      // 9
    eRNX_ERROR SetLastEpoch(const RNX_DATETIME& roLastEpoch) override;                        // 10
    eRNX_ERROR SetEpochRange(const RNX_DATETIME& roFirstEpoch, const RNX_DATETIME& roLastEpoch) override; // 11
    eRNX_ERROR Flush() override;                                                              // 12
    eRNX_ERROR OpenFile(const std::string& rsFileName) override;                              // 13
    eRNX_ERROR Reserved14() override { return RnxReturnNotImplemented(); }                    // 14
    eRNX_ERROR SetRinexVersionType(const RNX_RINEXVERSIONTYPE& roVersionType) override;       // 15
    eRNX_ERROR SetPgmRunByDate(const RNX_PGMRUNBYDATE& roProgram) override;                   // 16
    eRNX_ERROR AddComment(const std::string& rsComment) override;                             // 17
    eRNX_ERROR SetMarkerName(const std::string& rsMarkerName) override;                       // 18
    eRNX_ERROR SetMarkerNumber(const std::string& rsMarkerNumber) override;                   // 19
    eRNX_ERROR SetObsTypes(const std::vector<uint32_t>& rvObsTypes) override;                // 20
    eRNX_ERROR SetSensor(const RNX_SENSOR& roSensor) override;                               // 21
    eRNX_ERROR SetSensorPosition(const RNX_SENSORPOS& roPosition) override;                  // 22
    eRNX_ERROR WriteRecord(const RNX_METAUXDATA& roRecord) override;                         // 23
    eRNX_ERROR Reserved24() override { return RnxReturnNotImplemented(); }                    // 24
    eRNX_ERROR SetHeader(const RNX_METAUXHEADER& roHeader) override;                         // 25

    // Opens the file of the header's marker name and first epoch unless a good one is open; fills
    // the marker name and a sensor position when the header has none.
    eRNX_ERROR OpenDefaultFile();
    // Assembles and writes the header of a file starting at the epoch.
    eRNX_ERROR WriteFileHeader(const RNX_DATETIME& roEpoch);

    // Fields, in this order after the bases.
    FILE* pOutputFile = nullptr;             // owned
    CRnxLineWriter* pLineWriter = nullptr;   // owned, over the output file
    std::vector<uint32_t> vObsTypes;         // the writer's own list; the header's at each assembly
    RNX_METAUXHEADER oHeader;                // the header assembled; first and last epoch of the file
    bool bFileHasRecords = false;            // the current file holds a record

protected:
    eRNX_ERROR CloseFile();

private:
    static constexpr size_t kMarkerNameWidth = 60;
    static constexpr size_t kMarkerNumberWidth = 20;

    eRNX_ERROR WriteDataRecord(const RNX_METAUXDATA& roRecord);
    // A version/type this writer writes and its reader reads: the file type filled in when not
    // given; otherwise the code of the refusal.
    static eRNX_ERROR CheckVersionType(RNX_RINEXVERSIONTYPE& roVersionType);
    // MARKER NAME and MARKER NUMBER from the header's name and number.
    void StoreMarkerName();
    void StoreMarkerNumber();
    // A list the record layout can hold: known codes, none twice, not more than fit.
    static bool IsTypeListValid(const std::vector<uint32_t>& rvTypes);
    void RemoveLabel(eRNX_LABEL eLabel);
    void CloseStream();
};

class CRnxWriterMet final : public CRnxWriterAuxBase<IRnxWriterInputMet, RNX_METOBSTYPE_TRAITS> {
public:
    CRnxWriterMet(IRnxErrorListener* pErrorListener, uint32_t uVersion) : CRnxWriterAuxBase(pErrorListener, uVersion)
    {
    }
    // Refused with eRNX_W_DATA_INVALID for an invalid epoch, or when the current file already holds
    // its header or records (they are never overwritten).
    eRNX_ERROR WriteHeader(const RNX_DATETIME& roEpoch) override;                            // 26
};

class CRnxWriterAux final : public CRnxWriterAuxBase<IRnxWriterInputAux, RNX_AUXOBSTYPE_TRAITS> {
public:
    CRnxWriterAux(IRnxErrorListener* pErrorListener, uint32_t uVersion) : CRnxWriterAuxBase(pErrorListener, uVersion)
    {
    }
};

extern template class CRnxWriterAuxBase<IRnxWriterInputMet, RNX_METOBSTYPE_TRAITS>;
extern template class CRnxWriterAuxBase<IRnxWriterInputAux, RNX_AUXOBSTYPE_TRAITS>;

#endif
