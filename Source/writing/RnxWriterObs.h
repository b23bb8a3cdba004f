#ifndef KVORINEX_RNXWRITEROBS_H
#define KVORINEX_RNXWRITEROBS_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CErrorHandler.h"
#include "IRnxWriterInputObs.h"
#include "RnxFreqManager.h"
#include "RnxInterfaces.h"
#include "RnxLineWriter.h"
#include "RnxObsRecords.h"
#include "RnxRecords.h"
#include "RnxWriterBase.h"

// Code with which a label is refused for suppression and reported when missing from a written
// header (eRNX_E_HEADER_DATA_MISSING mandatory, eRNX_W_HEADER_DATA_MISSING recommended); 0 for the
// others. The marker type and the version code decide labels 12, 29 and 30.
uint32_t RnxObsLabelRefusalCode(uint32_t uLabel, uint32_t uMarkerType, uint32_t uVersionCode);

// Writes RINEX 3 observation files from what the host pushes into its IRnxWriterInputObs.
// Settings and header setters: RnxWriterObs.cpp; header assembly, epochs, events and end of file:
// RnxWriterObsData.cpp.
class CRnxWriterObs : public IRnxWriterInputObs, public CErrorHandler, public CRnxWriterBase {
public:
    // pOwnFreqManager belongs to the writer facade, which outlives this writer.
    CRnxWriterObs(IRnxReaderFreqManager* pHostFreqManager, CRnxFreqManager* pOwnFreqManager,
                  IRnxErrorListener* pListener, const uint32_t& ruOutputBufferSize, uint32_t uVersionCode);
    ~CRnxWriterObs() override;

    CRnxWriterObs(const CRnxWriterObs&) = delete;
    CRnxWriterObs& operator=(const CRnxWriterObs&) = delete;

    // ---- IRnxWriterInputObs, slot order ----
    void Release() override;                                                                 // 0
    void GetOptions(uint32_t& ruOptions) override;                                           // 1
    void SetOptions(const uint32_t& ruOptions) override;                                     // 2
    void SetOutputMode(const uint32_t& ruOutputMode) override;                               // 3
    void SetSuppressedLabels(const uint64_t& ruLabelMask) override;                          // 4
    void ExcludeSystems(const uint32_t& ruSystemMask) override;                              // 5
    void AddExclusion(const RNX_OBSKEY& roKey) override;                                     // 6
    void SetFilePeriod(uint32_t uPeriod, const uint16_t& ruMinutes) override;                // 7
    void SetStationId(const std::string& rsStationId) override;                              // 8
    eRNX_ERROR SetOutputDirectory(const std::string& rsDirectory) override;                  // 9
    void SetFileNameInfo(const std::string& rsBaseName, const std::string& rsExtension,
                         const uint16_t& ruCounter) override;                                // 10
    eRNX_ERROR SetFirstEpoch(const RNX_DATETIME& roFirstEpoch) override;                     // 11
    eRNX_ERROR SetLastEpoch(const RNX_DATETIME& roLastEpoch) override;                       // 12
    eRNX_ERROR SetEpochRange(const RNX_DATETIME& roFirstEpoch, const RNX_DATETIME& roLastEpoch) override; // 13
    eRNX_ERROR Flush(bool bUpdate) override;                                                 // 14
    eRNX_ERROR FlushAll() override;                                                          // 15
    eRNX_ERROR OpenFile(const std::string& rsFileName) override;                             // 16
    eRNX_ERROR SetRinexVersionType(const RNX_RINEXVERSIONTYPE& roVersionType) override;      // 17
    eRNX_ERROR SetPgmRunByDate(const RNX_PGMRUNBYDATE& roProgram) override;                  // 18
    eRNX_ERROR AddComment(const std::string& rsComment) override;                            // 19
    eRNX_ERROR SetMarkerName(const std::string& rsMarkerName) override;                      // 20
    eRNX_ERROR SetMarkerNumber(const std::string& rsMarkerNumber) override;                  // 21
    eRNX_ERROR SetMarkerType(const uint32_t& ruMarkerType, const std::string& rsText) override; // 22
    eRNX_ERROR SetObserverAgency(const std::string& rsObserver, const std::string& rsAgency) override; // 23
    eRNX_ERROR SetReceiver(const std::string& rsNumber, const std::string& rsType,
                           const std::string& rsVersion) override;                           // 24
    eRNX_ERROR SetAntenna(const std::string& rsNumber, const std::string& rsType) override;  // 25
    eRNX_ERROR SetApproxPosition(const RNX_APPROXPOSITION& roPosition) override;             // 26
    eRNX_ERROR SetAntennaDelta(const RNX_ANTENNADELTA& roDelta) override;                    // 27
    eRNX_ERROR SetAntennaPhaseCenter(const RNX_ANTPHASECENTER& roPhaseCenter) override;      // 28
    eRNX_ERROR SetAntennaBoresight(const RNX_ANTENNAXYZ& roBoresight) override;              // 29
    eRNX_ERROR SetAntennaZeroDirAzimuth(const double& rdAzimuth) override;                   // 30
    eRNX_ERROR SetAntennaZeroDirXyz(const RNX_ANTENNAXYZ& roZeroDir) override;               // 31
    eRNX_ERROR SetCenterOfMass(const RNX_ANTENNAXYZ& roCenterOfMass) override;               // 32
    eRNX_ERROR SetSysObsTypes(const RNX_SYSOBSTYPES& roObsTypes) override;                   // 33
    eRNX_ERROR SetSignalStrengthUnit(const uint32_t& ruUnit, const std::string& rsText) override; // 34
    eRNX_ERROR SetInterval(const double& rdInterval, const double& rdTolerance) override;    // 35
    eRNX_ERROR SetRcvClockOffsApplied(const bool& rbApplied) override;                       // 36
    eRNX_ERROR SetDcbsApplied(const RNX_CORRAPPLIED& roCorrection) override;                 // 37
    eRNX_ERROR SetPcvsApplied(const RNX_CORRAPPLIED& roCorrection) override;                 // 38
    eRNX_ERROR SetScaleFactor(const RNX_SCALEFACTOR& roScaleFactor, const uint16_t& ruFactor) override; // 39
    eRNX_ERROR SetPhaseShift(const RNX_PHASESHIFT& roPhaseShift, const double& rdCorrection) override;  // 40
    eRNX_ERROR SetGlonassSlotFrq(const std::vector<RNX_GLOSLOTFRQ>& rvSlots) override;      // 41
    eRNX_ERROR SetGlonassCodPhsBis(const RNX_GLOCODPHSBIS& roBiases) override;               // 42
    eRNX_ERROR SetLeapSeconds(const RNX_LEAPSECONDS& roLeapSeconds) override;                // 43
    eRNX_ERROR SetLeapSecondsValue(const int32_t& riLeapSeconds) override;                   // 44
    eRNX_ERROR WriteEpoch(RNX_OBSEPOCH& roEpoch) override;                                   // 45
    eRNX_ERROR WriteEpochCopy(const RNX_OBSEPOCH& roEpoch) override;                         // 46
    eRNX_ERROR WriteEvent(const RNX_OBSEVENT& roEvent) override;                             // 47
    // 48 keeps the interface's not-implemented body.
    eRNX_ERROR SetStationHeader(const RNX_OBSHEADER& roHeader) override;                     // 49

    // ---- files (RnxWriterObs.cpp) ----
    // Opens a new file ("wbc") with the stream buffer of the output buffer size; a failure is
    // reported and gives a null stream. Always eRNX_S_OK.
    eRNX_ERROR OpenOutputFile(const std::string& rsPath, FILE*& rpFile);
    // Finishes and closes the current file; the next record starts a new one with a full header.
    eRNX_ERROR CloseFile();
    eRNX_ERROR SetTimeOfFirstObs(const RNX_DATETIME& roTime);
    eRNX_ERROR SetTimeOfLastObs(const RNX_DATETIME& roTime);

    // ---- header assembly, records and end of file (RnxWriterObsData.cpp) ----
    // pFirstEpoch: the epoch that opens the file (null for an event).
    eRNX_ERROR WriteFileHeader(const RNX_DATETIME& roFirstTime, const RNX_OBSEPOCH* pFirstEpoch = nullptr);
    // Whether the epoch's values must be converted for a header with RCV CLOCK OFFS APPL uApplied.
    static bool NeedsClockConversion(const RNX_OBSEPOCH& roEpoch, uint8_t uApplied);
    bool HasUndeclaredGlonassPhase(const RNX_OBSEPOCH& roEpoch, bool bBeginsFile) const;
    eRNX_ERROR FinishFile();
    eRNX_ERROR UpdateIntervalAndLastObs();
    // The decimation test: an epoch is dropped only between the last one written and the next
    // due time; one earlier than the last written goes back in time and is due.
    bool IsEpochDue(const RNX_DATETIME& roTime) const;
    // Moves the epoch on by the step between due epochs, however long or short.
    static void AdvanceDueEpoch(RNX_DATETIME& roEpoch, double dStep);
    void UpdateEpochFlagState(const uint32_t& ruFlag);
    bool IsScaleFactorRefused(const RNX_SCALEFACTOR& roScaleFactor) const;
    void ResolveScaleFactors();
    void InitDefaultPhaseShifts();
    void PreparePhaseShifts(std::map<RNX_OBSKEY, double>& rmPhaseShifts);
    void CollectPhaseShifts();

    // ---- state ----
    IRnxReaderFreqManager* pHostFreqManager = nullptr;           // 1, not owned
    IRnxReaderFreqManager* pFreqManager = nullptr;               // 2, in use; null = none
    CRnxFreqManager* pOwnFreqManager = nullptr;                  // 3, the facade's, not owned
    // GLONASS slots (bit s - 1) of the last list given, and of the lists the current file holds:
    // a reader of the file knows only the numbers of the latter.
    uint32_t uSlotsListed = 0;
    uint32_t uSlotsInFile = 0;
    // The current file's header declares corrections of 0 (eRNX_WO_NO_PHASE_SHIFTS): its phases
    // are the host's, whatever shifts the host set.
    bool bShiftsDeclaredZero = false;
    FILE* pOutputFile = nullptr;                                 // 4, owned
    uint32_t uOutputBufferSize = 0;                              // 5, 0 = runtime default
    CRnxLineWriter* pLineWriter = nullptr;                       // 6, owned
    uint32_t uMarkerType = 0;                                    // 7, eRNX_MARKERTYPE
    uint32_t uSignalStrengthUnit = 0;                            // 8, eRNX_SIGNALSTRENGTHUNIT
    double dInterval = -1.0;                                     // 9, seconds
    double dIntervalTolerance = 0.0;                             // 10, seconds
    RNX_DATETIME oNextDueEpoch;                                  // 11, all zero = none
    RNX_DATETIME oLastDueEpoch;                                  // the epoch written that set it
    uint8_t uRcvClockOffsApplied = 0;                            // 12
    uint8_t uPhaseShiftsApplied = 0;                             // 13
    std::vector<RNX_SYSOBSTYPES> vObsTypes;                      // 14, systems in the order first given
    std::set<RNX_OBSKEY> setCodesSeen;                           // 15
    std::map<RNX_OBSKEY, uint16_t> mScaleFactors;                // 16, keys {system, 0, code}
    std::map<RNX_OBSKEY, uint16_t> mResolvedScaleFactors;        // 17
    std::map<RNX_OBSKEY, double> mPhaseShifts;                   // 18, cycles
    std::map<RNX_OBSKEY, double> mDefaultPhaseShifts;            // 19
    std::map<RNX_OBSKEY, uint32_t> mObsCounts;                   // 20, {system, satellite, code} of this file
    RNX_OBSRECORDINDEX oRecordIndex;                               // entries of mObsCounts by satellite and column
    RNX_OBSEPOCH oEpochCopy;                                     // WriteEpochCopy's copy, kept for its buffers
    bool bEpochCopyInUse = false;
    uint8_t uKinematic = 0;                                      // 21
    RNX_OBSHEADER oHeader;                                       // 22, the values last set
    RNX_DATETIME oLastObsWritten;                                // 23, TIME OF LAST OBS last formatted
    double dIntervalWritten = 0.0;                               // 24, INTERVAL last formatted
    uint32_t uEpochsInFile = 0;                                  // data epochs written to the current file
    RNX_DATETIME oFirstEpochInFile;                              // the first of them, or a cycle-slip event before
    bool bSlipsFirstInFile = false;                              // a cycle-slip event came before any epoch
    bool bSlipsLastInFile = false;                               // a cycle-slip event came after the last epoch
    RNX_DATETIME oLastSlipsInFile;                               // the time of that event
    uint32_t uSpacedEpochsInFile = 0;                            // of them, epochs of observations (no slip records)
    RNX_DATETIME oLastSpacedEpoch;                               // the last of these
    RNX_DATETIME oFirstObsWritten;                               // TIME OF FIRST OBS of the current file
    uint32_t uHeaderTimeSystem = 0;                              // a reader's time for its epochs without that line

    // The epoch text area, reused for every epoch, and what the record formatter is given: the
    // tables above are pointed to once, the flags are set per epoch.
    std::vector<char> vEpochArea;
    RNX_OBSRECORDCONTEXT oRecordContext;
    // Events without a time given before the header of the current file; written right after it.
    std::vector<RNX_OBSEVENT> vHeldEvents;
    bool bHeaderForHeldEvents = false;   // that header is being written ahead of a change of types

private:
    // Stores a header line without writing it: it reaches the next header only.
    void StoreHeaderText(const std::string& rsText, eRNX_LABEL eLabel);
    // Takes a label out of the next header.
    void DropHeaderText(eRNX_LABEL eLabel);
    // Stores the lines of the station items that differ in roHeader for the next header.
    void StoreStationItems(const RNX_OBSHEADER& roHeader);
    // What SetMarkerType would refuse the type and text with (0 for none), nothing changed.
    static eRNX_ERROR MarkerTypeRefusal(uint32_t uMarkerType, const std::string& rsText);
    // Whether SetApproxPosition takes the position.
    static bool IsPositionWritable(const RNX_APPROXPOSITION& roPosition);
    // A name that writes as a blank field (only its first 60 characters are written) is none.
    static bool IsBlankMarkerName(const std::string& rsName);
    // The ANTENNA: DELTA line of the delta and its label; false for one SetAntennaDelta refuses.
    static bool FormatAntennaDelta(std::string& rsLine, eRNX_LABEL& reLabel, const RNX_ANTENNADELTA& roDelta);
    // The phase-shift label of the current version; the other one is dropped, so that a header
    // never holds both.
    eRNX_LABEL PhaseShiftLabel();
    // Whether the open file can take the header: the host's or one opened before.
    bool IsFileUsable() const;
    // The time system that the current file's epochs are read in; eRNX_TIME_NONE while none is
    // fixed yet.
    uint32_t FileTimeSystem() const;
    // Whether a record of this time can go into the current file, or opens the next one.
    bool FitsFileTimeSystem(const RNX_DATETIME& roTime) const;
    // Whether the header can declare observation types (excluded ones taken out first).
    bool CanDeclareTypes();
    // Whether the antenna items a station header gives (boresight, zero direction, centre of mass)
    // can each be written as a line.
    static bool CanWriteStationAntennaItems(const RNX_OBSHEADER& roHeader);
    // Events held for the header of the open file must reach it: when the types or exclusions given
    // would leave that header nothing to declare, it is written first, the events after it.
    void WriteHeaderBeforeTypesGo(const std::vector<RNX_SYSOBSTYPES>& rvTypes, const std::set<RNX_OBSKEY>& rsetExclusions);
    // Reports the types missing (label SYS / # / OBS TYPES) and returns eRNX_E_HEADER_DATA_MISSING.
    eRNX_ERROR ReportTypesMissing();
    // Shared body of SetDcbsApplied / SetPcvsApplied.
    eRNX_ERROR SetCorrApplied(const RNX_CORRAPPLIED& roCorrection, bool bPcvs);
    // The factor that scales a value of the code in the record.
    double ScaleFactorOf(uint32_t uSystem, const RNX_OBSCODE& roCode) const;
    // Whether a value of the code of this satellite reaches the record: a declared code (or one the
    // data will declare) of a satellite in range, not excluded.
    bool IsValueRecorded(const RNX_SATOBS& roSatellite, const RNX_OBSCODE& roCode) const;
    // Whether every value that reaches the record fits its cell once scaled, each indicator written
    // with it in its single column; rbNearTheLimit tells that one lies so near the limit that a
    // phase correction could take it out.
    bool DoValuesFit(const RNX_OBSEPOCH& roEpoch, bool& rbNearTheLimit) const;
    // Whether WriteEpoch leaves the epoch exactly as it is (so WriteEpochCopy need not copy it).
    bool IsEpochWrittenUnchanged(const RNX_OBSEPOCH& roEpoch);
    // Takes back the counts of an epoch whose record did not reach the file.
    void UncountEpoch(const RNX_OBSEPOCH& roEpoch, const char* pRecord, size_t uLength);
    // Writes the line of an event into the open file and opens an in-body record with it; returns
    // eRNX_E_FILE_WRITE_ERROR when a file was there and the write failed.
    eRNX_ERROR WriteEventLine(const RNX_OBSEVENT& roEvent);
};

#endif
