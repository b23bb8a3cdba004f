#ifndef KVORINEX_TESTS_READBACK_OBS_H
#define KVORINEX_TESTS_READBACK_OBS_H

// Read-back comparison of observation files: what a host gave an observation writer and got 0 for
// (CExpectedObs, filled by hand or by CRecordingInputObs), against what the reader delivers from the
// written file (CompareObs).
//
// Equal means, item by item:
// - no report, or only those the expected object names; the reader returns 0;
// - RINEX VERSION / TYPE: the version given; the system letter follows the declared systems (M for
//   several);
// - PGM / RUN BY / DATE: program and run-by as their 20 columns keep them, the date to the second
//   with its zone (a host giving no date gets the time of writing);
// - comments: every COMMENT line (cut at line breaks and 60 columns) in order; the writer adds its own;
// - marker name ("MARKER" when none is given), marker number and type, observer and agency,
//   receiver, antenna: as their fields keep them; positions and offsets to 4 decimals;
// - SYS / # / OBS TYPES: each system's codes in order; DCBS and PCVS applied; GLONASS slots (by slot)
//   and COD/PHS/BIS biases (3 decimals, blank kept blank); LEAP SECONDS as for navigation files;
// - SYS / PHASE SHIFT: every entry with a code (from 3.04 of a declared code), its satellites below
//   3.04, its correction to 5 decimals; none once the writer writes corrections of 0 in their place
//   (eRNX_WO_NO_PHASE_SHIFTS);
// - INTERVAL: the smallest spacing of the epochs written (the writer rewrites it) once there are two,
//   or the host's interval, to 3 decimals or as many as its 10 columns hold;
//   TIME OF FIRST OBS and TIME OF LAST OBS: the first and last epoch written;
// - epochs: every epoch in order, none more; time (carried, 7 decimals) and time system, flag, clock
//   offset to 12 decimals (fewer where its field holds fewer); every value that the reader delivers
//   (by its options: zeros, also values that round to zero in their cell, type I and X) with LLI
//   and SSI exact and the value to 3 decimals, more under SYS / SCALE FACTOR; values of codes
//   the header does not declare, or of excluded satellites, are left out by the writer; indicators are
//   written for phase values only unless the writer's options (as an epoch was accepted) hold
//   eRNX_WO_ALL_INDICATORS, so without it those of other values come back 0;
// - events: each in order with flag and time; the writer's own in-body header records are passed over.

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "IRnxReader.h"
#include "IRnxReaderOutputObs.h"
#include "IRnxWriterInputObs.h"
#include "nominal_frequencies.h"
#include "readback_common.h"

namespace readback {

inline std::string SystemLetter(uint32_t uSystem)
{
    static const char acLetters[] = " GRECJISM";
    return uSystem < 9 ? std::string(1, acLetters[uSystem]) : std::to_string(uSystem);
}

inline std::string SatelliteText(uint32_t uSystem, uint32_t uSatellite)
{
    const uint32_t uNumber = uSystem == eRNX_SYS_SBAS && uSatellite >= 100 ? uSatellite - 100 : uSatellite;
    return SystemLetter(uSystem) + (uNumber < 10 ? "0" : "") + std::to_string(uNumber);
}

inline std::string CodeText(const RNX_OBSCODE& roCode)
{
    static const char acTypes[] = " CLDSIX";
    static const char acAttributes[] = " PCDYMNABIQSLXWZE";
    std::string sText;
    sText += roCode.uType < 7 ? acTypes[roCode.uType] : '?';
    sText += roCode.uBand >= 1 && roCode.uBand <= 10 ? static_cast<char>('0' + roCode.uBand - 1) : ' ';
    sText += roCode.uAttribute < 17 ? acAttributes[roCode.uAttribute] : '?';
    return sText;
}

class CExpectedObs : public CExpectedFile {
public:
    void SetMarkerName(const std::string& r) { bMarkerName = true; sMarkerName = r; }
    void SetMarkerNumber(const std::string& r) { bMarkerNumber = true; sMarkerNumber = r; }
    void SetMarkerType(uint32_t u) { bMarkerType = true; uMarkerType = u; }
    void SetObserverAgency(const std::string& o, const std::string& a) { bObserver = true; sObserver = o; sAgency = a; }
    void SetReceiver(const std::string& n, const std::string& t, const std::string& v)
    {
        bReceiver = true;
        asReceiver[0] = n;
        asReceiver[1] = t;
        asReceiver[2] = v;
    }
    void SetAntenna(const std::string& n, const std::string& t)
    {
        bAntenna = true;
        asAntenna[0] = n;
        asAntenna[1] = t;
    }
    void SetApproxPosition(const RNX_APPROXPOSITION& r) { bPosition = true; oPosition = r; }
    // Kinds 1, 2 and 5 give the X/Y/Z line, any other the H/E/N line: a header may carry both.
    void SetAntennaDelta(const RNX_ANTENNADELTA& r)
    {
        bDelta = true;
        oDelta = r;
        if (r.uKind == 1 || r.uKind == 2 || r.uKind == 5) {
            bDeltaXyz = true;
            oDeltaXyz = r;
        } else {
            bDeltaHen = true;
            oDeltaHen = r;
        }
    }
    // A station header's delta is the one delta of the next header, of either kind.
    void SetStationAntennaDelta(const RNX_ANTENNADELTA& r)
    {
        bDeltaXyz = bDeltaHen = false;
        SetAntennaDelta(r);
    }
    void AddAntennaPhaseCenter(const RNX_ANTPHASECENTER& r)
    {
        for (RNX_ANTPHASECENTER& roOld : vPhaseCenters)
            if (roOld.uSystem == r.uSystem && roOld.oCode == r.oCode) {
                roOld = r;
                return;
            }
        vPhaseCenters.push_back(r);
    }
    void SetAntennaBoresight(const RNX_ANTENNAXYZ& r) { bBoresight = true; oBoresight = r; }
    void SetAntennaZeroDirAzimuth(double d) { bZeroAzimuth = true; dZeroAzimuth = d; }
    void SetAntennaZeroDirXyz(const RNX_ANTENNAXYZ& r) { bZeroXyz = true; oZeroXyz = r; }
    void SetCenterOfMass(const RNX_ANTENNAXYZ& r) { bCenterOfMass = true; oCenterOfMass = r; }
    // Replaces the system's codes; an empty list removes the system.
    void SetSysObsTypes(const RNX_SYSOBSTYPES& r)
    {
        vObsTypes.erase(std::remove_if(vObsTypes.begin(), vObsTypes.end(),
                                       [&](const RNX_SYSOBSTYPES& o) { return o.uSystem == r.uSystem; }),
                        vObsTypes.end());
        if (!r.vCodes.empty())
            vObsTypes.push_back(r);
    }
    void SetInterval(double d) { bInterval = true; dInterval = d; }
    void SetRcvClockOffsApplied(bool b) { bRcvClockOffsAppl = true; bRcvClockOffsApplied = b; }
    // One entry a system: a later one replaces it in its place.
    void AddDcbsApplied(const RNX_CORRAPPLIED& r) { PutCorrection(vDcbs, r); }
    void AddPcvsApplied(const RNX_CORRAPPLIED& r) { PutCorrection(vPcvs, r); }
    static void PutCorrection(std::vector<RNX_CORRAPPLIED>& rv, const RNX_CORRAPPLIED& r)
    {
        for (RNX_CORRAPPLIED& o : rv)
            if (o.uSystem == r.uSystem) {
                o = r;
                return;
            }
        rv.push_back(r);
    }
    // Values of the codes (all of the system when the list is empty) are written times the factor.
    void SetScaleFactor(const RNX_SCALEFACTOR& r, uint16_t uFactor) { vScaleFactors.emplace_back(r, uFactor); }
    // An entry of the same system, code and satellites given again replaces the first; one of all
    // satellites replaces every entry of its system and code.
    void AddPhaseShift(const RNX_PHASESHIFT& r, double d)
    {
        if (r.vSatellites.empty())
            vPhaseShifts.erase(std::remove_if(vPhaseShifts.begin(), vPhaseShifts.end(),
                                              [&](const std::pair<RNX_PHASESHIFT, double>& o) {
                                                  return o.first.uSystem == r.uSystem && o.first.oCode == r.oCode;
                                              }),
                               vPhaseShifts.end());
        for (auto& o : vPhaseShifts)
            if (o.first.uSystem == r.uSystem && o.first.oCode == r.oCode && o.first.vSatellites == r.vSatellites) {
                o.second = d;
                return;
            }
        vPhaseShifts.emplace_back(r, d);
    }
    // A list with pairs gives the writer numbers of its own, kept from list to list, and it converts
    // by them from then on in place of the host's manager.
    void SetGlonassSlotFrq(const std::vector<RNX_GLOSLOTFRQ>& r)
    {
        vSlots = r;
        if (r.empty())
            return;
        auto p = pOwnNow != nullptr ? std::make_shared<CNominalFrequencies>(*pOwnNow)
                                    : std::make_shared<CNominalFrequencies>();
        for (const RNX_GLOSLOTFRQ& o : r)
            if (o.uSlot >= 1 && o.uSlot <= 24)
                p->aiNumbers[o.uSlot - 1] = o.iFrequencyNumber;
        pOwnNow = p;
    }
    // The carriers the writer converts by now: its own, else the host's (null: none).
    IRnxReaderFreqManager* FrequenciesNow() const
    {
        return pOwnNow != nullptr ? static_cast<IRnxReaderFreqManager*>(pOwnNow.get()) : pWriterFreqManager;
    }
    void SetGlonassCodPhsBis(const RNX_GLOCODPHSBIS& r) { bBiases = true; oBiases = r; }
    void SetLeapSeconds(const RNX_LEAPSECONDS& r)
    {
        bLeap = bLeapRecord = true;
        bLeapValueLast = false;
        oLeap = r;
    }
    // Before the header it replaces the line; after it, it is a line of its own.
    void SetLeapSecondsValue(int32_t i)
    {
        bLeap = bLeapValueLast = true;
        iLeapValue = i;
        if (vEpochs.empty() && vEvents.empty())
            bLeapRecord = false;
    }
    // Systems and keys the writer leaves out (its ExcludeSystems and AddExclusion).
    void ExcludeSystems(uint32_t uMask) { uExcludedSystems = uMask; }
    void AddExclusion(const RNX_OBSKEY& r) { vExclusions.push_back(r); }
    // The writer's options, as GetOptions gives them. Until they are given, every indicator is
    // compared as if the writer wrote all of them.
    void SetWriterOptions(uint32_t u)
    {
        bWriterOptions = true;
        uWriterOptions = u;
    }
    bool IndicatorsForAll() const { return !bWriterOptions || (uWriterOptions & eRNX_WO_ALL_INDICATORS) != 0; }
    bool TypesCollected() const { return bWriterOptions && (uWriterOptions & eRNX_WO_OBSTYPES_FROM_DATA) != 0; }
    // What the writer had in force as it accepted an epoch: its options, and the types then
    // declared (a system's types declared later, in an in-body header, do not reach it).
    struct EpochState {
        bool bIndicatorsForAll = true;
        bool bTypesCollected = false;
        std::shared_ptr<const std::vector<RNX_SYSOBSTYPES>> pTypes;   // null: the types of the end
        IRnxReaderFreqManager* pFrequencies = nullptr;                 // FrequenciesNow()
        std::shared_ptr<CNominalFrequencies> pOwnFrequencies;           // keeps them
    };
    void AddEpoch(const RNX_OBSEPOCH& r)
    {
        vEpochs.push_back(r);
        EpochState o;
        o.bIndicatorsForAll = IndicatorsForAll();
        o.bTypesCollected = TypesCollected();
        if (pTypesNow == nullptr || !SameTypes(*pTypesNow, vObsTypes))
            pTypesNow = std::make_shared<const std::vector<RNX_SYSOBSTYPES>>(vObsTypes);
        o.pTypes = pTypesNow;
        o.pFrequencies = FrequenciesNow();
        o.pOwnFrequencies = pOwnNow;
        vEpochStates.push_back(o);
    }
    // Epochs added to vEpochs directly follow the options last given and the types of the end.
    EpochState StateOf(size_t uEpoch) const
    {
        if (uEpoch < vEpochStates.size())
            return vEpochStates[uEpoch];
        EpochState o;
        o.bIndicatorsForAll = IndicatorsForAll();
        o.bTypesCollected = TypesCollected();
        o.pFrequencies = FrequenciesNow();
        o.pOwnFrequencies = pOwnNow;
        return o;
    }
    // Whether the writer collected the types from the data as it took the epoch (it then leaves out
    // a satellite with no value).
    bool TypesCollected(size_t uEpoch) const { return StateOf(uEpoch).bTypesCollected; }
    // Whether every indicator of the epoch was written.
    bool IndicatorsForAll(size_t uEpoch) const { return StateOf(uEpoch).bIndicatorsForAll; }
    static bool SameTypes(const std::vector<RNX_SYSOBSTYPES>& a, const std::vector<RNX_SYSOBSTYPES>& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const RNX_SYSOBSTYPES& x, const RNX_SYSOBSTYPES& y) {
                              return x.uSystem == y.uSystem && x.vCodes == y.vCodes;
                          });
    }
    void AddEvent(const RNX_OBSEVENT& r) { vEvents.push_back(r); }

    bool bMarkerName = false, bMarkerNumber = false, bMarkerType = false, bObserver = false, bReceiver = false,
         bAntenna = false;
    std::string sMarkerName, sMarkerNumber, sObserver, sAgency, asReceiver[3], asAntenna[2];
    uint32_t uMarkerType = 0;
    bool bPosition = false, bDelta = false, bBoresight = false, bZeroAzimuth = false, bZeroXyz = false,
         bCenterOfMass = false;
    RNX_APPROXPOSITION oPosition;
    RNX_ANTENNADELTA oDelta;   // the last one given, of either kind
    bool bDeltaXyz = false, bDeltaHen = false;
    RNX_ANTENNADELTA oDeltaXyz, oDeltaHen;
    std::vector<RNX_ANTPHASECENTER> vPhaseCenters;
    RNX_ANTENNAXYZ oBoresight, oZeroXyz, oCenterOfMass;
    double dZeroAzimuth = 0.0;
    std::vector<RNX_SYSOBSTYPES> vObsTypes;
    bool bInterval = false;
    double dInterval = 0.0;
    bool bRcvClockOffsAppl = false, bRcvClockOffsApplied = false;
    std::vector<RNX_CORRAPPLIED> vDcbs, vPcvs;
    std::vector<std::pair<RNX_SCALEFACTOR, uint16_t>> vScaleFactors;
    std::vector<std::pair<RNX_PHASESHIFT, double>> vPhaseShifts;
    std::vector<RNX_GLOSLOTFRQ> vSlots;
    bool bBiases = false;
    RNX_GLOCODPHSBIS oBiases;
    bool bLeap = false, bLeapRecord = false, bLeapValueLast = false;
    RNX_LEAPSECONDS oLeap;
    int32_t iLeapValue = 0;
    uint32_t uExcludedSystems = 0;
    std::vector<RNX_OBSKEY> vExclusions;
    std::vector<RNX_OBSEPOCH> vEpochs;
    std::vector<RNX_OBSEVENT> vEvents;
    bool bWriterOptions = false;
    uint32_t uWriterOptions = 0;
    std::vector<EpochState> vEpochStates;   // per epoch of vEpochs
    std::shared_ptr<const std::vector<RNX_SYSOBSTYPES>> pTypesNow;   // shared by epochs of one list
    // The writer set eRNX_WO_NO_PHASE_SHIFTS (an epoch without eRNX_EPOCH_PHASE_SHIFTS began a file):
    // its headers declare corrections of 0 in place of the host's phase shifts.
    bool bShiftsWrittenAsZero = false;
    // The frequency manager the host gave the writer (not owned). With one, an epoch whose clock
    // offset bits say otherwise than the file's RCV CLOCK OFFS APPL comes back in the file's terms:
    // its time and its code and phase values moved by the offset.
    IRnxReaderFreqManager* pWriterFreqManager = nullptr;
    std::shared_ptr<CNominalFrequencies> pOwnNow;   // the writer's own numbers, once a list gave some
    // The reader takes the clock offset off again where the writer put it on: the epochs stay in the
    // host's terms (set by the comparison).
    bool bHostClockTerms = false;
    // Start-moving and new-site lines without a time may be the writer's own (after station headers
    // and flag 3 and 4 events): passed over on both sides, as the in-body header records are.
    bool bPassUntimedStationEvents = false;
    // The types were collected from the data for only part of the writing: the header's are not
    // known beforehand, and a value comes back where the file declares its code.
    bool bTypesAsRead = false;
    // Whether the file read says RCV CLOCK OFFS APPL 1 (set by the comparison).
    bool bFileClockApplied = false;
    // The version of the file read (0 while not known): the systems it can declare.
    uint32_t uVersionCodeRead = 0;
};

// Everything an observation read delivers.
class CObsReadBack : public IRnxReaderOutputObs {
public:
    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override { return Keep(bVersion, oVersion, r); }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override { return Keep(bProgram, oProgram, r); }
    eRNX_READSTATUS OnComment(const std::string& r) override { vComments.push_back(r); return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnMarkerName(const std::string& r) override { return Keep(bMarkerName, sMarkerName, r); }
    eRNX_READSTATUS OnMarkerNumber(const std::string& r) override { return Keep(bMarkerNumber, sMarkerNumber, r); }
    eRNX_READSTATUS OnMarkerType(const uint32_t& r) override { return Keep(bMarkerType, uMarkerType, r); }
    eRNX_READSTATUS OnObserverAgency(const std::string& o, const std::string& a) override
    {
        sAgency = a;
        return Keep(bObserver, sObserver, o);
    }
    eRNX_READSTATUS OnReceiver(const std::string& n, const std::string& t, const std::string& v) override
    {
        asReceiver[1] = t;
        asReceiver[2] = v;
        return Keep(bReceiver, asReceiver[0], n);
    }
    eRNX_READSTATUS OnAntenna(const std::string& n, const std::string& t) override
    {
        asAntenna[1] = t;
        return Keep(bAntenna, asAntenna[0], n);
    }
    eRNX_READSTATUS OnApproxPosition(const RNX_APPROXPOSITION& r) override { return Keep(bPosition, oPosition, r); }
    eRNX_READSTATUS OnAntennaDelta(const RNX_ANTENNADELTA& r) override
    {
        if (r.uKind == eRNX_COORD_DELTA_XYZ)
            Keep(bDeltaXyz, oDeltaXyz, r);
        else
            Keep(bDeltaHen, oDeltaHen, r);
        return Keep(bDelta, oDelta, r);
    }
    eRNX_READSTATUS OnAntennaPhaseCenter(const RNX_ANTPHASECENTER& r) override
    {
        vPhaseCenters.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnAntennaBoresight(const RNX_ANTENNAXYZ& r) override { return Keep(bBoresight, oBoresight, r); }
    eRNX_READSTATUS OnAntennaZeroDirAzimuth(const double& r) override { return Keep(bZeroAzimuth, dZeroAzimuth, r); }
    eRNX_READSTATUS OnAntennaZeroDirXyz(const RNX_ANTENNAXYZ& r) override { return Keep(bZeroXyz, oZeroXyz, r); }
    eRNX_READSTATUS OnCenterOfMass(const RNX_ANTENNAXYZ& r) override { return Keep(bCenterOfMass, oCenterOfMass, r); }
    eRNX_READSTATUS OnSysObsTypes(const RNX_SYSOBSTYPES& r) override
    {
        vObsTypes.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnInterval(const double& r) override { return Keep(bInterval, dInterval, r); }
    eRNX_READSTATUS OnTimeOfFirstObs(const RNX_DATETIME& r) override { return Keep(bFirst, oFirst, r); }
    eRNX_READSTATUS OnTimeOfLastObs(const RNX_DATETIME& r) override { return Keep(bLast, oLast, r); }
    eRNX_READSTATUS OnRcvClockOffsAppl(uint8_t u) override { return Keep(bRcvClockOffsAppl, uRcvClockOffsAppl, u); }
    eRNX_READSTATUS OnDcbsApplied(const RNX_CORRAPPLIED& r) override { vDcbs.push_back(r); return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnPcvsApplied(const RNX_CORRAPPLIED& r) override { vPcvs.push_back(r); return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnPhaseShift(const RNX_PHASESHIFT& r, const double& d) override
    {
        vPhaseShifts.emplace_back(r, d);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnGlonassSlotFrq(const std::vector<RNX_GLOSLOTFRQ>& r) override
    {
        vSlots.insert(vSlots.end(), r.begin(), r.end());
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnGlonassCodPhsBis(const RNX_GLOCODPHSBIS& r) override { return Keep(bBiases, oBiases, r); }
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS& r) override { vLeap.push_back(r); return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t& r) override
    {
        vLeapCurrent.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnNrOfSatellites(const uint8_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnPrnNrOfObs(const RNX_PRNOBSCOUNT&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnEpoch(const RNX_OBSEPOCH& r) override
    {
        vEpochs.push_back(r);
        vTypesReadBefore.push_back(vObsTypes.size());
        vShiftsReadBefore.push_back(vPhaseShifts.size());
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnEventEpoch(const RNX_OBSEVENT& r) override { vEvents.push_back(r); return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnFirstEpochHeader(const RNX_OBSHEADER&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnHeader(const RNX_OBSHEADER&) override { return eRNX_READ_CONTINUE; }
    virtual ~CObsReadBack() = default;

    bool bVersion = false, bProgram = false, bMarkerName = false, bMarkerNumber = false, bMarkerType = false,
         bObserver = false, bReceiver = false, bAntenna = false, bPosition = false, bDelta = false,
         bBoresight = false, bZeroAzimuth = false, bZeroXyz = false, bCenterOfMass = false, bInterval = false,
         bFirst = false, bLast = false, bRcvClockOffsAppl = false, bBiases = false;
    RNX_RINEXVERSIONTYPE oVersion;
    RNX_PGMRUNBYDATE oProgram;
    std::vector<std::string> vComments;
    std::string sMarkerName, sMarkerNumber, sObserver, sAgency, asReceiver[3], asAntenna[2];
    uint32_t uMarkerType = 0;
    RNX_APPROXPOSITION oPosition;
    RNX_ANTENNADELTA oDelta;   // the last one read, of either kind
    bool bDeltaXyz = false, bDeltaHen = false;
    RNX_ANTENNADELTA oDeltaXyz, oDeltaHen;
    std::vector<RNX_ANTPHASECENTER> vPhaseCenters;
    RNX_ANTENNAXYZ oBoresight, oZeroXyz, oCenterOfMass;
    double dZeroAzimuth = 0.0, dInterval = 0.0;
    std::vector<RNX_SYSOBSTYPES> vObsTypes;
    RNX_DATETIME oFirst, oLast;
    uint8_t uRcvClockOffsAppl = 0;
    std::vector<RNX_CORRAPPLIED> vDcbs, vPcvs;
    std::vector<std::pair<RNX_PHASESHIFT, double>> vPhaseShifts;
    std::vector<RNX_GLOSLOTFRQ> vSlots;
    RNX_GLOCODPHSBIS oBiases;
    std::vector<RNX_LEAPSECONDS> vLeap;
    std::vector<int32_t> vLeapCurrent;
    std::vector<RNX_OBSEPOCH> vEpochs;
    std::vector<size_t> vTypesReadBefore;    // per epoch: how many of vObsTypes were read before it
    std::vector<size_t> vShiftsReadBefore;   // per epoch: how many of vPhaseShifts were read before it
    std::vector<RNX_OBSEVENT> vEvents;

    // The types in force at an epoch read: a system's last list read before it.
    std::vector<RNX_SYSOBSTYPES> TypesInForce(size_t uEpoch) const
    {
        const size_t uCount = uEpoch < vTypesReadBefore.size() ? vTypesReadBefore[uEpoch] : vObsTypes.size();
        std::vector<RNX_SYSOBSTYPES> v;
        for (size_t u = 0; u < uCount; ++u) {
            auto it = std::find_if(v.begin(), v.end(),
                                   [&](const RNX_SYSOBSTYPES& o) { return o.uSystem == vObsTypes[u].uSystem; });
            if (it != v.end())
                *it = vObsTypes[u];
            else
                v.push_back(vObsTypes[u]);
        }
        return v;
    }

private:
    template <class T>
    static eRNX_READSTATUS Keep(bool& rbGiven, T& roField, const T& roValue)
    {
        rbGiven = true;
        roField = roValue;
        return eRNX_READ_CONTINUE;
    }
};

namespace obsdetail {

// Decimals a value keeps in a field of uWidth columns: the writer drops decimals where the value
// needs more columns, so that the field keeps its columns.
inline int FittedDecimals(double dValue, size_t uWidth, int iDecimals)
{
    while (iDecimals > 0 && std::isfinite(dValue) && FixedText(dValue, iDecimals).size() > uWidth)
        --iDecimals;
    return iDecimals;
}

// Three components in fields of 14 columns (the first of uFirstWidth).
inline std::string Three(const char* pWhat, int iDecimals, double a1, double a2, double a3, double b1, double b2,
                         double b3, size_t uFirstWidth = 14)
{
    if (SameFixed(a1, b1, FittedDecimals(a1, uFirstWidth, iDecimals)) &&
        SameFixed(a2, b2, FittedDecimals(a2, 14, iDecimals)) && SameFixed(a3, b3, FittedDecimals(a3, 14, iDecimals)))
        return std::string();
    return std::string(pWhat) + " written " + FixedText(a1, iDecimals) + " " + FixedText(a2, iDecimals) + " " +
           FixedText(a3, iDecimals) + " read " + FixedText(b1, iDecimals) + " " + FixedText(b2, iDecimals) + " " +
           FixedText(b3, iDecimals);
}

inline std::string Text(const char* pWhat, const std::string& rsWritten, size_t uWidth, const std::string& rsRead)
{
    const std::string sWanted = NameText(rsWritten, uWidth);
    return sWanted == rsRead ? std::string()
                             : std::string(pWhat) + " written " + Quoted(sWanted) + " read " + Quoted(rsRead);
}

// Whether the reader delivers the value under its options. The file keeps a value to iDecimals
// (3, more under a scale factor): one nearer 0 than half a unit is written as a zero, which the
// reader takes as not observed (at exactly half a unit it may go either way).
inline bool Delivered(const RNX_OBSVALUE& roValue, uint32_t uOptions, int iDecimals = 3)
{
    const bool bKeepZero = (uOptions & eRNX_RO_KEEP_ZERO_VALUES) != 0;
    if (std::isnan(roValue.dValue))
        return false;
    const bool bZeroKept = bKeepZero && roValue.uSSI >= 1 && roValue.uSSI <= 9;
    const bool bNonZero = std::fabs(roValue.dValue) > 0.5 * std::pow(10.0, -iDecimals) * (1.0 + 1e-9);
    switch (roValue.oCode.uType) {
    case eRNX_OBSTYPE_C:
    case eRNX_OBSTYPE_L:
    case eRNX_OBSTYPE_D:
    case eRNX_OBSTYPE_S:
        return bNonZero || bZeroKept;
    case eRNX_OBSTYPE_I:
        return bKeepZero && (bNonZero || bZeroKept);
    default:
        return false;
    }
}

// The value as the file holds it: the writer writes the indicators of phase values, of the others
// only with eRNX_WO_ALL_INDICATORS.
inline RNX_OBSVALUE AsWritten(const RNX_OBSVALUE& roValue, bool bIndicatorsForAll)
{
    RNX_OBSVALUE oValue = roValue;
    if (!bIndicatorsForAll && oValue.oCode.uType != eRNX_OBSTYPE_L)
        oValue.uLLI = oValue.uSSI = 0;
    return oValue;
}

// The same, by the writer options the expected object was given last.
inline RNX_OBSVALUE WrittenIndicators(const CExpectedObs& roExpected, const RNX_OBSVALUE& roValue)
{
    return AsWritten(roValue, roExpected.IndicatorsForAll());
}

inline bool Excluded(const CExpectedObs& roExpected, uint32_t uSystem, uint8_t uSatellite, const RNX_OBSCODE* pCode)
{
    if (uSystem < 32 && (roExpected.uExcludedSystems & (1u << uSystem)) != 0)
        return true;
    for (const RNX_OBSKEY& roKey : roExpected.vExclusions) {
        if (roKey.iSystem != 0 && static_cast<uint32_t>(roKey.iSystem) != uSystem)
            continue;
        if (roKey.uSatellite != 0 && roKey.uSatellite != uSatellite)
            continue;
        if (pCode == nullptr && roKey.oCode != RNX_OBSCODE())
            continue;
        if (pCode != nullptr && ((roKey.oCode.uType != 0 && roKey.oCode.uType != pCode->uType) ||
                                 (roKey.oCode.uBand != 0 && roKey.oCode.uBand != pCode->uBand) ||
                                 (roKey.oCode.uAttribute != 0 && roKey.oCode.uAttribute != pCode->uAttribute)))
            continue;
        return true;
    }
    return false;
}

// The types a header declares: the host's, less the systems and the codes it excluded for every
// satellite (the writer takes those out of SYS / # / OBS TYPES, a system with none left too).
inline std::vector<RNX_SYSOBSTYPES> HeaderObsTypes(const CExpectedObs& roExpected)
{
    std::vector<RNX_SYSOBSTYPES> vTypes;
    for (const RNX_SYSOBSTYPES& roTypes : roExpected.vObsTypes) {
        if (Excluded(roExpected, roTypes.uSystem, 0, nullptr))
            continue;
        RNX_SYSOBSTYPES oKept = roTypes;
        oKept.vCodes.erase(std::remove_if(oKept.vCodes.begin(), oKept.vCodes.end(),
                                          [&](const RNX_OBSCODE& roCode) {
                                              return Excluded(roExpected, roTypes.uSystem, 0, &roCode);
                                          }),
                           oKept.vCodes.end());
        if (!oKept.vCodes.empty())
            vTypes.push_back(oKept);
    }
    return vTypes;
}

inline bool Declared(const CExpectedObs& roExpected, uint32_t uSystem, const RNX_OBSCODE& roCode)
{
    // The writer collects them from the data, of the systems it has a letter for, codes with a
    // type, a band and an attribute that each have a letter.
    if (roExpected.vObsTypes.empty()) {
        const uint32_t uVersion = roExpected.uVersionCodeRead;
        if (uVersion != 0 && (((uSystem == eRNX_SYS_BEIDOU || uSystem == eRNX_SYS_QZSS) && uVersion < eRNX_VERSION_302) ||
                              (uSystem == eRNX_SYS_IRNSS && uVersion < eRNX_VERSION_303)))
            return false;
        return uSystem >= eRNX_SYS_GPS && uSystem <= eRNX_SYS_SBAS && roCode.uType != 0 && roCode.uType <= 6 &&
               roCode.uBand != 0 && roCode.uBand <= 10 && roCode.uAttribute != 0 && roCode.uAttribute <= 16;
    }
    for (const RNX_SYSOBSTYPES& roTypes : roExpected.vObsTypes)
        if (roTypes.uSystem == uSystem)
            return std::find(roTypes.vCodes.begin(), roTypes.vCodes.end(), roCode) != roTypes.vCodes.end();
    return false;
}

// The satellite's values as its line holds them: a code the file has one column for, given more
// than once, keeps in its cell the last value given that is not NaN (a NaN leaves the cell as it was).
inline RNX_SATOBS CellValues(const CExpectedObs& roExpected, const RNX_SATOBS& roGiven)
{
    const std::vector<RNX_OBSCODE>* pDeclared = nullptr;
    for (const RNX_SYSOBSTYPES& roTypes : roExpected.vObsTypes)
        if (roTypes.uSystem == roGiven.uSystem && pDeclared == nullptr)
            pDeclared = &roTypes.vCodes;
    const auto OneColumn = [&](const RNX_OBSCODE& roCode) {
        return roExpected.vObsTypes.empty() ||
               (pDeclared != nullptr && std::count(pDeclared->begin(), pDeclared->end(), roCode) == 1);
    };
    RNX_SATOBS oCells = roGiven;
    oCells.vValues.clear();
    const std::vector<RNX_OBSVALUE>& rvGiven = roGiven.vValues;
    for (size_t u = 0; u < rvGiven.size(); ++u) {
        const RNX_OBSCODE& roCode = rvGiven[u].oCode;
        if (!OneColumn(roCode)) {
            oCells.vValues.push_back(rvGiven[u]);
            continue;
        }
        size_t uKept = rvGiven.size();
        for (size_t v = 0; v < rvGiven.size(); ++v)
            if (rvGiven[v].oCode == roCode &&
                (!std::isnan(rvGiven[v].dValue) || uKept == rvGiven.size() || std::isnan(rvGiven[uKept].dValue)))
                uKept = v;
        if (uKept == u)
            oCells.vValues.push_back(rvGiven[u]);
    }
    return oCells;
}

// Decimals a value keeps: 3, more by the digits of its scale factor.
inline int ValueDecimals(const CExpectedObs& roExpected, uint32_t uSystem, const RNX_OBSCODE& roCode)
{
    int iDecimals = 3;
    for (const auto& roFactor : roExpected.vScaleFactors) {
        if (roFactor.first.uSystem != uSystem)
            continue;
        const auto& rvCodes = roFactor.first.vCodes;
        if (!rvCodes.empty() && std::find(rvCodes.begin(), rvCodes.end(), roCode) == rvCodes.end())
            continue;
        iDecimals = 3 + static_cast<int>(std::lround(std::log10(std::max<double>(1.0, roFactor.second))));
    }
    return iDecimals;
}


using PhaseShiftList = std::vector<std::pair<RNX_PHASESHIFT, double>>;

// The shift the reader takes off a phase of the satellite, as it keeps them in the order read: an
// entry for all satellites of the system sets every one, an entry naming the satellite sets it where
// nothing has; 0.0 for none or a blank one.
inline double ReaderPhaseShift(const PhaseShiftList& rvShifts, uint32_t uSystem, uint32_t uSatellite,
                               const RNX_OBSCODE& roCode)
{
    const double* pShift = nullptr;
    for (const auto& roShift : rvShifts) {
        if (roShift.first.uSystem != uSystem || roShift.first.oCode != roCode)
            continue;
        if (roShift.first.vSatellites.empty()) {
            pShift = &roShift.second;
            continue;
        }
        for (uint8_t u : roShift.first.vSatellites)
            if ((u == uSatellite % 100 || u == uSatellite) && pShift == nullptr)
                pShift = &roShift.second;
    }
    return pShift != nullptr && !std::isnan(*pShift) ? *pShift : 0.0;
}

// The seconds by which the writer moves an epoch into the terms of a file that says RCV CLOCK OFFS
// APPL bFileApplied, where the host's bits (offset given, applied) say the other: the offset, minus
// when the file says applied; 0.0 for no move.
inline double ClockMove(const RNX_OBSEPOCH& roEpoch, bool bFileApplied)
{
    const double dOffset = roEpoch.dRcvClockOffset;
    const uint32_t uBits = roEpoch.uBits & (eRNX_EPOCH_CLOCK_OFFSET_GIVEN | eRNX_EPOCH_CLOCK_OFFSET_APPLIED);
    if (!std::isfinite(dOffset))
        return 0.0;
    if (bFileApplied && uBits == eRNX_EPOCH_CLOCK_OFFSET_GIVEN)
        return -dOffset;
    if (!bFileApplied && uBits == (eRNX_EPOCH_CLOCK_OFFSET_GIVEN | eRNX_EPOCH_CLOCK_OFFSET_APPLIED))
        return dOffset;
    return 0.0;
}

// pReaderShifts: the read header's phase shifts when the reader corrects phases that the host gave
// as not corrected (the file keeps them as given). pWriterShifts: the same when the writer adds
// them to the host's phases in the file (the reader takes them off again). dClockMove: the seconds by
// which the writer moved the epoch into the file's terms with frequencies of its own, where the
// comparison keeps the host's terms (the reader moves the values back). Whether a cell is read at all
// is decided by the value the file holds: a phase that the shift brings to zero is a zero cell, and so
// is a value that the clock offset brings to zero.
inline std::string CompareSatellite(const CExpectedObs& roExpected, const std::string& rsEpoch,
                                    const RNX_SATOBS& roGiven, const RNX_SATOBS* pRead, uint32_t uOptions,
                                    bool bIndicatorsForAll, const PhaseShiftList* pReaderShifts = nullptr,
                                    const PhaseShiftList* pWriterShifts = nullptr, double dClockMove = 0.0)
{
    RNX_SATOBS oWritten = CellValues(roExpected, roGiven);
    std::vector<RNX_OBSVALUE> vInFile;
    for (RNX_OBSVALUE& roValue : oWritten.vValues) {
        roValue = AsWritten(roValue, bIndicatorsForAll);
        vInFile.push_back(roValue);
        if (dClockMove != 0.0 && roValue.oCode.uType == eRNX_OBSTYPE_C)
            vInFile.back().dValue += dClockMove * 299792458.0;
        // The writer's own carrier frequency is not known here: a phase that it may have brought to
        // zero is not asked for (read, it is compared).
        if (dClockMove != 0.0 && roValue.oCode.uType == eRNX_OBSTYPE_L &&
            std::fabs(roValue.dValue) <= std::fabs(dClockMove) * 3e9)
            vInFile.back().dValue = 0.0;
        if (roValue.oCode.uType != eRNX_OBSTYPE_L || std::isnan(roValue.dValue))
            continue;
        if (pReaderShifts != nullptr)
            roValue.dValue -= ReaderPhaseShift(*pReaderShifts, oWritten.uSystem, oWritten.uSatellite, roValue.oCode);
        if (pWriterShifts != nullptr)
            vInFile.back().dValue +=
                ReaderPhaseShift(*pWriterShifts, oWritten.uSystem, oWritten.uSatellite, roValue.oCode);
    }
    const auto InFile = [&](const RNX_OBSVALUE& roValue) -> const RNX_OBSVALUE& {
        return vInFile[static_cast<size_t>(&roValue - oWritten.vValues.data())];
    };
    const std::string sWhere = rsEpoch + " " + SatelliteText(oWritten.uSystem, oWritten.uSatellite);
    // Values come back in the order of the declared columns, whatever order the host gave them
    // in: a code declared and given twice pairs with its occurrences read, in order.
    std::vector<RNX_OBSCODE> vCodesPaired;
    for (const RNX_OBSVALUE& roValue : oWritten.vValues) {
        if (!Delivered(InFile(roValue), uOptions, ValueDecimals(roExpected, oWritten.uSystem, roValue.oCode)) ||
            !Declared(roExpected, oWritten.uSystem, roValue.oCode) ||
            Excluded(roExpected, oWritten.uSystem, oWritten.uSatellite, &roValue.oCode))
            continue;
        if (pRead == nullptr)
            return sWhere + " missing (" + CodeText(roValue.oCode) + " written " + FixedText(roValue.dValue, 3) + ")";
        size_t uSkip = static_cast<size_t>(std::count(vCodesPaired.begin(), vCodesPaired.end(), roValue.oCode));
        vCodesPaired.push_back(roValue.oCode);
        size_t uFound = 0;
        for (; uFound < pRead->vValues.size(); ++uFound)
            if (pRead->vValues[uFound].oCode == roValue.oCode && uSkip-- == 0)
                break;
        if (uFound == pRead->vValues.size())
            return sWhere + ": " + CodeText(roValue.oCode) + " written " + FixedText(roValue.dValue, 3) + " missing";
        const RNX_OBSVALUE& roBack = pRead->vValues[uFound];
        const int iDecimals = ValueDecimals(roExpected, oWritten.uSystem, roValue.oCode);
        if (!SameFixed(roValue.dValue, roBack.dValue, iDecimals))
            return sWhere + ": " + CodeText(roValue.oCode) + " written " + FixedText(roValue.dValue, iDecimals + 3) +
                   " read " + FixedText(roBack.dValue, iDecimals + 3);
        if (roValue.uLLI != roBack.uLLI)
            return sWhere + ": " + CodeText(roValue.oCode) + " LLI written " + std::to_string(roValue.uLLI) +
                   " read " + std::to_string(roBack.uLLI);
        if (roValue.uSSI != roBack.uSSI)
            return sWhere + ": " + CodeText(roValue.oCode) + " SSI written " + std::to_string(roValue.uSSI) +
                   " read " + std::to_string(roBack.uSSI);
    }
    if (pRead == nullptr)
        return std::string();
    // Nothing comes back that was not written; a cell the reader's options deliver though its value
    // is blank or zero keeps its value and indicators.
    for (const RNX_OBSVALUE& roBack : pRead->vValues) {
        const RNX_OBSVALUE* pWritten = nullptr;
        for (const RNX_OBSVALUE& roValue : oWritten.vValues)
            if (pWritten == nullptr && roValue.oCode == roBack.oCode)
                pWritten = &roValue;
        if (pWritten == nullptr)
            return sWhere + ": " + CodeText(roBack.oCode) + " read " + FixedText(roBack.dValue, 3) + " not written";
        if (Delivered(InFile(*pWritten), uOptions, ValueDecimals(roExpected, oWritten.uSystem, pWritten->oCode)))
            continue;
        if (!SameFixed(pWritten->dValue, roBack.dValue, 3) || pWritten->uLLI != roBack.uLLI ||
            pWritten->uSSI != roBack.uSSI)
            return sWhere + ": " + CodeText(roBack.oCode) + " written " + FixedText(pWritten->dValue, 3) + " LLI " +
                   std::to_string(pWritten->uLLI) + " SSI " + std::to_string(pWritten->uSSI) + " read " +
                   FixedText(roBack.dValue, 3) + " LLI " + std::to_string(roBack.uLLI) + " SSI " +
                   std::to_string(roBack.uSSI);
    }
    return std::string();
}

// Decimals of a clock offset in its 15 columns: 12, fewer for one of 100 s or more.
inline int ClockOffsetDecimals(double dOffset)
{
    int iDecimals = 12;
    while (iDecimals > 0 && FixedText(dOffset, iDecimals).size() > 15)
        --iDecimals;
    return iDecimals;
}

// The epoch as a file that says RCV CLOCK OFFS APPL bFileApplied holds it: where the host's bits
// (offset given, applied) say the other, the writer moves it by the offset (minus when the file
// says applied), the time and the values of types C (by the speed of light) and L (by the
// frequency of the signal, where the manager knows one).
inline RNX_OBSEPOCH InFileClockTerms(IRnxReaderFreqManager* pFrequencies, const RNX_OBSEPOCH& roEpoch,
                                     bool bFileApplied, uint32_t uVersionCode)
{
    const double dMove = ClockMove(roEpoch, bFileApplied);
    if (pFrequencies == nullptr || dMove == 0.0)
        return roEpoch;
    RNX_OBSEPOCH oEpoch = roEpoch;
    oEpoch.oEpoch.dSeconds += dMove;
    oEpoch.oEpoch = RoundedTime(oEpoch.oEpoch, 7);
    for (RNX_SATOBS& roSatellite : oEpoch.vSatellites) {
        for (RNX_OBSVALUE& roValue : roSatellite.vValues) {
            if (roValue.oCode.uType == eRNX_OBSTYPE_C) {
                roValue.dValue += dMove * 299792458.0;
            } else if (roValue.oCode.uType == eRNX_OBSTYPE_L) {
                RNX_OBSKEY oKey;
                oKey.iSystem = static_cast<int32_t>(roSatellite.uSystem);
                oKey.uSatellite = roSatellite.uSatellite;
                oKey.oCode = roValue.oCode;
                const int8_t iSlot = static_cast<int8_t>(roSatellite.uSatellite);
                double dFrequency = 0.0;
                if (pFrequencies->GetFrequency(oKey, iSlot, dFrequency, uVersionCode) == eRNX_S_OK)
                    roValue.dValue += dMove * dFrequency;
            }
        }
    }
    return oEpoch;
}

inline std::string CompareEpoch(const CExpectedObs& roExpected, const RNX_OBSEPOCH& roWritten,
                                const RNX_OBSEPOCH& roRead, bool bIndicatorsForAll,
                                const PhaseShiftList* pReadShifts = nullptr, bool bTypesCollected = false)
{
    const uint32_t uNotCorrected = eRNX_EPOCH_PHASE_SHIFTS | eRNX_EPOCH_PHASE_NOT_CORRECTED;
    // Phases given without the shift bit are written as given too.
    const bool bKeptAsGiven = (roWritten.uBits & uNotCorrected) == uNotCorrected ||
                              (roWritten.uBits & eRNX_EPOCH_PHASE_SHIFTS) == 0;
    const PhaseShiftList* pReaderShifts =
        pReadShifts != nullptr && bKeptAsGiven && (roExpected.uReaderOptions & eRNX_RO_APPLY_PHASE_SHIFTS) != 0
            ? pReadShifts
            : nullptr;
    // The writer shifts the phases the host gave as corrected into the file's terms.
    const PhaseShiftList* pWriterShifts = pReadShifts != nullptr && !bKeptAsGiven ? pReadShifts : nullptr;
    const std::string sEpoch = "epoch " + TimeText(RoundedTime(roWritten.oEpoch, 7), 7);
    // In the host's terms the epoch stays put here, and only the cells are judged in the file's.
    const double dClockMove = roExpected.bHostClockTerms ? ClockMove(roWritten, roExpected.bFileClockApplied) : 0.0;
    if (!SameTime(roWritten.oEpoch, roRead.oEpoch, 7))
        return sEpoch + " missing (read " + TimeText(roRead.oEpoch, 7) + ", time system " +
               std::to_string(roRead.oEpoch.uTimeSystem) + " in its place)";
    if (roWritten.uFlag != roRead.uFlag)
        return sEpoch + ": flag written " + std::to_string(roWritten.uFlag) + " read " + std::to_string(roRead.uFlag);
    // A NaN (or infinite) offset is "none given", as a NaN value is an empty cell: the field stays blank
    // and the reader delivers 0.0 with no offset bit.
    const double dOffset = std::isfinite(roWritten.dRcvClockOffset) ? roWritten.dRcvClockOffset : 0.0;
    if (!SameFixed(dOffset, roRead.dRcvClockOffset, ClockOffsetDecimals(dOffset)))
        return sEpoch + ": receiver clock offset written " + FixedText(roWritten.dRcvClockOffset, 12) + " read " +
               FixedText(roRead.dRcvClockOffset, 12);
    // Where the writer filters (exclusions given, or types collected from the data), it leaves out a
    // satellite with no value left: no entry of it is read.
    // Only the bits of systems with a letter exclude anything.
    const uint32_t uSystemBits = ((1u << (eRNX_SYS_MIXED + 1)) - 1) & ~1u;
    const bool bDropsEmpty = (roExpected.uExcludedSystems & uSystemBits) != 0 || !roExpected.vExclusions.empty() ||
                             roExpected.vObsTypes.empty() || bTypesCollected ||
                             (roExpected.bWriterOptions && (roExpected.uWriterOptions & eRNX_WO_OBSTYPES_FROM_DATA) != 0);
    const auto Dropped = [&](const RNX_SATOBS& r) {
        if (!bDropsEmpty)
            return false;
        for (const RNX_OBSVALUE& roValue : r.vValues)
            if (!Excluded(roExpected, r.uSystem, r.uSatellite, &roValue.oCode))
                return false;
        return true;
    };
    for (size_t uSatellite = 0; uSatellite < roWritten.vSatellites.size(); ++uSatellite) {
        const RNX_SATOBS& roSatellite = roWritten.vSatellites[uSatellite];
        if (Excluded(roExpected, roSatellite.uSystem, roSatellite.uSatellite, nullptr) || Dropped(roSatellite))
            continue;
        // A satellite given twice in one epoch: the n-th entry written comes back as the n-th.
        size_t uOccurrence = 0;
        for (size_t u = 0; u < uSatellite; ++u)
            uOccurrence += roWritten.vSatellites[u].uSystem == roSatellite.uSystem &&
                           roWritten.vSatellites[u].uSatellite == roSatellite.uSatellite &&
                           !Dropped(roWritten.vSatellites[u]);
        const RNX_SATOBS* pRead = nullptr;
        for (const RNX_SATOBS& roBack : roRead.vSatellites)
            if (roBack.uSystem == roSatellite.uSystem && roBack.uSatellite == roSatellite.uSatellite &&
                pRead == nullptr && uOccurrence-- == 0)
                pRead = &roBack;
        const std::string sSatellite =
            CompareSatellite(roExpected, sEpoch, roSatellite, pRead, roExpected.uReaderOptions, bIndicatorsForAll,
                             pReaderShifts, pWriterShifts, dClockMove);
        if (!sSatellite.empty())
            return sSatellite;
    }
    for (const RNX_SATOBS& roBack : roRead.vSatellites) {
        bool bWritten = false;
        for (const RNX_SATOBS& roSatellite : roWritten.vSatellites)
            bWritten = bWritten || (roBack.uSystem == roSatellite.uSystem && roBack.uSatellite == roSatellite.uSatellite);
        if (!bWritten)
            return sEpoch + ": satellite " + SatelliteText(roBack.uSystem, roBack.uSatellite) + " read, not written";
    }
    return std::string();
}

// The host's leap seconds record as an observation file (never a BeiDou one) holds it: values
// prepared for BDT stand on the BeiDou base whatever the line names, and are taken to the GPS base;
// before 3.03 the line names no system, which is the GPS base too.
inline RNX_LEAPSECONDS LeapSecondsAsWritten(RNX_LEAPSECONDS oLeap, const CObsReadBack& r)
{
    // A current count alone comes back as a count only, the one the line holds: taken to the GPS
    // base from the BeiDou one (a line naming BDS, or a BDT record's line naming no system).
    if (oLeap.iFuture == -1 && oLeap.uWeek == 0xFFFF && oLeap.uDay == 0xFF) {
        if (oLeap.uLineTimeSystem == eRNX_TIME_NONE && oLeap.uTimeSystem == eRNX_TIME_BDT)
            oLeap.uLineTimeSystem = eRNX_TIME_BDT;
        return LeapSecondsOnGpsBase(oLeap);
    }
    // A BDT record's values are on the BeiDou base where its line names no other system.
    if (oLeap.uLineTimeSystem == eRNX_TIME_NONE && oLeap.uTimeSystem == eRNX_TIME_BDT)
        oLeap.uLineTimeSystem = eRNX_TIME_BDT;
    else if (oLeap.uLineTimeSystem == eRNX_TIME_GPS && VersionCodeOf(r.oVersion.fVersion) < eRNX_VERSION_303)
        oLeap.uLineTimeSystem = eRNX_TIME_NONE;
    return oLeap;
}

inline std::string ComparePhaseShifts(const CExpectedObs& roExpected, const CObsReadBack& roRead)
{
    if (roExpected.bShiftsWrittenAsZero)
        return std::string();
    const bool b304 = VersionCodeOf(roRead.oVersion.fVersion) >= eRNX_VERSION_304;
    // Types collected from the data: the header declares what the writer had then, which is the
    // first list read of each system (a system's later lists are in-body).
    const auto DeclaredInHeader = [&](uint32_t uSystem, const RNX_OBSCODE& roCode) {
        if (!roExpected.vObsTypes.empty())
            return Declared(roExpected, uSystem, roCode);
        for (const RNX_SYSOBSTYPES& roTypes : roRead.vObsTypes)
            if (roTypes.uSystem == uSystem)
                return std::find(roTypes.vCodes.begin(), roTypes.vCodes.end(), roCode) != roTypes.vCodes.end();
        return false;
    };
    for (const auto& roShift : roExpected.vPhaseShifts) {
        if (roShift.first.oCode == RNX_OBSCODE())
            continue;   // "no corrections" entries: the writer writes its own
        // From 3.04 the writer names exactly the declared phase codes (a shift of another type is none).
        if (b304 && (roShift.first.oCode.uType != eRNX_OBSTYPE_L ||
                     !DeclaredInHeader(roShift.first.uSystem, roShift.first.oCode)))
            continue;
        const std::string sWhat = "SYS / PHASE SHIFT " + SystemLetter(roShift.first.uSystem) + " " +
                                  CodeText(roShift.first.oCode);
        // The satellites of a code come back in the writer's order, those of one correction given
        // in several calls on one line: each satellite is looked for on its own.
        const auto Holds = [](const RNX_PHASESHIFT& roBack, uint8_t uSatellite) {
            return std::find(roBack.vSatellites.begin(), roBack.vSatellites.end(), uSatellite) !=
                   roBack.vSatellites.end();
        };
        const size_t uLookups = b304 || roShift.first.vSatellites.empty() ? 1 : roShift.first.vSatellites.size();
        for (size_t uLookup = 0; uLookup < uLookups; ++uLookup) {
            const std::pair<RNX_PHASESHIFT, double>* pFound = nullptr;
            for (const auto& roBack : roRead.vPhaseShifts)
                if (roBack.first.uSystem == roShift.first.uSystem && roBack.first.oCode == roShift.first.oCode &&
                    (b304 || (roShift.first.vSatellites.empty()
                                  ? roBack.first.vSatellites.empty()
                                  : Holds(roBack.first, roShift.first.vSatellites[uLookup]))))
                    pFound = &roBack;
            if (pFound == nullptr)
                return sWhat + " missing";
            if (!(b304 && !roShift.first.vSatellites.empty()) && !SameFixed(roShift.second, pFound->second, 5))
                return sWhat + ": correction written " + FixedText(roShift.second, 5) + " read " +
                       FixedText(pFound->second, 5);
        }
    }
    return std::string();
}

inline std::string CompareHeader(const CExpectedObs& e, const CObsReadBack& r)
{
    if (!r.bVersion)
        return "RINEX VERSION / TYPE missing";
    if (e.bVersionType && !SameVersion(e.oVersionType.fVersion, r.oVersion.fVersion))
        return "RINEX VERSION / TYPE: version written " + FixedText(e.oVersionType.fVersion, 2) + " read " +
               FixedText(r.oVersion.fVersion, 2);
    if (r.oVersion.uFileType != eRNX_FILETYPE_OBS)
        return "RINEX VERSION / TYPE: file type read " + std::to_string(r.oVersion.uFileType);
    const std::vector<RNX_SYSOBSTYPES> vTypes = HeaderObsTypes(e);
    if (!vTypes.empty()) {
        bool bOne = true;
        for (const RNX_SYSOBSTYPES& t : vTypes)
            bOne = bOne && t.uSystem == vTypes.front().uSystem;
        const uint32_t uSystem = bOne ? vTypes.front().uSystem : uint32_t(eRNX_SYS_MIXED);
        if (r.oVersion.uSatSystem != uSystem)
            return "RINEX VERSION / TYPE: system of the declared types " + SystemLetter(uSystem) + " read " +
                   SystemLetter(r.oVersion.uSatSystem);
    }
    if (e.bProgram) {
        if (!r.bProgram)
            return "PGM / RUN BY / DATE missing";
        const std::string s = CompareProgram(e.oProgram, r.oProgram, true);
        if (!s.empty())
            return s;
    }
    std::string s = MissingComment(e.vComments, r.vComments);
    if (!s.empty())
        return s;
    if (!r.bMarkerName)
        return "MARKER NAME missing";
    // An empty marker name is none: the writer writes its default.
    const bool bMarkerName = e.bMarkerName && !NameText(e.sMarkerName, 60).empty();
    if (!(s = Text("MARKER NAME", bMarkerName ? e.sMarkerName : std::string("MARKER"), 60, r.sMarkerName)).empty())
        return s;
    if (e.bMarkerNumber && !(s = Text("MARKER NUMBER", e.sMarkerNumber, 20, r.sMarkerNumber)).empty())
        return s;
    if (e.bMarkerType && e.uMarkerType != r.uMarkerType)
        return "MARKER TYPE written " + std::to_string(e.uMarkerType) + " read " + std::to_string(r.uMarkerType);
    if (e.bObserver && (!(s = Text("OBSERVER", e.sObserver, 20, r.sObserver)).empty() ||
                        !(s = Text("AGENCY", e.sAgency, 40, r.sAgency)).empty()))
        return s;
    if (e.bReceiver && (!(s = Text("REC #", e.asReceiver[0], 20, r.asReceiver[0])).empty() ||
                        !(s = Text("receiver type", e.asReceiver[1], 20, r.asReceiver[1])).empty() ||
                        !(s = Text("receiver version", e.asReceiver[2], 20, r.asReceiver[2])).empty()))
        return s;
    if (e.bAntenna && (!(s = Text("ANT #", e.asAntenna[0], 20, r.asAntenna[0])).empty() ||
                       !(s = Text("antenna type", e.asAntenna[1], 20, r.asAntenna[1])).empty()))
        return s;
    if (e.bPosition && e.oPosition.uKind != eRNX_COORD_NONE) {
        if (!r.bPosition)
            return "APPROX POSITION XYZ missing";
        if (!(s = Three("APPROX POSITION XYZ", 4, e.oPosition.dC1, e.oPosition.dC2, e.oPosition.dC3, r.oPosition.dC1,
                        r.oPosition.dC2, r.oPosition.dC3))
                 .empty())
            return s;
    }
    // Each kind given is its own line.
    for (const bool bXyz : {true, false}) {
        if (!(bXyz ? e.bDeltaXyz : e.bDeltaHen))
            continue;
        const RNX_ANTENNADELTA& roWritten = bXyz ? e.oDeltaXyz : e.oDeltaHen;
        const char* pWhat = bXyz ? "ANTENNA: DELTA X/Y/Z" : "ANTENNA: DELTA H/E/N";
        if (!r.bDelta)
            return "ANTENNA: DELTA missing";
        if (!(bXyz ? r.bDeltaXyz : r.bDeltaHen))
            return std::string("ANTENNA: DELTA written as ") + (bXyz ? "X/Y/Z" : "H/E/N") + " read kind " +
                   std::to_string(r.oDelta.uKind);
        const RNX_ANTENNADELTA& roRead = bXyz ? r.oDeltaXyz : r.oDeltaHen;
        if (!(s = Three(pWhat, 4, roWritten.dC1, roWritten.dC2, roWritten.dC3, roRead.dC1, roRead.dC2, roRead.dC3))
                 .empty())
            return s;
    }
    for (const RNX_ANTPHASECENTER& p : e.vPhaseCenters) {
        const RNX_ANTPHASECENTER* pRead = nullptr;
        for (const RNX_ANTPHASECENTER& b : r.vPhaseCenters)
            if (b.uSystem == p.uSystem && b.oCode == p.oCode)
                pRead = &b;
        if (pRead == nullptr)
            return "ANTENNA: PHASECENTER " + SystemLetter(p.uSystem) + " " + CodeText(p.oCode) + " missing";
        if (!(s = Three("ANTENNA: PHASECENTER", 4, p.oOffset.dC1, p.oOffset.dC2, p.oOffset.dC3, pRead->oOffset.dC1,
                        pRead->oOffset.dC2, pRead->oOffset.dC3, 9))
                 .empty())
            return s;
    }
    const struct {
        bool bWritten, bRead;
        const char* pWhat;
        const RNX_ANTENNAXYZ *pWritten, *pRead;
    } aXyz[] = {{e.bBoresight, r.bBoresight, "ANTENNA: B.SIGHT XYZ", &e.oBoresight, &r.oBoresight},
                {e.bZeroXyz, r.bZeroXyz, "ANTENNA: ZERODIR XYZ", &e.oZeroXyz, &r.oZeroXyz},
                {e.bCenterOfMass, r.bCenterOfMass, "CENTER OF MASS: XYZ", &e.oCenterOfMass, &r.oCenterOfMass}};
    for (const auto& x : aXyz) {
        if (!x.bWritten)
            continue;
        if (!x.bRead)
            return std::string(x.pWhat) + " missing";
        if (!(s = Three(x.pWhat, 4, x.pWritten->dC1, x.pWritten->dC2, x.pWritten->dC3, x.pRead->dC1, x.pRead->dC2,
                        x.pRead->dC3))
                 .empty())
            return s;
    }
    if (e.bZeroAzimuth && (!r.bZeroAzimuth || !SameFixed(e.dZeroAzimuth, r.dZeroAzimuth, 4)))
        return "ANTENNA: ZERODIR AZI written " + FixedText(e.dZeroAzimuth, 4) + " read " +
               (r.bZeroAzimuth ? FixedText(r.dZeroAzimuth, 4) : std::string("nothing"));
    for (const RNX_SYSOBSTYPES& t : vTypes) {
        const RNX_SYSOBSTYPES* pRead = nullptr;
        for (const RNX_SYSOBSTYPES& b : r.vObsTypes)
            if (b.uSystem == t.uSystem)
                pRead = &b;
        if (pRead == nullptr)
            return "SYS / # / OBS TYPES of " + SystemLetter(t.uSystem) + " missing";
        for (size_t u = 0; u < t.vCodes.size() || u < pRead->vCodes.size(); ++u) {
            const std::string sWritten = u < t.vCodes.size() ? CodeText(t.vCodes[u]) : std::string("nothing");
            const std::string sRead = u < pRead->vCodes.size() ? CodeText(pRead->vCodes[u]) : std::string("nothing");
            if (sWritten != sRead)
                return "SYS / # / OBS TYPES of " + SystemLetter(t.uSystem) + ": type " + std::to_string(u + 1) +
                       " written " + sWritten + " read " + sRead;
        }
    }
    for (const RNX_SYSOBSTYPES& b : r.vObsTypes) {
        bool bWritten = vTypes.empty();
        for (const RNX_SYSOBSTYPES& t : vTypes)
            bWritten = bWritten || t.uSystem == b.uSystem;
        if (!bWritten)
            return "SYS / # / OBS TYPES of " + SystemLetter(b.uSystem) + " read, not written";
    }
    if (e.bRcvClockOffsAppl && (!r.bRcvClockOffsAppl || (r.uRcvClockOffsAppl != 0) != e.bRcvClockOffsApplied))
        return std::string("RCV CLOCK OFFS APPL written ") + (e.bRcvClockOffsApplied ? "1" : "0") + " read " +
               (r.bRcvClockOffsAppl ? std::to_string(r.uRcvClockOffsAppl) : std::string("nothing"));
    const struct {
        const char* pWhat;
        const std::vector<RNX_CORRAPPLIED>*pWritten, *pRead;
    } aCorrections[] = {{"SYS / DCBS APPLIED", &e.vDcbs, &r.vDcbs}, {"SYS / PCVS APPLIED", &e.vPcvs, &r.vPcvs}};
    for (const auto& c : aCorrections) {
        for (size_t u = 0; u < c.pWritten->size(); ++u) {
            const RNX_CORRAPPLIED& w = (*c.pWritten)[u];
            if (u >= c.pRead->size())
                return std::string(c.pWhat) + " " + SystemLetter(w.uSystem) + " missing";
            const RNX_CORRAPPLIED& b = (*c.pRead)[u];
            if (b.uSystem != w.uSystem || NameText(w.sProgram, 17) != b.sProgram || NameText(w.sSource, 40) != b.sSource)
                return std::string(c.pWhat) + " written " + SystemLetter(w.uSystem) + " " +
                       Quoted(NameText(w.sProgram, 17)) + " " + Quoted(NameText(w.sSource, 40)) + " read " +
                       SystemLetter(b.uSystem) + " " + Quoted(b.sProgram) + " " + Quoted(b.sSource);
        }
    }
    if (!(s = ComparePhaseShifts(e, r)).empty())
        return s;
    for (const RNX_GLOSLOTFRQ& w : e.vSlots) {
        bool bFound = false;
        for (const RNX_GLOSLOTFRQ& b : r.vSlots)
            bFound = bFound || (b.uSlot == w.uSlot && b.iFrequencyNumber == w.iFrequencyNumber);
        if (!bFound)
            return "GLONASS SLOT / FRQ # R" + std::to_string(w.uSlot) + " " + std::to_string(w.iFrequencyNumber) +
                   " missing";
    }
    if (e.bBiases) {
        if (!r.bBiases)
            return "GLONASS COD/PHS/BIS missing";
        const double ad[4][2] = {{e.oBiases.dC1C, r.oBiases.dC1C},
                                 {e.oBiases.dC1P, r.oBiases.dC1P},
                                 {e.oBiases.dC2C, r.oBiases.dC2C},
                                 {e.oBiases.dC2P, r.oBiases.dC2P}};
        const char* apNames[4] = {"C1C", "C1P", "C2C", "C2P"};
        // A bias of 8 columns keeps fewer decimals where 3 do not fit.
        const auto Decimals = [](double d) {
            int i = 3;
            while (i > 0 && std::isfinite(d) && FixedText(d, i).size() > 8)
                --i;
            return i;
        };
        for (int i = 0; i < 4; ++i)
            if (!SameFixed(ad[i][0], ad[i][1], Decimals(ad[i][0])))
                return std::string("GLONASS COD/PHS/BIS ") + apNames[i] + " written " + FixedText(ad[i][0], 3) +
                       " read " + FixedText(ad[i][1], 3);
    }
    if (e.bLeap)
        s = CompareLeapSeconds(LeapSecondsAsWritten(e.oLeap, r), e.bLeapRecord, e.bLeapValueLast, e.iLeapValue,
                               r.vLeapCurrent, r.vLeap);
    if (!s.empty())
        return s;
    return std::string();
}

// INTERVAL and the times of first and last observation follow from the epochs written, at the
// times their lines give: an epoch the reader moved by its clock offset (a file that says the
// offset not applied, read with the option that applies it) stands in the file that much later.
inline std::string CompareEpochTimes(const CExpectedObs& e, const CObsReadBack& r)
{
    const bool bFileApplied = r.bRcvClockOffsAppl && r.uRcvClockOffsAppl != 0;
    std::vector<RNX_DATETIME> vTimes;
    for (size_t u = 0; u < e.vEpochs.size(); ++u) {
        RNX_DATETIME oTime = e.vEpochs[u].oEpoch;
        const uint32_t uBoth = eRNX_EPOCH_CLOCK_OFFSET_GIVEN | eRNX_EPOCH_CLOCK_OFFSET_APPLIED;
        if (!bFileApplied && u < r.vEpochs.size() && (r.vEpochs[u].uBits & uBoth) == uBoth &&
            std::isfinite(r.vEpochs[u].dRcvClockOffset) && r.vEpochs[u].dRcvClockOffset != 0.0) {
            oTime.dSeconds += r.vEpochs[u].dRcvClockOffset;
            oTime = RoundedTime(oTime, 7);
        }
        vTimes.push_back(oTime);
    }
    if (vTimes.size() >= 2) {
        double dSmallest = 0.0;
        for (size_t u = 1; u < vTimes.size(); ++u) {
            const double d = SecondsBetween(RoundedTime(vTimes[u - 1], 7), RoundedTime(vTimes[u], 7));
            if (d > 0.0 && (dSmallest <= 0.0 || d < dSmallest))
                dSmallest = d;
        }
        // The line's 10 columns hold an interval of 1e6 s or more with fewer decimals only.
        const auto Decimals = [](double d) {
            int i = 3;
            while (i > 0 && FixedText(d, i).size() > 10)
                --i;
            return i;
        };
        // Epochs all of one time have no spacing to write; an interval the host set may stand.
        const bool bHostsInterval =
            e.bInterval && r.bInterval && SameFixed(e.dInterval, r.dInterval, Decimals(e.dInterval));
        // Cycle-slip records (read as events) are data records too, spaced with the epochs; their
        // place among these is not kept, so the spacing of all of them in time order may stand.
        std::vector<RNX_DATETIME> vRecords;
        for (const RNX_OBSEVENT& roEvent : e.vEvents)
            if (roEvent.uFlag == eRNX_EPOCHFLAG_CYCLE_SLIPS && !roEvent.oEpoch.IsUnset())
                vRecords.push_back(RoundedTime(roEvent.oEpoch, 7));
        bool bWithSlips = false;
        if (!vRecords.empty() && r.bInterval) {
            for (const RNX_DATETIME& roTime : vTimes)
                vRecords.push_back(RoundedTime(roTime, 7));
            std::sort(vRecords.begin(), vRecords.end(),
                      [](const RNX_DATETIME& a, const RNX_DATETIME& b) { return SecondsBetween(a, b) > 0.0; });
            double dAll = 0.0;
            for (size_t u = 1; u < vRecords.size(); ++u) {
                const double d = SecondsBetween(vRecords[u - 1], vRecords[u]);
                if (d > 0.0 && (dAll <= 0.0 || d < dAll))
                    dAll = d;
            }
            bWithSlips = dAll > 0.0 && SameFixed(dAll, r.dInterval, Decimals(dAll));
        }
        if (dSmallest > 0.0 && !bHostsInterval && !bWithSlips &&
            (!r.bInterval || !SameFixed(dSmallest, r.dInterval, Decimals(dSmallest))))
            return "INTERVAL: smallest spacing written " + FixedText(dSmallest, 3) + " read " +
                   (r.bInterval ? FixedText(r.dInterval, 3) : std::string("nothing"));
    }
    if (!vTimes.empty()) {
        // Epochs out of time order: the header may give the earliest and the latest instead. A
        // cycle-slip record (read as an event) is a data record too, and may be the first or last.
        const RNX_DATETIME* pEarliest = &vTimes.front();
        const RNX_DATETIME* pLatest = &vTimes.back();
        const auto Take = [&](const RNX_DATETIME& roTime) {
            if (SecondsBetween(roTime, *pEarliest) > 0.0)
                pEarliest = &roTime;
            if (SecondsBetween(*pLatest, roTime) > 0.0)
                pLatest = &roTime;
        };
        for (const RNX_DATETIME& roTime : vTimes)
            Take(roTime);
        // Its place among the epochs is not kept: the first or last record may be either kind.
        const RNX_DATETIME* pFirstSlips = nullptr;
        const RNX_DATETIME* pLastSlips = nullptr;
        for (const RNX_OBSEVENT& roEvent : e.vEvents) {
            if (roEvent.uFlag == eRNX_EPOCHFLAG_CYCLE_SLIPS && !roEvent.oEpoch.IsUnset()) {
                Take(roEvent.oEpoch);
                pFirstSlips = pFirstSlips == nullptr ? &roEvent.oEpoch : pFirstSlips;
                pLastSlips = &roEvent.oEpoch;
            }
        }
        if (r.bFirst && SameTime(*pEarliest, r.oFirst, 7) && r.bLast && SameTime(*pLatest, r.oLast, 7))
            return std::string();
        const bool bFirstSlips = pFirstSlips != nullptr && r.bFirst && SameTime(*pFirstSlips, r.oFirst, 7);
        const bool bLastSlips = pLastSlips != nullptr && r.bLast && SameTime(*pLastSlips, r.oLast, 7);
        // A header written before any epoch (for events without a time) has neither line, and the
        // writer said so.
        if (!r.bFirst && !r.bLast && e.IsReportExpected(eRNX_W_HEADER_DATA_MISSING, eLABEL_TIME_OF_FIRST_OBS))
            return std::string();
        if (!bFirstSlips && (!r.bFirst || !SameTime(vTimes.front(), r.oFirst, 7)))
            return "TIME OF FIRST OBS: first epoch written " + TimeText(RoundedTime(vTimes.front(), 7), 7) +
                   " read " + (r.bFirst ? TimeText(r.oFirst, 7) : std::string("nothing"));
        if (!bLastSlips && (!r.bLast || !SameTime(vTimes.back(), r.oLast, 7)))
            return "TIME OF LAST OBS: last epoch written " + TimeText(RoundedTime(vTimes.back(), 7), 7) +
                   " read " + (r.bLast ? TimeText(r.oLast, 7) : std::string("nothing"));
    }
    return std::string();
}

} // namespace obsdetail

inline Result CompareObsRecords(const CExpectedObs& roExpected, const CObsReadBack& oRead);

// Reads the observation file and compares it with what was written.
inline Result CompareObs(const std::string& rsPath, const CExpectedObs& roExpected)
{
    if (NothingToRead(rsPath, !roExpected.vEpochs.empty() || !roExpected.vEvents.empty()))
        return Ok();
    CObsReadBack oRead;
    std::string s = ReadAndCheckReports(rsPath, roExpected, [&](IRnxReader& r) { r.SetOutputObs(&oRead); });
    if (!s.empty())
        return Differs(s);
    if (!(s = obsdetail::CompareHeader(roExpected, oRead)).empty())
        return Differs(s);
    CExpectedObs oInFile = roExpected;
    oInFile.uVersionCodeRead = VersionCodeOf(oRead.oVersion.fVersion);
    oInFile.bFileClockApplied = oRead.bRcvClockOffsAppl && oRead.uRcvClockOffsAppl != 0;
    if (roExpected.bTypesAsRead)
        oInFile.vObsTypes = oRead.vObsTypes;
    oInFile.bHostClockTerms =
        (roExpected.uReaderOptions & eRNX_RO_APPLY_CLOCK_OFFSET) != 0 && roExpected.pWriterFreqManager == nullptr;
    if (oInFile.bHostClockTerms)
        return CompareObsRecords(oInFile, oRead);
    // Epochs, and the header times that follow from them, in the file's clock offset terms.
    for (size_t u = 0; u < oInFile.vEpochs.size(); ++u)
        oInFile.vEpochs[u] = obsdetail::InFileClockTerms(oInFile.StateOf(u).pFrequencies, oInFile.vEpochs[u],
                                                         oInFile.bFileClockApplied, VersionCodeOf(oRead.oVersion.fVersion));
    return CompareObsRecords(oInFile, oRead);
}

// The epochs and events of a file read (CompareObs).
inline Result CompareObsRecords(const CExpectedObs& roExpected, const CObsReadBack& oRead)
{
    std::string s;
    // An epoch is judged by the types in force as the writer took it, where they differ from the
    // end's: those the host had declared, or, where the writer collected them for part of the run,
    // those the file had declared before it. Collected for all of it, they are the data's.
    std::map<std::pair<const void*, size_t>, CExpectedObs> mWithTypesThen;
    const auto ExpectedFor = [&](size_t uEpoch) -> const CExpectedObs& {
        const CExpectedObs::EpochState o = roExpected.StateOf(uEpoch);
        std::pair<const void*, size_t> oKey(o.pTypes.get(), 0);
        if (roExpected.bTypesAsRead)
            oKey = {nullptr, uEpoch < oRead.vTypesReadBefore.size() ? oRead.vTypesReadBefore[uEpoch] : 0};
        else if (o.pTypes == nullptr || o.bTypesCollected)
            return roExpected;
        auto it = mWithTypesThen.find(oKey);
        if (it == mWithTypesThen.end()) {
            const std::vector<RNX_SYSOBSTYPES> vThen = roExpected.bTypesAsRead ? oRead.TypesInForce(uEpoch) : *o.pTypes;
            if (CExpectedObs::SameTypes(vThen, roExpected.vObsTypes))
                return roExpected;
            it = mWithTypesThen.emplace(oKey, roExpected).first;
            it->second.vObsTypes = vThen;
        }
        return it->second;
    };
    // And by the phase shifts the file had declared before it.
    obsdetail::PhaseShiftList vShiftsThen;
    const auto ShiftsFor = [&](size_t uEpoch) -> const obsdetail::PhaseShiftList& {
        const size_t uCount =
            std::min(uEpoch < oRead.vShiftsReadBefore.size() ? oRead.vShiftsReadBefore[uEpoch] : oRead.vPhaseShifts.size(),
                     oRead.vPhaseShifts.size());
        if (vShiftsThen.size() != uCount)
            vShiftsThen.assign(oRead.vPhaseShifts.begin(), oRead.vPhaseShifts.begin() + static_cast<std::ptrdiff_t>(uCount));
        return vShiftsThen;
    };
    size_t uRead = 0;
    for (const RNX_OBSEPOCH& roEpoch : roExpected.vEpochs) {
        if (uRead == oRead.vEpochs.size())
            return Differs("epoch " + TimeText(RoundedTime(roEpoch.oEpoch, 7), 7) + " missing (" +
                           std::to_string(oRead.vEpochs.size()) + " epochs read of " +
                           std::to_string(roExpected.vEpochs.size()) + " written)");
        const bool bIndicatorsForAll = roExpected.IndicatorsForAll(uRead);
        const bool bTypesCollected = roExpected.TypesCollected(uRead);
        const CExpectedObs& roThen = ExpectedFor(uRead);
        const obsdetail::PhaseShiftList& rvShiftsThen = ShiftsFor(uRead);
        if (!(s = obsdetail::CompareEpoch(roThen, roEpoch, oRead.vEpochs[uRead++], bIndicatorsForAll,
                                          &rvShiftsThen, bTypesCollected)).empty())
            return Differs(s);
    }
    if (uRead < oRead.vEpochs.size())
        return Differs("epoch " + TimeText(oRead.vEpochs[uRead].oEpoch, 7) + " read, not written");
    if (!(s = obsdetail::CompareEpochTimes(roExpected, oRead)).empty())
        return Differs(s);
    // The writer's own in-body header records carry no time.
    const auto Passed = [&roExpected](const RNX_OBSEVENT& r) {
        return r.oEpoch.IsUnset() &&
               (r.uFlag == eRNX_EPOCHFLAG_HEADER_INFO ||
                (roExpected.bPassUntimedStationEvents &&
                 (r.uFlag == eRNX_EPOCHFLAG_MOVING_ANTENNA || r.uFlag == eRNX_EPOCHFLAG_NEW_SITE)));
    };
    std::vector<RNX_OBSEVENT> vEvents;
    for (const RNX_OBSEVENT& roEvent : oRead.vEvents)
        if (!Passed(roEvent))
            vEvents.push_back(roEvent);
    size_t uEvent = 0;
    for (const RNX_OBSEVENT& roEvent : roExpected.vEvents) {
        if (Passed(roEvent))
            continue;
        const std::string sWhat = "event of flag " + std::to_string(static_cast<int>(roEvent.uFlag) - 1) + " at " +
                                  TimeText(RoundedTime(roEvent.oEpoch, 7), 7);
        if (uEvent == vEvents.size())
            return Differs(sWhat + " missing");
        const RNX_OBSEVENT& roBack = vEvents[uEvent++];
        if (roBack.uFlag != roEvent.uFlag || !SameTime(roEvent.oEpoch, roBack.oEpoch, 7, !roEvent.oEpoch.IsUnset()))
            return Differs(sWhat + " missing (read flag " + std::to_string(static_cast<int>(roBack.uFlag) - 1) +
                           " at " + TimeText(roBack.oEpoch, 7) + " in its place)");
    }
    if (uEvent < vEvents.size())
        return Differs("event of flag " + std::to_string(static_cast<int>(vEvents[uEvent].uFlag) - 1) + " at " +
                       TimeText(vEvents[uEvent].oEpoch, 7) + " read, not written");
    return Ok();
}

// An observation writer input that hands every call to the library's input and notes in the
// expected object what that input accepted (returned 0).
class CRecordingInputObs : public IRnxWriterInputObs {
public:
    CRecordingInputObs(IRnxWriterInputObs& roInput, CExpectedObs& roExpected) : oIn(roInput), oExpected(roExpected)
    {
        NoteOptions();
    }
    virtual ~CRecordingInputObs() = default;
    CRecordingInputObs(const CRecordingInputObs&) = delete;
    CRecordingInputObs& operator=(const CRecordingInputObs&) = delete;

    // The input stays the host's to release.
    void Release() override {}
    void GetOptions(uint32_t& r) override { oIn.GetOptions(r); }
    void SetOptions(const uint32_t& r) override
    {
        uint32_t uBefore = 0;
        oIn.GetOptions(uBefore);
        oIn.SetOptions(r);
        NoteOptions();
        // Before the first record the option word decides the header's RCV CLOCK OFFS APPL, as
        // SetRcvClockOffsApplied does.
        const uint32_t uApplied = eRNX_WO_RCV_CLOCK_OFFS_APPL;
        if ((uBefore & uApplied) != (r & uApplied) && oExpected.vEpochs.empty() && oExpected.vEvents.empty())
            oExpected.SetRcvClockOffsApplied((r & uApplied) != 0);
    }
    void SetOutputMode(const uint32_t& r) override
    {
        oIn.SetOutputMode(r);
        uOutputMode = r;
        // No header written in this mode has a comment; those given before may come back in one
        // written after it, besides those expected.
        if ((r & eRNX_OM_NO_COMMENTS) != 0)
            oExpected.vComments.clear();
    }
    void SetSuppressedLabels(const uint64_t& r) override { oIn.SetSuppressedLabels(r); }
    void ExcludeSystems(const uint32_t& r) override
    {
        oIn.ExcludeSystems(r);
        oExpected.ExcludeSystems(r);
    }
    void AddExclusion(const RNX_OBSKEY& r) override
    {
        oIn.AddExclusion(r);
        oExpected.AddExclusion(r);
    }
    void SetFilePeriod(uint32_t u, const uint16_t& r) override { oIn.SetFilePeriod(u, r); }
    void SetStationId(const std::string& r) override { oIn.SetStationId(r); }
    eRNX_ERROR SetOutputDirectory(const std::string& r) override { return oIn.SetOutputDirectory(r); }
    void SetFileNameInfo(const std::string& b, const std::string& x, const uint16_t& c) override
    {
        oIn.SetFileNameInfo(b, x, c);
    }
    eRNX_ERROR SetFirstEpoch(const RNX_DATETIME& r) override { return oIn.SetFirstEpoch(r); }
    eRNX_ERROR SetLastEpoch(const RNX_DATETIME& r) override { return oIn.SetLastEpoch(r); }
    eRNX_ERROR SetEpochRange(const RNX_DATETIME& a, const RNX_DATETIME& b) override { return oIn.SetEpochRange(a, b); }
    eRNX_ERROR Flush(bool b) override { return oIn.Flush(b); }
    eRNX_ERROR FlushAll() override { return oIn.FlushAll(); }
    eRNX_ERROR OpenFile(const std::string& r) override { return oIn.OpenFile(r); }

    eRNX_ERROR SetRinexVersionType(const RNX_RINEXVERSIONTYPE& r) override
    {
        return Noted(oIn.SetRinexVersionType(r), [&] { oExpected.SetVersionType(r); });
    }
    eRNX_ERROR SetPgmRunByDate(const RNX_PGMRUNBYDATE& r) override
    {
        return Noted(oIn.SetPgmRunByDate(r), [&] { oExpected.SetProgram(r); });
    }
    eRNX_ERROR AddComment(const std::string& r) override
    {
        return Noted(oIn.AddComment(r), [&] {
            if ((uOutputMode & eRNX_OM_NO_COMMENTS) == 0)
                oExpected.AddComment(r);
        });
    }
    eRNX_ERROR SetMarkerName(const std::string& r) override
    {
        return Noted(oIn.SetMarkerName(r), [&] { oExpected.SetMarkerName(r); });
    }
    eRNX_ERROR SetMarkerNumber(const std::string& r) override
    {
        return Noted(oIn.SetMarkerNumber(r), [&] { oExpected.SetMarkerNumber(r); });
    }
    eRNX_ERROR SetMarkerType(const uint32_t& u, const std::string& t) override
    {
        return Noted(oIn.SetMarkerType(u, t), [&] { oExpected.SetMarkerType(u); });
    }
    eRNX_ERROR SetObserverAgency(const std::string& o, const std::string& a) override
    {
        return Noted(oIn.SetObserverAgency(o, a), [&] { oExpected.SetObserverAgency(o, a); });
    }
    eRNX_ERROR SetReceiver(const std::string& n, const std::string& t, const std::string& v) override
    {
        return Noted(oIn.SetReceiver(n, t, v), [&] { oExpected.SetReceiver(n, t, v); });
    }
    eRNX_ERROR SetAntenna(const std::string& n, const std::string& t) override
    {
        return Noted(oIn.SetAntenna(n, t), [&] { oExpected.SetAntenna(n, t); });
    }
    eRNX_ERROR SetApproxPosition(const RNX_APPROXPOSITION& r) override
    {
        return Noted(oIn.SetApproxPosition(r), [&] { oExpected.SetApproxPosition(r); });
    }
    eRNX_ERROR SetAntennaDelta(const RNX_ANTENNADELTA& r) override
    {
        return Noted(oIn.SetAntennaDelta(r), [&] { oExpected.SetAntennaDelta(r); });
    }
    eRNX_ERROR SetAntennaPhaseCenter(const RNX_ANTPHASECENTER& r) override
    {
        return Noted(oIn.SetAntennaPhaseCenter(r), [&] { oExpected.AddAntennaPhaseCenter(r); });
    }
    eRNX_ERROR SetAntennaBoresight(const RNX_ANTENNAXYZ& r) override
    {
        return Noted(oIn.SetAntennaBoresight(r), [&] { oExpected.SetAntennaBoresight(r); });
    }
    eRNX_ERROR SetAntennaZeroDirAzimuth(const double& r) override
    {
        return Noted(oIn.SetAntennaZeroDirAzimuth(r), [&] { oExpected.SetAntennaZeroDirAzimuth(r); });
    }
    eRNX_ERROR SetAntennaZeroDirXyz(const RNX_ANTENNAXYZ& r) override
    {
        return Noted(oIn.SetAntennaZeroDirXyz(r), [&] { oExpected.SetAntennaZeroDirXyz(r); });
    }
    eRNX_ERROR SetCenterOfMass(const RNX_ANTENNAXYZ& r) override
    {
        return Noted(oIn.SetCenterOfMass(r), [&] { oExpected.SetCenterOfMass(r); });
    }
    eRNX_ERROR SetSysObsTypes(const RNX_SYSOBSTYPES& r) override
    {
        return Noted(oIn.SetSysObsTypes(r), [&] { oExpected.SetSysObsTypes(r); });
    }
    eRNX_ERROR SetSignalStrengthUnit(const uint32_t& u, const std::string& t) override
    {
        return oIn.SetSignalStrengthUnit(u, t);
    }
    eRNX_ERROR SetInterval(const double& d, const double& t) override
    {
        return Noted(oIn.SetInterval(d, t), [&] { oExpected.SetInterval(d); });
    }
    eRNX_ERROR SetRcvClockOffsApplied(const bool& b) override
    {
        return Noted(oIn.SetRcvClockOffsApplied(b), [&] { oExpected.SetRcvClockOffsApplied(b); });
    }
    eRNX_ERROR SetDcbsApplied(const RNX_CORRAPPLIED& r) override
    {
        return Noted(oIn.SetDcbsApplied(r), [&] { oExpected.AddDcbsApplied(r); });
    }
    eRNX_ERROR SetPcvsApplied(const RNX_CORRAPPLIED& r) override
    {
        return Noted(oIn.SetPcvsApplied(r), [&] { oExpected.AddPcvsApplied(r); });
    }
    eRNX_ERROR SetScaleFactor(const RNX_SCALEFACTOR& r, const uint16_t& u) override
    {
        return Noted(oIn.SetScaleFactor(r, u), [&] { oExpected.SetScaleFactor(r, u); });
    }
    eRNX_ERROR SetPhaseShift(const RNX_PHASESHIFT& r, const double& d) override
    {
        return Noted(oIn.SetPhaseShift(r, d), [&] { oExpected.AddPhaseShift(r, d); });
    }
    eRNX_ERROR SetGlonassSlotFrq(const std::vector<RNX_GLOSLOTFRQ>& r) override
    {
        return Noted(oIn.SetGlonassSlotFrq(r), [&] { oExpected.SetGlonassSlotFrq(r); });
    }
    eRNX_ERROR SetGlonassCodPhsBis(const RNX_GLOCODPHSBIS& r) override
    {
        return Noted(oIn.SetGlonassCodPhsBis(r), [&] { oExpected.SetGlonassCodPhsBis(r); });
    }
    eRNX_ERROR SetLeapSeconds(const RNX_LEAPSECONDS& r) override
    {
        return Noted(oIn.SetLeapSeconds(r), [&] { oExpected.SetLeapSeconds(r); });
    }
    eRNX_ERROR SetLeapSecondsValue(const int32_t& r) override
    {
        return Noted(oIn.SetLeapSecondsValue(r), [&] { oExpected.SetLeapSecondsValue(r); });
    }
    // The record as the host gave it: what the writer changes in it must come back equal.
    eRNX_ERROR WriteEpoch(RNX_OBSEPOCH& r) override
    {
        NoteFlag(r.uFlag);
        const RNX_OBSEPOCH oGiven = r;
        return NoteShiftsAsZero(Noted(oIn.WriteEpoch(r), [&] { AddEpoch(oGiven); }));
    }
    eRNX_ERROR WriteEpochCopy(const RNX_OBSEPOCH& r) override
    {
        NoteFlag(r.uFlag);
        return NoteShiftsAsZero(Noted(oIn.WriteEpochCopy(r), [&] { AddEpoch(r); }));
    }
    eRNX_ERROR WriteEvent(const RNX_OBSEVENT& r) override
    {
        NoteFlag(r.uFlag);
        return Noted(oIn.WriteEvent(r), [&] { oExpected.AddEvent(r); });
    }
    eRNX_ERROR Reserved48() override { return oIn.Reserved48(); }
    eRNX_ERROR SetStationHeader(const RNX_OBSHEADER& r) override
    {
        return Noted(oIn.SetStationHeader(r), [&] {
            oExpected.SetMarkerName(r.sMarkerName);
            oExpected.SetMarkerNumber(r.sMarkerNumber);
            // A station without a marker type has no MARKER TYPE line.
            if (r.uMarkerType == eRNX_MARKER_NONE && r.sMarkerTypeText.find_first_not_of(' ') == std::string::npos)
                oExpected.bMarkerType = false;
            else
                oExpected.SetMarkerType(r.uMarkerType);
            // A station that gives none of an item's fields keeps the item as set.
            if (!(r.sObserver.empty() && r.sAgency.empty()))
                oExpected.SetObserverAgency(r.sObserver, r.sAgency);
            if (!(r.sReceiverNumber.empty() && r.sReceiverType.empty() && r.sReceiverVersion.empty()))
                oExpected.SetReceiver(r.sReceiverNumber, r.sReceiverType, r.sReceiverVersion);
            if (!(r.sAntennaNumber.empty() && r.sAntennaType.empty()))
                oExpected.SetAntenna(r.sAntennaNumber, r.sAntennaType);
            if (r.oAntennaDelta.uKind != eRNX_COORD_NONE)
                oExpected.SetStationAntennaDelta(r.oAntennaDelta);
            // Its antenna items that it gives are the next header's.
            if (r.oAntennaBoresight.uKind != eRNX_COORD_NONE)
                oExpected.SetAntennaBoresight(r.oAntennaBoresight);
            if (r.dAntennaZeroDirAzimuth != 0.0)
                oExpected.SetAntennaZeroDirAzimuth(r.dAntennaZeroDirAzimuth);
            if (r.oAntennaZeroDirXyz.uKind != eRNX_COORD_NONE)
                oExpected.SetAntennaZeroDirXyz(r.oAntennaZeroDirXyz);
            if (r.oCenterOfMass.uKind != eRNX_COORD_NONE)
                oExpected.SetCenterOfMass(r.oCenterOfMass);
            // A program it names is the next header's.
            if (!r.oProgram.sProgram.empty() || !r.oProgram.sRunBy.empty() || !r.oProgram.oDate.IsUnset())
                oExpected.SetProgram(r.oProgram);
            // Its position is the next header's, none included (the marker then goes to the equator).
            oExpected.SetApproxPosition(r.oApproxPosition);
            // The station's comments stand in place of those given before.
            oExpected.vComments.clear();
            if ((uOutputMode & eRNX_OM_NO_COMMENTS) == 0)
                for (const std::string& rsComment : r.vComments)
                    oExpected.AddComment(rsComment);
            // So do its corrections applied and phase centres: none given, none in the next header.
            oExpected.vDcbs.clear();
            for (const RNX_CORRAPPLIED& roCorrection : r.vDcbsApplied)
                oExpected.AddDcbsApplied(roCorrection);
            oExpected.vPcvs.clear();
            for (const RNX_CORRAPPLIED& roCorrection : r.vPcvsApplied)
                oExpected.AddPcvsApplied(roCorrection);
            oExpected.vPhaseCenters.clear();
            for (const auto& roEntry : r.mAntennaPhaseCenters) {
                RNX_ANTPHASECENTER oCenter;
                oCenter.uSystem = static_cast<uint32_t>(roEntry.first.iSystem);
                oCenter.oCode = roEntry.first.oCode;
                oCenter.oOffset = roEntry.second;
                oExpected.AddAntennaPhaseCenter(oCenter);
            }
            // The writer's own observation types stay: those of the station are no part of it.
        });
    }

private:
    // A start-moving or new-site flag after an epoch empties the writer's kept comments: the
    // headers after it do not repeat those given before. Noted whatever the call returns, and
    // after any record, so that the comments expected are never more than the writer keeps.
    void NoteFlag(uint32_t uFlag)
    {
        if ((uFlag == eRNX_EPOCHFLAG_MOVING_ANTENNA || uFlag == eRNX_EPOCHFLAG_NEW_SITE) && bRecordGiven)
            oExpected.vComments.clear();
        bRecordGiven = true;
    }
    // The options as the writer keeps them (it sets some bits itself).
    void NoteOptions()
    {
        uint32_t uOptions = 0;
        oIn.GetOptions(uOptions);
        oExpected.SetWriterOptions(uOptions);
    }
    // Without data output an epoch given with an event flag is still written, as an event line.
    void AddEpoch(const RNX_OBSEPOCH& r)
    {
        const bool bData = r.uFlag == eRNX_EPOCHFLAG_OK || r.uFlag == eRNX_EPOCHFLAG_POWER_FAILURE ||
                           r.uFlag == eRNX_EPOCHFLAG_CYCLE_SLIPS;
        if ((uOutputMode & eRNX_OM_NO_DATA) == 0 || !bData)
            oExpected.AddEpoch(r);
    }
    // An epoch may begin a file (its header) even when it is refused.
    eRNX_ERROR NoteShiftsAsZero(eRNX_ERROR eResult)
    {
        uint32_t uOptions = 0;
        oIn.GetOptions(uOptions);
        if ((uOptions & eRNX_WO_NO_PHASE_SHIFTS) != 0)
            oExpected.bShiftsWrittenAsZero = true;
        return eResult;
    }
    template <class TNote>
    static eRNX_ERROR Noted(eRNX_ERROR eResult, TNote&& note)
    {
        if (eResult == eRNX_S_OK)
            note();
        return eResult;
    }

    IRnxWriterInputObs& oIn;
    CExpectedObs& oExpected;
    uint32_t uOutputMode = 0;
    bool bRecordGiven = false;
};

} // namespace readback

#endif
