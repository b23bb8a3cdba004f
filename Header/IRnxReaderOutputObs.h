/*
 * Callback interface through which the reader hands an observation file to the host piece by
 * piece. A host derives from it, registers the object with IRnxReader::SetOutputObs and calls
 * Convert; the header items, epochs and events then arrive as calls, and the answer to each one
 * steers the run. After a pause, a later Convert resumes, but calling Convert from inside one of
 * these operations only gives eRNX_W_ALREADY_CONVERTING. The slot numbers follow the order of
 * declaration, so inserting, removing or moving an operation breaks hosts built against the old
 * layout.
 */
#ifndef KVORINEX_IRNXREADEROUTPUTOBS_H
#define KVORINEX_IRNXREADEROUTPUTOBS_H

#include <cstdint>
#include <string>
#include <vector>

#include "RnxObsRecords.h"
#include "RnxReaderTypes.h"
#include "RnxRecords.h"

// Receives what an observation file holds. Implemented by the host; the library never deletes it.
// Every answer becomes the reader's status word (go on, stop this source, stop the run, pause).
// SIGNAL STRENGTH UNIT and SYS / SCALE FACTOR have no operation: they act on the epoch values.
class IRnxReaderOutputObs {
public:
    virtual eRNX_READSTATUS OnSource(const std::string& rsSourceName) = 0;                        // 0
    // Pure like the rest, so a host class must still define it or it stays abstract. Without it
    // OnState would move from slot 2 to 1, and every later operation with it.
    virtual eRNX_READSTATUS Reserved1() = 0;                                                      // 1, never called
    virtual eRNX_READSTATUS OnState(const uint32_t& ruSection) = 0;                               // 2, eRNX_SECTION
    virtual eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& roVersionType) = 0;         // 3
    virtual eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& roProgram) = 0;                     // 4
    virtual eRNX_READSTATUS OnComment(const std::string& rsComment) = 0;                          // 5
    virtual eRNX_READSTATUS OnMarkerName(const std::string& rsMarkerName) = 0;                    // 6
    virtual eRNX_READSTATUS OnMarkerNumber(const std::string& rsMarkerNumber) = 0;                // 7
    virtual eRNX_READSTATUS OnMarkerType(const uint32_t& ruMarkerType) = 0;                       // 8, eRNX_MARKERTYPE
    virtual eRNX_READSTATUS OnObserverAgency(const std::string& rsObserver,
                                             const std::string& rsAgency) = 0;                    // 9
    // All three texts have the same type, so an override that swaps them still compiles and
    // silently mixes up number, type and version.
    virtual eRNX_READSTATUS OnReceiver(const std::string& rsNumber, const std::string& rsType,
                                       const std::string& rsVersion) = 0;                         // 10
    virtual eRNX_READSTATUS OnAntenna(const std::string& rsNumber, const std::string& rsType) = 0; // 11
    virtual eRNX_READSTATUS OnApproxPosition(const RNX_APPROXPOSITION& roPosition) = 0;           // 12
    virtual eRNX_READSTATUS OnAntennaDelta(const RNX_ANTENNADELTA& roDelta) = 0;                  // 13
    virtual eRNX_READSTATUS OnAntennaPhaseCenter(const RNX_ANTPHASECENTER& roPhaseCenter) = 0;    // 14
    virtual eRNX_READSTATUS OnAntennaBoresight(const RNX_ANTENNAXYZ& roBoresight) = 0;            // 15
    virtual eRNX_READSTATUS OnAntennaZeroDirAzimuth(const double& rdAzimuth) = 0;                 // 16
    virtual eRNX_READSTATUS OnAntennaZeroDirXyz(const RNX_ANTENNAXYZ& roZeroDir) = 0;             // 17
    virtual eRNX_READSTATUS OnCenterOfMass(const RNX_ANTENNAXYZ& roCenterOfMass) = 0;             // 18
    virtual eRNX_READSTATUS OnSysObsTypes(const RNX_SYSOBSTYPES& roObsTypes) = 0;                 // 19
    virtual eRNX_READSTATUS OnInterval(const double& rdSeconds) = 0;                              // 20
    virtual eRNX_READSTATUS OnTimeOfFirstObs(const RNX_DATETIME& roEpoch) = 0;                    // 21
    virtual eRNX_READSTATUS OnTimeOfLastObs(const RNX_DATETIME& roEpoch) = 0;                     // 22
    // The flag comes by value, unlike the other arguments. An override taking const uint8_t& would
    // be a different function and leave the host class abstract.
    virtual eRNX_READSTATUS OnRcvClockOffsAppl(uint8_t uApplied) = 0;                             // 23, 1 = applied
    virtual eRNX_READSTATUS OnDcbsApplied(const RNX_CORRAPPLIED& roCorrection) = 0;               // 24
    virtual eRNX_READSTATUS OnPcvsApplied(const RNX_CORRAPPLIED& roCorrection) = 0;               // 25
    virtual eRNX_READSTATUS OnPhaseShift(const RNX_PHASESHIFT& roPhaseShift,
                                         const double& rdCorrection) = 0;                         // 26, cycles
    // The slots come as one list in a single call, so the host need not collect them entry by
    // entry.
    virtual eRNX_READSTATUS OnGlonassSlotFrq(const std::vector<RNX_GLOSLOTFRQ>& rvSlots) = 0;     // 27
    virtual eRNX_READSTATUS OnGlonassCodPhsBis(const RNX_GLOCODPHSBIS& roBiases) = 0;             // 28
    virtual eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS& roLeapSeconds) = 0;              // 29
    virtual eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t& riLeapSeconds) = 0;               // 30
    virtual eRNX_READSTATUS OnNrOfSatellites(const uint8_t& ruNrOfSatellites) = 0;                // 31
    virtual eRNX_READSTATUS OnPrnNrOfObs(const RNX_PRNOBSCOUNT& roObsCount) = 0;                  // 32
    // The epoch flag selects the operation: flag 1 or 2 arrives here, any other at OnEventEpoch. A
    // host that must see every epoch has to handle both.
    virtual eRNX_READSTATUS OnEpoch(const RNX_OBSEPOCH& roEpoch) = 0;                             // 33, flags 1 and 2
    virtual eRNX_READSTATUS OnEventEpoch(const RNX_OBSEVENT& roEvent) = 0;                        // 34, other flags
    // IRnxReader::ReadStation takes such a header to replay its data. Only a reference is passed
    // here, so a host that wants to do this later should keep its own copy.
    virtual eRNX_READSTATUS OnFirstEpochHeader(const RNX_OBSHEADER& roHeader) = 0;                // 35, station index
    // Last slot: an operation appended below leaves 0 to 36 in place, but hosts built earlier have
    // no entry for it.
    virtual eRNX_READSTATUS OnHeader(const RNX_OBSHEADER& roHeader) = 0;                          // 36, station index

protected:
    // Not deleted through this interface; keeps slot 0 for OnSource.
    ~IRnxReaderOutputObs() = default;
};

#endif
