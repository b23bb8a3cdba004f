/*
 * Gives each callback of the observation reader's output a body that ignores its arguments and
 * answers eRNX_READ_CONTINUE, so nothing here ends or pauses a read. The class keeps no state, so
 * its callbacks may come in any order and any number of times. An override in a derived class
 * takes over for its own item alone, while the other items still end here. CObsCopier also uses
 * the class as it stands, as the output it calls when the host gives none.
 */
#ifndef KVORINEX_EXAMPLES_OBS_CONTINUE_OUTPUT_H
#define KVORINEX_EXAMPLES_OBS_CONTINUE_OUTPUT_H

// An observation output that goes on after every call: a host derives from it and overrides only
// what it wants.

#include <string>
#include <vector>

#include "IRnxReader.h"

// Must stay concrete, because CObsCopier holds one as a member: a pure virtual added to
// IRnxReaderOutputObs needs a body here too. The override on each method makes the compiler reject
// one whose parameters no longer match the interface, instead of keeping it as an unrelated
// overload.
class CContinueOutputObs : public IRnxReaderOutputObs {
public:
    virtual ~CContinueOutputObs() = default;

    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnComment(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnMarkerName(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnMarkerNumber(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnMarkerType(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnObserverAgency(const std::string&, const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnReceiver(const std::string&, const std::string&, const std::string&) override
    {
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnAntenna(const std::string&, const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnApproxPosition(const RNX_APPROXPOSITION&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnAntennaDelta(const RNX_ANTENNADELTA&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnAntennaPhaseCenter(const RNX_ANTPHASECENTER&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnAntennaBoresight(const RNX_ANTENNAXYZ&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnAntennaZeroDirAzimuth(const double&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnAntennaZeroDirXyz(const RNX_ANTENNAXYZ&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnCenterOfMass(const RNX_ANTENNAXYZ&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnSysObsTypes(const RNX_SYSOBSTYPES&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnInterval(const double&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnTimeOfFirstObs(const RNX_DATETIME&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnTimeOfLastObs(const RNX_DATETIME&) override { return eRNX_READ_CONTINUE; }
    // Takes its number by value, unlike the callbacks around it that take a const reference; an
    // override in a host must match that or it will not compile.
    eRNX_READSTATUS OnRcvClockOffsAppl(uint8_t) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnDcbsApplied(const RNX_CORRAPPLIED&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnPcvsApplied(const RNX_CORRAPPLIED&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnPhaseShift(const RNX_PHASESHIFT&, const double&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnGlonassSlotFrq(const std::vector<RNX_GLOSLOTFRQ>&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnGlonassCodPhsBis(const RNX_GLOCODPHSBIS&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS&) override { return eRNX_READ_CONTINUE; }
    // A LEAP SECONDS line that gives only the current count arrives here and not in OnLeapSeconds,
    // so a host that wants the count from every such line overrides this one.
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnNrOfSatellites(const uint8_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnPrnNrOfObs(const RNX_PRNOBSCOUNT&) override { return eRNX_READ_CONTINUE; }
    // A host that needs only the header can override this and OnEventEpoch to return
    // eRNX_READ_STOP, as CObsCopier does when bHeaderOnly is set.
    eRNX_READSTATUS OnEpoch(const RNX_OBSEPOCH&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnEventEpoch(const RNX_OBSEVENT&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnFirstEpochHeader(const RNX_OBSHEADER&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnHeader(const RNX_OBSHEADER&) override { return eRNX_READ_CONTINUE; }
};

#endif
