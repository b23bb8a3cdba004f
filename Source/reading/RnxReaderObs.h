#ifndef KVORINEX_RNXREADEROBS_H
#define KVORINEX_RNXREADEROBS_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "IRnxReaderOutputObs.h"
#include "RnxFreqManager.h"
#include "RnxInterfaces.h"
#include "RnxObsRecords.h"
#include "RnxReaderOf.h"
#include "RnxRecords.h"

// Reads one RINEX 3 observation file (3.00-3.04) into the host's IRnxReaderOutputObs.
// With eRNX_RO_DOM it indexes each station's header and where its data lie, so that ReadStation
// can replay one station later; the reader is then kept by the facade after its run.
class CRnxReaderObs : public CRnxReaderOf<IRnxReaderOutputObs, RNX_OBSHEADER> {
public:
    // pFacadeTable: the facade's own GLONASS frequency table (not owned), filled from
    // GLONASS SLOT / FRQ # and then used in place of the host's manager.
    explicit CRnxReaderObs(CRnxFreqManager* pFacadeTable);
    ~CRnxReaderObs() override;

    CRnxReaderObs(const CRnxReaderObs&) = delete;
    CRnxReaderObs& operator=(const CRnxReaderObs&) = delete;

    // Configuration by the facade before Read (besides the base's source, listener, output, options, window).
    void SetFreqManagers(IRnxReaderFreqManager* pHost, IRnxReaderFreqManager* pInUse)
    {
        pHostFreqManager = pHost;
        pFreqManager = pInUse;
    }

    // Replays the epochs of one indexed header (IRnxReader::ReadStation asks every kept reader).
    eRNX_ERROR ReadStation(const RNX_OBSHEADER& roHeader);

    // Headers filed while indexing, with where their data lie in the source.
    const std::map<RNX_OBSHEADER, RNX_DATALOCATION>& GetStationIndex() const { return mStationIndex; }

protected:
    bool IsCollecting() const override { return IsIndexing(); }
    void StartSource() override;
    void Finish(uint32_t& ruStatus) override;
    eRNX_ERROR InterpretLabel(const std::string& rsLine, eRNX_LABEL eLabel, CRnxLineReader* pLineReader,
                              RNX_ERRORINFO& roInfo, uint32_t& ruStatus) override;
    void CheckHeader(uint32_t& ruStatus, RNX_ERRORINFO& roInfo) override;
    void ResumeRecord(uint32_t& ruStatus, RNX_ERRORINFO& roInfo) override;

    // Reports a label not seen so far in this source as missing (102), once.
    void CheckLabelSeen(RNX_ERRORINFO& roInfo, eRNX_LABEL eLabel);

    // ---- data records (RnxReaderObsData.cpp) ----
    eRNX_ERROR ReadDataRecord(const std::string& rsLine, uint32_t& ruStatus, RNX_ERRORINFO& roInfo,
                              CRnxLineReader* pLineReader);
    void HandleKinematicEvent(const uint32_t& ruFlag, uint32_t& ruStatus);

private:
    bool IsIndexing() const;

    // ---- header: one handler per label or label family, routed by InterpretLabel (RnxReaderObs.cpp) ----
    eRNX_ERROR ReadLeapSeconds(const LabelLine& roLine);
    eRNX_ERROR ReadMarkerType(const LabelLine& roLine);
    eRNX_ERROR ReadObserverAgency(const LabelLine& roLine);
    eRNX_ERROR ReadReceiver(const LabelLine& roLine);
    eRNX_ERROR ReadAntenna(const LabelLine& roLine);
    eRNX_ERROR ReadApproxPosition(const LabelLine& roLine);
    eRNX_ERROR ReadAntennaDelta(const LabelLine& roLine);
    eRNX_ERROR ReadAntennaXyz(const LabelLine& roLine);
    eRNX_ERROR ReadPhaseCenter(const LabelLine& roLine);
    eRNX_ERROR ReadZeroDirAzimuth(const LabelLine& roLine);
    eRNX_ERROR ReadSysObsTypes(const LabelLine& roLine);
    eRNX_ERROR ReadSignalStrengthUnit(const LabelLine& roLine);
    eRNX_ERROR ReadInterval(const LabelLine& roLine);
    eRNX_ERROR ReadTimeOfObs(const LabelLine& roLine);
    eRNX_ERROR ReadClockOffsetApplied(const LabelLine& roLine);
    eRNX_ERROR ReadCorrectionsApplied(const LabelLine& roLine);
    eRNX_ERROR ReadScaleFactor(const LabelLine& roLine);
    eRNX_ERROR ReadPhaseShift(const LabelLine& roLine);
    eRNX_ERROR ReadGlonassSlotFrq(const LabelLine& roLine);
    eRNX_ERROR ReadGlonassCodPhsBis(const LabelLine& roLine);
    eRNX_ERROR ReadNrOfSatellites(const LabelLine& roLine);
    eRNX_ERROR ReadPrnNrOfObs(const LabelLine& roLine);
    eRNX_ERROR ReadDataLine(const LabelLine& roLine);   // label 41: ReadDataRecord
    eRNX_ERROR ParseFirstToken(const std::string& rsLine, double& rdValue) const;

    // ---- data records and station index (RnxReaderObsData.cpp) ----
    eRNX_ERROR ScanEpochLines(uint16_t uCount, uint32_t uFlag, RNX_ERRORINFO& roInfo,
                              CRnxLineReader* pLineReader, uint32_t& ruStatus);
    eRNX_ERROR ReadSatelliteLines(uint16_t& ruCount, bool bCycleSlips, RNX_ERRORINFO& roInfo,
                                  CRnxLineReader* pLineReader);
    void CountEpoch(const RNX_DATETIME& roEpoch, uint32_t& ruStatus);
    void FileHeader(uint32_t& ruStatus);   // files the header and delivers it with OnHeader

public:
    // Fields, in this order after the base (output and in-memory header: CRnxReaderOf).
    IRnxReaderFreqManager* pHostFreqManager = nullptr;   // not owned
    IRnxReaderFreqManager* pFreqManager = nullptr;       // in use: facade table once filled, else host's
    CRnxFreqManager* pFacadeTable = nullptr;             // the facade's, not owned
    uint32_t uMarkerType = 0;                            // eRNX_MARKERTYPE
    uint32_t uSignalStrengthUnit = 0;                    // eRNX_SIGNALSTRENGTHUNIT
    double dInterval = -1.0;                             // seconds; -1.0 until INTERVAL is read
    uint32_t uFileTimeSystem = 0;                        // eRNX_TIMESYSTEM of TIME OF FIRST OBS
    uint8_t uClockOffsetApplied = 0;                     // RCV CLOCK OFFS APPL
    uint8_t uPhaseShiftsPresent = 0;
    std::vector<RNX_SYSOBSTYPES> vObsTypes;              // one entry per system: the data columns
    std::map<RNX_OBSKEY, uint16_t> mScaleFactors;        // (system, 0, code) -> factor
    std::map<RNX_OBSKEY, double> mPhaseShifts;           // (system, satellite, code) -> cycles
    uint8_t uKinematic = 0;
    uint8_t uNotIndexing = 0;                            // DOM off, or a replay runs
    RNX_DATALOCATION oDataLocation;                      // where oHeader's data lie
    std::map<RNX_OBSHEADER, RNX_DATALOCATION> mStationIndex;

private:
    uint8_t uReplaying = 0;
    // A scanned event record that an output paused inside: header lines still expected, its flag
    // and the line number of its epoch line.
    uint16_t uScanLinesLeft = 0;
    uint32_t uScanFlag = 0;
    uint32_t uScanLineNumber = 0;
    // Storage reused from epoch to epoch, so that reading values allocates nothing.
    RNX_OBSEPOCH oEpoch;
    RNX_OBSEVENT oEvent;
    std::vector<RNX_SATOBS> vSpareSatellites;
    ObsColumnPlan oColumnPlan;   // cleared whenever the types, scale factors or phase shifts change
};

#endif
