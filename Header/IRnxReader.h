#ifndef KVORINEX_IRNXREADER_H
#define KVORINEX_IRNXREADER_H

#include <cstdint>
#include <string>
#include <vector>

#include "IRnxReaderOutputObs.h"
#include "KvoRinexExport.h"
#include "RnxErrors.h"
#include "RnxInterfaces.h"
#include "RnxNavRecords.h"
#include "RnxObsRecords.h"
#include "RnxReaderTypes.h"
#include "RnxRecords.h"

// ---------------------------------------------------------------------------------------------
// Outputs implemented by the host, one per file type. The library never deletes them. Every
// answer becomes the reader's status word (eRNX_READSTATUS: go on, stop this source, stop the
// run, pause). Reserved slots are never called but keep the layout.
// ---------------------------------------------------------------------------------------------

// Navigation files.
class IRnxReaderOutputNav {
public:
    virtual eRNX_READSTATUS OnSource(const std::string& rsSourceName) = 0;                 // 0
    virtual eRNX_READSTATUS Reserved1() = 0;                                               // 1, never called
    virtual eRNX_READSTATUS OnState(const uint32_t& ruSection) = 0;                        // 2, eRNX_SECTION
    virtual eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& roVersionType) = 0;  // 3
    virtual eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& roProgram) = 0;              // 4
    virtual eRNX_READSTATUS OnComment(const std::string& rsComment) = 0;                   // 5
    virtual eRNX_READSTATUS OnIonoCorr(const RNX_IONOCORR& roIonoCorr) = 0;                // 6
    virtual eRNX_READSTATUS OnTimeSystemCorr(const RNX_TIMESYSCORR& roTimeSysCorr) = 0;    // 7
    virtual eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS& roLeapSeconds) = 0;       // 8
    virtual eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t& riLeapSeconds) = 0;        // 9
    virtual eRNX_READSTATUS OnGpsRecord(const RNX_GPSEPHEMERIS& roRecord) = 0;             // 10
    virtual eRNX_READSTATUS OnGlonassRecord(const RNX_GLOEPHEMERIS& roRecord) = 0;         // 11
    virtual eRNX_READSTATUS OnGalileoRecord(const RNX_GALEPHEMERIS& roRecord) = 0;         // 12
    virtual eRNX_READSTATUS OnBeidouRecord(const RNX_BDSEPHEMERIS& roRecord) = 0;          // 13
    virtual eRNX_READSTATUS OnQzssRecord(const RNX_GPSEPHEMERIS& roRecord) = 0;            // 14
    virtual eRNX_READSTATUS OnIrnssRecord(const RNX_IRNEPHEMERIS& roRecord) = 0;           // 15
    virtual eRNX_READSTATUS OnNavFile(const RNX_NAVFILE& roNavFile) = 0;                   // 16, with eRNX_RO_DOM

protected:
    ~IRnxReaderOutputNav() = default;
};

// Meteorological files.
class IRnxReaderOutputMet {
public:
    virtual eRNX_READSTATUS OnSource(const std::string& rsSourceName) = 0;                 // 0
    virtual eRNX_READSTATUS Reserved1() = 0;                                               // 1, never called
    virtual eRNX_READSTATUS OnState(const uint32_t& ruSection) = 0;                        // 2, eRNX_SECTION
    virtual eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& roVersionType) = 0;  // 3
    virtual eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& roProgram) = 0;              // 4
    virtual eRNX_READSTATUS OnComment(const std::string& rsComment) = 0;                   // 5
    virtual eRNX_READSTATUS OnMarkerName(const std::string& rsMarkerName) = 0;             // 6
    virtual eRNX_READSTATUS OnMarkerNumber(const std::string& rsMarkerNumber) = 0;         // 7
    virtual eRNX_READSTATUS OnObsTypes(const std::vector<uint32_t>& rvObsTypes) = 0;       // 8, eRNX_METOBSTYPE
    virtual eRNX_READSTATUS OnSensor(const RNX_SENSOR& roSensor) = 0;                      // 9
    virtual eRNX_READSTATUS OnSensorPosition(const RNX_SENSORPOS& roPosition) = 0;         // 10
    virtual eRNX_READSTATUS OnRecord(const RNX_METAUXDATA& roRecord) = 0;                  // 11
    virtual eRNX_READSTATUS Reserved12() = 0;                                              // 12, never called
    virtual eRNX_READSTATUS OnHeader(const RNX_METAUXHEADER& roHeader) = 0;                // 13, with eRNX_RO_DOM

protected:
    ~IRnxReaderOutputMet() = default;
};

// Auxiliary-data files: the meteorological interface with one reserved slot in front.
class IRnxReaderOutputAux {
public:
    virtual eRNX_READSTATUS Reserved0() = 0;                                               // 0, never called
    virtual eRNX_READSTATUS OnSource(const std::string& rsSourceName) = 0;                 // 1
    virtual eRNX_READSTATUS Reserved2() = 0;                                               // 2, never called
    virtual eRNX_READSTATUS OnState(const uint32_t& ruSection) = 0;                        // 3, eRNX_SECTION
    virtual eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& roVersionType) = 0;  // 4
    virtual eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& roProgram) = 0;              // 5
    virtual eRNX_READSTATUS OnComment(const std::string& rsComment) = 0;                   // 6
    virtual eRNX_READSTATUS OnMarkerName(const std::string& rsMarkerName) = 0;             // 7
    virtual eRNX_READSTATUS OnMarkerNumber(const std::string& rsMarkerNumber) = 0;         // 8
    virtual eRNX_READSTATUS OnObsTypes(const std::vector<uint32_t>& rvObsTypes) = 0;       // 9, eRNX_AUXOBSTYPE
    virtual eRNX_READSTATUS OnSensor(const RNX_SENSOR& roSensor) = 0;                      // 10
    virtual eRNX_READSTATUS OnSensorPosition(const RNX_SENSORPOS& roPosition) = 0;         // 11
    virtual eRNX_READSTATUS OnRecord(const RNX_METAUXDATA& roRecord) = 0;                  // 12
    virtual eRNX_READSTATUS Reserved13() = 0;                                              // 13, never called
    virtual eRNX_READSTATUS OnHeader(const RNX_METAUXHEADER& roHeader) = 0;                // 14, with eRNX_RO_DOM

protected:
    ~IRnxReaderOutputAux() = default;
};

// SBAS broadcast files.
class IRnxReaderOutputSbas {
public:
    virtual eRNX_READSTATUS OnSource(const std::string& rsSourceName) = 0;                 // 0
    virtual eRNX_READSTATUS Reserved1() = 0;                                               // 1, never called
    virtual eRNX_READSTATUS OnState(const uint32_t& ruSection) = 0;                        // 2, eRNX_SECTION
    virtual eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& roVersionType) = 0;  // 3
    virtual eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& roProgram) = 0;              // 4
    virtual eRNX_READSTATUS OnComment(const std::string& rsComment) = 0;                   // 5
    virtual eRNX_READSTATUS OnRecIndexTypeVers(const RNX_RECINDEXTYPEVERS& roEntry) = 0;   // 6
    virtual eRNX_READSTATUS OnRecord(const RNX_SBASRECORD& roRecord) = 0;                  // 7
    virtual eRNX_READSTATUS OnFirstRecordHeader(const RNX_SBASHEADER& roHeader) = 0;       // 8, with eRNX_RO_DOM
    virtual eRNX_READSTATUS OnHeader(const RNX_SBASHEADER& roHeader) = 0;                  // 9, with eRNX_RO_DOM

protected:
    ~IRnxReaderOutputSbas() = default;
};

// ---------------------------------------------------------------------------------------------
// The reader facade, created by GetNewRnxReader and freed by Release / ReleaseRnxReader.
// ---------------------------------------------------------------------------------------------
class KVORINEX_API IRnxReader {
public:
    IRnxReader();
    IRnxReader(const IRnxReader& roOther);
    IRnxReader(IRnxReader&& roOther) noexcept;
    IRnxReader& operator=(const IRnxReader& roOther);      // copies nothing
    IRnxReader& operator=(IRnxReader&& roOther) noexcept;  // copies nothing

    // Frees the readers, the file sources made by SetInputFiles and the facade itself.
    virtual void Release() = 0;                                                            // 0
    // Setters take effect for the readers created afterwards.
    virtual void SetErrorListener(IRnxErrorListener* pListener) = 0;                       // 1
    virtual void SetOutputSbas(IRnxReaderOutputSbas* pOutput) = 0;                         // 2
    virtual void SetOutputAux(IRnxReaderOutputAux* pOutput) = 0;                           // 3
    virtual void SetOutputMet(IRnxReaderOutputMet* pOutput) = 0;                           // 4
    virtual void SetOutputNav(IRnxReaderOutputNav* pOutput) = 0;                           // 5
    virtual void SetOutputObs(IRnxReaderOutputObs* pOutput) = 0;                           // 6
    virtual void SetFreqManager(IRnxReaderFreqManager* pFreqManager) = 0;                  // 7
    virtual uint32_t GetOptions(uint32_t& ruOptions) = 0;                                  // 8
    virtual uint32_t SetOptions(const uint32_t& ruOptions) = 0;                            // 9, eRNX_READEROPTION
    virtual uint32_t SetOptions2(const uint32_t& ruOptions2) = 0;                          // 10, eRNX_READEROPTION2
    // One file source per path, owned by the reader; replaces the inputs.
    virtual void SetInputFiles(const std::vector<std::string>& rvPaths) = 0;               // 11
    // The host's sources (not owned); replaces the inputs.
    virtual void SetInputSources(const std::vector<IRnxReaderDataSource*>& rvSources) = 0; // 12
    virtual eRNX_ERROR SetFirstEpoch(const RNX_DATETIME& roFirst) = 0;                     // 13
    virtual eRNX_ERROR SetLastEpoch(const RNX_DATETIME& roLast) = 0;                       // 14
    virtual eRNX_ERROR SetEpochRange(const RNX_DATETIME& roFirst, const RNX_DATETIME& roLast) = 0; // 15
    // Runs, restarts or resumes the conversion; eRNX_W_ALREADY_CONVERTING from inside an output.
    virtual eRNX_ERROR Convert() = 0;                                                      // 16
    virtual eRNX_RUNSTATE GetState() = 0;                                                  // 17
    // Replays the data of one header indexed with eRNX_RO_DOM.
    virtual eRNX_ERROR ReadStation(const RNX_OBSHEADER& roHeader) = 0;                     // 18

protected:
    ~IRnxReader() = default;
};

// ---------------------------------------------------------------------------------------------
// Exported functions of the reading side.
// ---------------------------------------------------------------------------------------------

// Identifies a file from its RINEX VERSION / TYPE line(s).
KVORINEX_API eRNX_ERROR IdentifyFile(const std::string& rsPath, RNX_RINEXVERSIONTYPE2& roResult);
// The same on the host's source (opened and closed here).
KVORINEX_API eRNX_ERROR IdentifyDataSource(IRnxReaderDataSource* pSource, RNX_RINEXVERSIONTYPE2& roResult);
// True for the version/type combinations that the readers read.
KVORINEX_API bool IsRinexFileSupported(const RNX_RINEXVERSIONTYPE2& roVersionType);
// Stores a new reader facade in the reference.
KVORINEX_API void GetNewRnxReader(IRnxReader*& rpReader);
// Releases the reader (when not null) and sets the pointer to null.
KVORINEX_API void ReleaseRnxReader(IRnxReader*& rpReader);

#endif
