// Round trip of every real observation file: read it, write it back through the writer's setters
// and WriteEpochCopy with the copier of the examples, read the written file, and compare what both
// reads delivered.
//
// Where the written text differs from the original, what the second read gives differs only as
// the checks below say:
// - labels come in the writer's fixed order and lines are blank-filled to the label, so the order
//   of header items in the file changes, not the items;
// - TIME OF FIRST OBS and TIME OF LAST OBS are those of the first and last epoch written (the
//   original may lack TIME OF LAST OBS or write its first epoch in another form);
// - INTERVAL is rewritten at the end of the file with the smallest spacing written when the
//   original gives none;
// - # OF SATELLITES and PRN / # OF OBS count what was written and come at the end of the file in an
//   in-body record, preceded by COMMENT lines that list each system's types;
// - the values of a file with SYS / SCALE FACTOR come to the host divided by the factor, and are
//   written back as such (the host has no scale-factor item), so they agree at 3 decimals;
// - data that carry no phase-shift information (no SYS / PHASE SHIFT entry with a code) give the
//   "no corrections" lines for G, R, E, C, J and I; for RINEX 3.04 the writer names exactly the
//   declared carrier-phase codes, each with the original's value for all satellites or blank;
//   below 3.04 the original's shifts come back as given, in the writer's key order;
// - a system that the file's version does not have (BeiDou or QZSS in 3.00/3.01) is refused by
//   the writer, so its types and observations are not in the written file;
// - the RINEX VERSION / TYPE system letter follows the declared systems (M only for several);
// - cycle-slip records keep their time and flag; their satellite lines are not written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "IRnxReaderOutputObs.h"
#include "IRnxWriter.h"
#include "IRnxWriterInputObs.h"
#include "RnxInterfaces.h"
#include "fixed_frequency.h"
#include "obs_copier.h"
#include "param_names.h"
#include "real_data.h"

namespace fs = std::filesystem;

namespace {

struct Capture {
    bool bVersion = false;
    RNX_RINEXVERSIONTYPE oVersion;
    bool bProgram = false;
    RNX_PGMRUNBYDATE oProgram;
    std::vector<std::string> vComments;
    std::string sMarkerName, sMarkerNumber;
    bool bMarkerName = false, bMarkerType = false;
    uint32_t uMarkerType = 0;
    std::string sObserver, sAgency, sReceiverNumber, sReceiverType, sReceiverVersion, sAntennaNumber, sAntennaType;
    bool bPosition = false, bDelta = false, bBoresight = false, bZeroAzimuth = false, bZeroXyz = false,
         bCenterOfMass = false;
    RNX_APPROXPOSITION oPosition;
    RNX_ANTENNADELTA oDelta;
    std::vector<RNX_ANTPHASECENTER> vPhaseCenters;
    RNX_ANTENNAXYZ oBoresight, oZeroXyz, oCenterOfMass;
    double dZeroAzimuth = 0.0;
    std::vector<RNX_SYSOBSTYPES> vObsTypes;
    bool bInterval = false;
    double dInterval = 0.0;
    bool bFirst = false, bLast = false;
    RNX_DATETIME oFirst, oLast;
    int iRcvClockOffsAppl = -1;
    std::vector<RNX_CORRAPPLIED> vDcbs, vPcvs;
    std::vector<std::pair<RNX_PHASESHIFT, double>> vPhaseShifts;
    std::vector<RNX_GLOSLOTFRQ> vSlots;
    bool bBiases = false;
    RNX_GLOCODPHSBIS oBiases;
    std::vector<RNX_LEAPSECONDS> vLeapSeconds;
    std::vector<int32_t> vLeapCurrent;
    std::vector<RNX_PRNOBSCOUNT> vPrnCounts;
    std::vector<RNX_OBSEPOCH> vEpochs;
    std::vector<RNX_OBSEVENT> vEvents;
    std::vector<RNX_ERRORINFO> vMessages;
    std::vector<eRNX_ERROR> vErrors;
};

// Records what the reader delivers and what is reported.
class CCaptureHost : public IRnxReaderOutputObs, public IRnxErrorListener {
public:
    explicit CCaptureHost(Capture& roCapture) : oCapture(roCapture) {}
    virtual ~CCaptureHost() = default;

    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override
    {
        oCapture.bVersion = true;
        oCapture.oVersion = r;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override
    {
        oCapture.bProgram = true;
        oCapture.oProgram = r;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnComment(const std::string& r) override
    {
        oCapture.vComments.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnMarkerName(const std::string& r) override
    {
        oCapture.bMarkerName = true;
        oCapture.sMarkerName = r;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnMarkerNumber(const std::string& r) override
    {
        oCapture.sMarkerNumber = r;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnMarkerType(const uint32_t& r) override
    {
        oCapture.bMarkerType = true;
        oCapture.uMarkerType = r;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnObserverAgency(const std::string& o, const std::string& a) override
    {
        oCapture.sObserver = o;
        oCapture.sAgency = a;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnReceiver(const std::string& n, const std::string& t, const std::string& v) override
    {
        oCapture.sReceiverNumber = n;
        oCapture.sReceiverType = t;
        oCapture.sReceiverVersion = v;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnAntenna(const std::string& n, const std::string& t) override
    {
        oCapture.sAntennaNumber = n;
        oCapture.sAntennaType = t;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnApproxPosition(const RNX_APPROXPOSITION& r) override
    {
        oCapture.bPosition = true;
        oCapture.oPosition = r;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnAntennaDelta(const RNX_ANTENNADELTA& r) override
    {
        oCapture.bDelta = true;
        oCapture.oDelta = r;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnAntennaPhaseCenter(const RNX_ANTPHASECENTER& r) override
    {
        oCapture.vPhaseCenters.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnAntennaBoresight(const RNX_ANTENNAXYZ& r) override
    {
        oCapture.bBoresight = true;
        oCapture.oBoresight = r;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnAntennaZeroDirAzimuth(const double& r) override
    {
        oCapture.bZeroAzimuth = true;
        oCapture.dZeroAzimuth = r;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnAntennaZeroDirXyz(const RNX_ANTENNAXYZ& r) override
    {
        oCapture.bZeroXyz = true;
        oCapture.oZeroXyz = r;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnCenterOfMass(const RNX_ANTENNAXYZ& r) override
    {
        oCapture.bCenterOfMass = true;
        oCapture.oCenterOfMass = r;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnSysObsTypes(const RNX_SYSOBSTYPES& r) override
    {
        oCapture.vObsTypes.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnInterval(const double& r) override
    {
        oCapture.bInterval = true;
        oCapture.dInterval = r;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnTimeOfFirstObs(const RNX_DATETIME& r) override
    {
        oCapture.bFirst = true;
        oCapture.oFirst = r;   // the writer takes it from its first epoch
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnTimeOfLastObs(const RNX_DATETIME& r) override
    {
        oCapture.bLast = true;
        oCapture.oLast = r;   // the writer takes it from its last epoch
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnRcvClockOffsAppl(uint8_t u) override
    {
        oCapture.iRcvClockOffsAppl = u;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnDcbsApplied(const RNX_CORRAPPLIED& r) override
    {
        oCapture.vDcbs.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnPcvsApplied(const RNX_CORRAPPLIED& r) override
    {
        oCapture.vPcvs.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnPhaseShift(const RNX_PHASESHIFT& r, const double& d) override
    {
        oCapture.vPhaseShifts.emplace_back(r, d);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnGlonassSlotFrq(const std::vector<RNX_GLOSLOTFRQ>& r) override
    {
        oCapture.vSlots.insert(oCapture.vSlots.end(), r.begin(), r.end());
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnGlonassCodPhsBis(const RNX_GLOCODPHSBIS& r) override
    {
        oCapture.bBiases = true;
        oCapture.oBiases = r;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS& r) override
    {
        oCapture.vLeapSeconds.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t& r) override
    {
        oCapture.vLeapCurrent.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnNrOfSatellites(const uint8_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnPrnNrOfObs(const RNX_PRNOBSCOUNT& r) override
    {
        oCapture.vPrnCounts.push_back(r);   // counted again by the writer
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnEpoch(const RNX_OBSEPOCH& r) override
    {
        oCapture.vEpochs.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnEventEpoch(const RNX_OBSEVENT& r) override
    {
        oCapture.vEvents.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnFirstEpochHeader(const RNX_OBSHEADER&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnHeader(const RNX_OBSHEADER&) override { return eRNX_READ_CONTINUE; }

    eRNX_ERROR OnError(const eRNX_ERROR& reCode, const std::string&) override
    {
        oCapture.vErrors.push_back(reCode);
        return eRNX_S_OK;
    }
    eRNX_ERROR OnMessage(const RNX_ERRORINFO& roInfo) override
    {
        oCapture.vMessages.push_back(roInfo);
        return eRNX_S_OK;
    }

    Capture& oCapture;
};

// Reads a file into the capture; with a writer input, the copier of the examples writes it back at
// once, and the refused epochs and events are given.
void ReadFile(const std::string& rsPath, Capture& roCapture, IRnxWriterInputObs* pWriter,
              std::vector<eRNX_ERROR>* pvWriteResults = nullptr)
{
    CCaptureHost oHost(roCapture);
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    ASSERT_NE(pReader, nullptr);
    pReader->SetErrorListener(&oHost);
    std::unique_ptr<CObsCopier> pCopier;
    if (pWriter != nullptr)
        pCopier.reset(new CObsCopier(*pWriter, &oHost));
    pReader->SetOutputObs(pCopier ? static_cast<IRnxReaderOutputObs*>(pCopier.get()) : &oHost);
    pReader->SetInputFiles({rsPath});
    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    ReleaseRnxReader(pReader);
    if (pvWriteResults != nullptr && pCopier)
        for (const CopyRefusal& roRefusal : pCopier->vRefusals)
            if (roRefusal.sCall == "WriteEpochCopy" || roRefusal.sCall == "WriteEvent")
                pvWriteResults->push_back(roRefusal.eCode);
}

bool Near(double a, double b, double dTolerance)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::fabs(a - b) <= dTolerance;
}

std::string TimeText(const RNX_DATETIME& t)
{
    char acText[64];
    std::snprintf(acText, sizeof(acText), "%u %04u-%02u-%02u %02u:%02u:%011.8f", t.uTimeSystem, t.uYear, t.uMonth,
                  t.uDay, t.uHour, t.uMinute, t.dSeconds);
    return acText;
}

bool SameTime(const RNX_DATETIME& a, const RNX_DATETIME& b)
{
    return a.uTimeSystem == b.uTimeSystem && a.uYear == b.uYear && a.uMonth == b.uMonth && a.uDay == b.uDay &&
           a.uHour == b.uHour && a.uMinute == b.uMinute && Near(a.dSeconds, b.dSeconds, 0.6e-7);
}

// 3 decimals written: equal at that precision (a value written rounded, read back exactly).
constexpr double kValueTolerance = 0.0005 + 1e-9;
constexpr double kPositionTolerance = 0.00005 + 1e-9;

void ExpectThree(const char* pWhat, double a1, double a2, double a3, double b1, double b2, double b3)
{
    EXPECT_TRUE(Near(a1, b1, kPositionTolerance) && Near(a2, b2, kPositionTolerance) &&
                Near(a3, b3, kPositionTolerance))
        << pWhat << ": " << a1 << " " << a2 << " " << a3 << " vs " << b1 << " " << b2 << " " << b3;
}

double SmallestSpacing(const std::vector<RNX_OBSEPOCH>& rvEpochs)
{
    double dSmallest = 0.0;
    for (size_t u = 1; u < rvEpochs.size(); ++u) {
        const RNX_DATETIME& a = rvEpochs[u - 1].oEpoch;
        const RNX_DATETIME& b = rvEpochs[u].oEpoch;
        // Within one day in these files.
        const double dSpacing = ((static_cast<double>(b.uDay) - a.uDay) * 24.0 + (static_cast<double>(b.uHour) - a.uHour)) *
                                    3600.0 +
                                (static_cast<double>(b.uMinute) - a.uMinute) * 60.0 + (b.dSeconds - a.dSeconds);
        if (dSpacing > 0.0 && (dSmallest <= 0.0 || dSpacing < dSmallest))
            dSmallest = dSpacing;
    }
    return dSmallest;
}

void CompareHeaders(const Capture& a, const Capture& b)
{
    ASSERT_TRUE(b.bVersion);
    EXPECT_FLOAT_EQ(a.oVersion.fVersion, b.oVersion.fVersion);
    EXPECT_EQ(a.oVersion.uFileType, b.oVersion.uFileType);
    bool bSingleSystem = !a.vObsTypes.empty();
    for (const RNX_SYSOBSTYPES& e : a.vObsTypes)
        bSingleSystem = bSingleSystem && e.uSystem == a.vObsTypes.front().uSystem;
    EXPECT_EQ(b.oVersion.uSatSystem, bSingleSystem ? a.vObsTypes.front().uSystem : uint32_t(eRNX_SYS_MIXED));

    EXPECT_TRUE(b.bProgram);
    if (a.bProgram) {
        EXPECT_EQ(a.oProgram.sProgram.substr(0, 20), b.oProgram.sProgram);
        EXPECT_EQ(a.oProgram.sRunBy.substr(0, 20), b.oProgram.sRunBy);
        // Written to the second with the RINEX 3 date form.
        const RNX_DATETIME& ra = a.oProgram.oDate;
        const RNX_DATETIME& rb = b.oProgram.oDate;
        if (!ra.IsUnset()) {
            EXPECT_EQ(ra.uYear, rb.uYear);
            EXPECT_EQ(ra.uMonth, rb.uMonth);
            EXPECT_EQ(ra.uDay, rb.uDay);
            EXPECT_EQ(ra.uHour, rb.uHour);
            EXPECT_EQ(ra.uMinute, rb.uMinute);
            EXPECT_EQ(std::floor(ra.dSeconds + 0.5), rb.dSeconds);   // written to the second
        }
    }

    // All comments come back in their order; the statistics at the end add type-list comments.
    ASSERT_GE(b.vComments.size(), a.vComments.size());
    for (size_t u = 0; u < a.vComments.size(); ++u) {
        std::string sExpected = a.vComments[u];
        while (!sExpected.empty() && sExpected.back() == ' ')
            sExpected.pop_back();
        std::string sGot = b.vComments[u];
        while (!sGot.empty() && sGot.back() == ' ')
            sGot.pop_back();
        EXPECT_EQ(sExpected, sGot) << "comment " << u;
    }

    EXPECT_EQ(a.sMarkerName, b.sMarkerName);
    EXPECT_EQ(a.sMarkerNumber.substr(0, 20), b.sMarkerNumber);
    EXPECT_EQ(a.bMarkerType, b.bMarkerType);
    EXPECT_EQ(a.uMarkerType, b.uMarkerType);
    EXPECT_EQ(a.sObserver, b.sObserver);
    EXPECT_EQ(a.sAgency, b.sAgency);
    EXPECT_EQ(a.sReceiverNumber, b.sReceiverNumber);
    EXPECT_EQ(a.sReceiverType, b.sReceiverType);
    EXPECT_EQ(a.sReceiverVersion, b.sReceiverVersion);
    EXPECT_EQ(a.sAntennaNumber, b.sAntennaNumber);
    EXPECT_EQ(a.sAntennaType, b.sAntennaType);
    EXPECT_EQ(a.bPosition, b.bPosition);
    ExpectThree("position", a.oPosition.dC1, a.oPosition.dC2, a.oPosition.dC3, b.oPosition.dC1, b.oPosition.dC2,
                b.oPosition.dC3);
    EXPECT_EQ(a.bDelta, b.bDelta);
    EXPECT_EQ(a.oDelta.uKind, b.oDelta.uKind);
    ExpectThree("antenna delta", a.oDelta.dC1, a.oDelta.dC2, a.oDelta.dC3, b.oDelta.dC1, b.oDelta.dC2, b.oDelta.dC3);
    ASSERT_EQ(a.vPhaseCenters.size(), b.vPhaseCenters.size());
    for (size_t u = 0; u < a.vPhaseCenters.size(); ++u) {
        EXPECT_EQ(a.vPhaseCenters[u].uSystem, b.vPhaseCenters[u].uSystem);
        EXPECT_EQ(a.vPhaseCenters[u].oCode, b.vPhaseCenters[u].oCode);
        const RNX_ANTENNAXYZ& ra = a.vPhaseCenters[u].oOffset;
        const RNX_ANTENNAXYZ& rb = b.vPhaseCenters[u].oOffset;
        ExpectThree("phase centre", ra.dC1, ra.dC2, ra.dC3, rb.dC1, rb.dC2, rb.dC3);
    }
    EXPECT_EQ(a.bBoresight, b.bBoresight);
    ExpectThree("boresight", a.oBoresight.dC1, a.oBoresight.dC2, a.oBoresight.dC3, b.oBoresight.dC1,
                b.oBoresight.dC2, b.oBoresight.dC3);
    EXPECT_EQ(a.bZeroAzimuth, b.bZeroAzimuth);
    EXPECT_TRUE(Near(a.dZeroAzimuth, b.dZeroAzimuth, kPositionTolerance));
    EXPECT_EQ(a.bZeroXyz, b.bZeroXyz);
    ExpectThree("zero direction", a.oZeroXyz.dC1, a.oZeroXyz.dC2, a.oZeroXyz.dC3, b.oZeroXyz.dC1, b.oZeroXyz.dC2,
                b.oZeroXyz.dC3);
    EXPECT_EQ(a.bCenterOfMass, b.bCenterOfMass);
    ExpectThree("centre of mass", a.oCenterOfMass.dC1, a.oCenterOfMass.dC2, a.oCenterOfMass.dC3, b.oCenterOfMass.dC1,
                b.oCenterOfMass.dC2, b.oCenterOfMass.dC3);

    ASSERT_EQ(a.vObsTypes.size(), b.vObsTypes.size());
    for (size_t u = 0; u < a.vObsTypes.size(); ++u) {
        EXPECT_EQ(a.vObsTypes[u].uSystem, b.vObsTypes[u].uSystem);
        EXPECT_EQ(a.vObsTypes[u].vCodes, b.vObsTypes[u].vCodes) << "system " << a.vObsTypes[u].uSystem;
    }

    // INTERVAL ends as the smallest spacing written (0 for a single epoch) when that differs from
    // the value the header started with.
    ASSERT_TRUE(b.bInterval);
    const double dSpacing = a.vEpochs.size() > 1 ? SmallestSpacing(a.vEpochs) : 0.0;
    if (!a.vEpochs.empty()) {
        EXPECT_TRUE(Near(dSpacing, b.dInterval, 0.0005)) << dSpacing << " " << b.dInterval;
    }

    ASSERT_TRUE(b.bFirst);
    ASSERT_TRUE(b.bLast);
    if (!a.vEpochs.empty()) {
        EXPECT_TRUE(SameTime(a.vEpochs.front().oEpoch, b.oFirst)) << TimeText(b.oFirst);
        EXPECT_TRUE(SameTime(a.vEpochs.back().oEpoch, b.oLast)) << TimeText(b.oLast);
    }

    EXPECT_EQ(b.iRcvClockOffsAppl, a.iRcvClockOffsAppl < 0 ? 0 : a.iRcvClockOffsAppl);   // always written

    auto fnSameCorrections = [](const std::vector<RNX_CORRAPPLIED>& x, const std::vector<RNX_CORRAPPLIED>& y) {
        ASSERT_EQ(x.size(), y.size());
        for (size_t u = 0; u < x.size(); ++u) {
            EXPECT_EQ(x[u].uSystem, y[u].uSystem);
            EXPECT_EQ(x[u].sProgram.substr(0, 17), y[u].sProgram);
            EXPECT_EQ(x[u].sSource.substr(0, 40), y[u].sSource);
        }
    };
    fnSameCorrections(a.vDcbs, b.vDcbs);
    fnSameCorrections(a.vPcvs, b.vPcvs);

    // Phase shifts come back in the writer's key order (system, band, attribute, type).
    auto fnSorted = [](std::vector<std::pair<RNX_PHASESHIFT, double>> v) {
        std::stable_sort(v.begin(), v.end(), [](const auto& x, const auto& y) {
            RNX_OBSKEY kx, ky;
            kx.iSystem = static_cast<int32_t>(x.first.uSystem);
            kx.oCode = x.first.oCode;
            ky.iSystem = static_cast<int32_t>(y.first.uSystem);
            ky.oCode = y.first.oCode;
            if (kx < ky || ky < kx)
                return kx < ky;
            return x.first.vSatellites < y.first.vSatellites;
        });
        return v;
    };
    const bool bNoShiftInfo = !a.vEpochs.empty() && (a.vEpochs.front().uBits & eRNX_EPOCH_PHASE_SHIFTS) == 0;
    if (bNoShiftInfo) {
        // Data without phase-shift information: "no corrections" for G, R, E, C, J and I.
        ASSERT_EQ(b.vPhaseShifts.size(), 6u);
        for (uint32_t u = 0; u < 6; ++u) {
            EXPECT_EQ(b.vPhaseShifts[u].first.uSystem, u + 1);
            EXPECT_EQ(b.vPhaseShifts[u].first.oCode, RNX_OBSCODE());
        }
    } else if (a.oVersion.fVersion < 3.035f) {
        const auto vA = fnSorted(a.vPhaseShifts);
        const auto vB = fnSorted(b.vPhaseShifts);
        ASSERT_EQ(vA.size(), vB.size());
        for (size_t u = 0; u < vA.size(); ++u) {
            EXPECT_EQ(vA[u].first.uSystem, vB[u].first.uSystem);
            EXPECT_EQ(vA[u].first.oCode, vB[u].first.oCode);
            EXPECT_EQ(vA[u].first.vSatellites, vB[u].first.vSatellites);
            EXPECT_TRUE(Near(vA[u].second, vB[u].second, 0.000005)) << vA[u].second << " " << vB[u].second;
        }
    } else if (a.oVersion.fVersion >= 3.035f) {
        // 3.04: exactly the declared carrier-phase codes, each with the original's value for all
        // satellites, else blank.
        size_t uPhaseCodes = 0;
        for (const RNX_SYSOBSTYPES& e : a.vObsTypes)
            for (const RNX_OBSCODE& c : e.vCodes)
                uPhaseCodes += c.uType == eRNX_OBSTYPE_L ? 1 : 0;
        EXPECT_EQ(b.vPhaseShifts.size(), uPhaseCodes);
        for (const auto& roShift : b.vPhaseShifts) {
            for (const auto& roOriginal : a.vPhaseShifts) {
                if (roOriginal.first.uSystem == roShift.first.uSystem && roOriginal.first.oCode == roShift.first.oCode &&
                    roOriginal.first.vSatellites.empty()) {
                    EXPECT_TRUE(Near(roOriginal.second, roShift.second, 0.000005));
                }
            }
        }
    }

    ASSERT_EQ(a.vSlots.size(), b.vSlots.size());
    for (size_t u = 0; u < a.vSlots.size(); ++u) {
        EXPECT_EQ(a.vSlots[u].uSlot, b.vSlots[u].uSlot);
        EXPECT_EQ(a.vSlots[u].iFrequencyNumber, b.vSlots[u].iFrequencyNumber);
    }
    // GLONASS COD/PHS/BIS exists from 3.02 on; the writer refuses it for an older version.
    if (a.oVersion.fVersion >= 3.015f) {
        EXPECT_EQ(a.bBiases, b.bBiases);
        EXPECT_TRUE(Near(a.oBiases.dC1C, b.oBiases.dC1C, kValueTolerance));
        EXPECT_TRUE(Near(a.oBiases.dC1P, b.oBiases.dC1P, kValueTolerance));
        EXPECT_TRUE(Near(a.oBiases.dC2C, b.oBiases.dC2C, kValueTolerance));
        EXPECT_TRUE(Near(a.oBiases.dC2P, b.oBiases.dC2P, kValueTolerance));
    }
    EXPECT_EQ(a.vLeapCurrent, b.vLeapCurrent);
    ASSERT_EQ(a.vLeapSeconds.size(), b.vLeapSeconds.size());
    for (size_t u = 0; u < a.vLeapSeconds.size(); ++u) {
        EXPECT_EQ(a.vLeapSeconds[u].iCurrent, b.vLeapSeconds[u].iCurrent);
        EXPECT_EQ(a.vLeapSeconds[u].iFuture, b.vLeapSeconds[u].iFuture);
        EXPECT_EQ(a.vLeapSeconds[u].uWeek, b.vLeapSeconds[u].uWeek);
        EXPECT_EQ(a.vLeapSeconds[u].uDay, b.vLeapSeconds[u].uDay);
    }
}

// Satellite records and values of all epochs.
std::pair<size_t, size_t> Totals(const Capture& c)
{
    std::pair<size_t, size_t> oTotals(0, 0);
    for (const RNX_OBSEPOCH& roEpoch : c.vEpochs) {
        oTotals.first += roEpoch.vSatellites.size();
        for (const RNX_SATOBS& roSatellite : roEpoch.vSatellites)
            oTotals.second += roSatellite.vValues.size();
    }
    return oTotals;
}

void CompareData(const Capture& a, const Capture& b)
{
    EXPECT_EQ(Totals(a), Totals(b)) << "satellite records and values";
    ASSERT_EQ(a.vEpochs.size(), b.vEpochs.size());
    for (size_t e = 0; e < a.vEpochs.size(); ++e) {
        const RNX_OBSEPOCH& ra = a.vEpochs[e];
        const RNX_OBSEPOCH& rb = b.vEpochs[e];
        SCOPED_TRACE(testing::Message() << "epoch " << e << " " << TimeText(ra.oEpoch));
        EXPECT_TRUE(SameTime(ra.oEpoch, rb.oEpoch)) << TimeText(rb.oEpoch);
        EXPECT_EQ(ra.uFlag, rb.uFlag);
        EXPECT_TRUE(Near(ra.dRcvClockOffset, rb.dRcvClockOffset, 0.6e-12));
        ASSERT_EQ(ra.vSatellites.size(), rb.vSatellites.size());
        for (size_t s = 0; s < ra.vSatellites.size(); ++s) {
            const RNX_SATOBS& sa = ra.vSatellites[s];
            const RNX_SATOBS& sb = rb.vSatellites[s];
            ASSERT_EQ(sa.uSystem, sb.uSystem);
            ASSERT_EQ(sa.uSatellite, sb.uSatellite);
            ASSERT_EQ(sa.vValues.size(), sb.vValues.size()) << "satellite " << sa.uSystem << "/" << int(sa.uSatellite);
            for (size_t v = 0; v < sa.vValues.size(); ++v) {
                const RNX_OBSVALUE& va = sa.vValues[v];
                const RNX_OBSVALUE& vb = sb.vValues[v];
                EXPECT_EQ(va.oCode, vb.oCode);
                EXPECT_TRUE(Near(va.dValue, vb.dValue, kValueTolerance)) << va.dValue << " " << vb.dValue;
                EXPECT_EQ(va.uLLI, vb.uLLI);
                EXPECT_EQ(va.uSSI, vb.uSSI);
            }
        }
    }
    // The statistics at the end of the written file are an in-body header record of its own.
    std::vector<RNX_OBSEVENT> vEventsB = b.vEvents;
    if (vEventsB.size() == a.vEvents.size() + 1 && vEventsB.back().uFlag == eRNX_EPOCHFLAG_HEADER_INFO &&
        vEventsB.back().oEpoch.IsUnset())
        vEventsB.pop_back();
    ASSERT_EQ(a.vEvents.size(), vEventsB.size());
    for (size_t e = 0; e < a.vEvents.size(); ++e) {
        EXPECT_TRUE(SameTime(a.vEvents[e].oEpoch, vEventsB[e].oEpoch) ||
                    (a.vEvents[e].oEpoch.IsUnset() && vEventsB[e].oEpoch.IsUnset()))
            << "event " << e;
        EXPECT_EQ(a.vEvents[e].uFlag, vEventsB[e].uFlag) << "event " << e;
    }
}

// A system that the file's version does not have is refused by the writer (BeiDou and QZSS need
// 3.02, NavIC/IRNSS 3.03): its types and observations are left out of the written file.
bool IsSystemWritable(uint32_t uSystem, float fVersion)
{
    if (uSystem == eRNX_SYS_BEIDOU || uSystem == eRNX_SYS_QZSS)
        return fVersion >= 3.015f;
    if (uSystem == eRNX_SYS_IRNSS)
        return fVersion >= 3.025f;
    return true;
}

Capture WithoutUnwritableSystems(const Capture& a)
{
    Capture oExpected = a;
    const float fVersion = a.oVersion.fVersion;
    auto& rvTypes = oExpected.vObsTypes;
    rvTypes.erase(std::remove_if(rvTypes.begin(), rvTypes.end(),
                                 [fVersion](const RNX_SYSOBSTYPES& e) { return !IsSystemWritable(e.uSystem, fVersion); }),
                  rvTypes.end());
    for (RNX_OBSEPOCH& roEpoch : oExpected.vEpochs) {
        auto& rvSatellites = roEpoch.vSatellites;
        rvSatellites.erase(std::remove_if(rvSatellites.begin(), rvSatellites.end(),
                                          [fVersion](const RNX_SATOBS& s) { return !IsSystemWritable(s.uSystem, fVersion); }),
                           rvSatellites.end());
    }
    return oExpected;
}

std::vector<std::string> RealObservationFiles()
{
    std::vector<std::string> vNames;
    const fs::path oDir(KVORINEX_REAL_DATA_DIR);
    if (!fs::is_directory(oDir))
        return vNames;
    for (const auto& roEntry : fs::directory_iterator(oDir)) {
        const std::string sName = roEntry.path().filename().string();
        if (sName.rfind("obs-", 0) == 0)
            vNames.push_back(sName);
    }
    std::sort(vNames.begin(), vNames.end());
    return vNames;
}

} // namespace

TEST(RoundTripObsData, RealFolderPresent)
{
    if (!fs::is_directory(KVORINEX_REAL_DATA_DIR))
        GTEST_SKIP() << "real data folder absent: " << KVORINEX_REAL_DATA_DIR;
    EXPECT_FALSE(RealObservationFiles().empty());
}

class RoundTripObs : public testing::TestWithParam<std::string> {};

TEST_P(RoundTripObs, ReadWriteReadGivesTheSameItemsAndEpochs)
{
    if (!fs::is_directory(KVORINEX_REAL_DATA_DIR))
        GTEST_SKIP() << "real data folder absent: " << KVORINEX_REAL_DATA_DIR;
    const std::string sName = GetParam();
    const fs::path oWork = fs::path(KVORINEX_BINARY_DIR) / "roundtrip-obs" / sName;
    fs::remove_all(oWork);
    fs::create_directories(oWork);

    const std::string sSource = RealFilePath(sName);
    ASSERT_FALSE(sSource.empty()) << "cannot decompress " << sName;

    // First read, writing as it goes.
    // Nominal frequency for every signal: with it the writer may say RCV CLOCK OFFS APPL 1 as the
    // original does. No value is corrected in this round trip.
    CFixedFrequency oFrequencies;
    IRnxWriter* pFacade = nullptr;
    GetNewRnxWriter(pFacade);
    ASSERT_NE(pFacade, nullptr);
    Capture oFirst;
    Capture oWriterReports;
    CCaptureHost oWriterListener(oWriterReports);
    pFacade->SetErrorListener(&oWriterListener);
    pFacade->SetFreqManager(&oFrequencies);
    IRnxWriterInputObs* pInput = nullptr;
    ASSERT_TRUE(pFacade->CreateInputObs(pInput, 1 << 16));
    pInput->SetOptions(eRNX_WO_ALL_INDICATORS);
    pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    pInput->SetOutputDirectory(oWork.string());
    pInput->OpenFile("written.rnx");
    std::vector<eRNX_ERROR> vWriteResults;
    ReadFile(sSource, oFirst, pInput, &vWriteResults);
    pInput->Release();
    ReleaseRnxWriter(pFacade);
    EXPECT_TRUE(vWriteResults.empty()) << "first failed write: " << (vWriteResults.empty() ? 0u : uint32_t(vWriteResults[0]));
    ASSERT_FALSE(oFirst.vEpochs.empty() && oFirst.vEvents.empty()) << "nothing read from " << sName;

    // Second read of what was written.
    oFirst = WithoutUnwritableSystems(oFirst);
    Capture oSecond;
    ReadFile((oWork / "written.rnx").string(), oSecond, nullptr);
    {
        SCOPED_TRACE("header");
        CompareHeaders(oFirst, oSecond);
    }
    {
        SCOPED_TRACE("data");
        CompareData(oFirst, oSecond);
    }
    EXPECT_TRUE(oSecond.vErrors.empty());

    // The written file holds no problem the original did not have: the second read may report only
    // the labels that the original lacked too (the writer cannot make them up).
    std::vector<std::pair<uint32_t, uint32_t>> vExpected;
    for (const RNX_ERRORINFO& roInfo : oFirst.vMessages)
        if (roInfo.uCode == eRNX_W_HEADER_DATA_MISSING)
            vExpected.emplace_back(roInfo.uCode, roInfo.uLabel);
    for (const RNX_ERRORINFO& roInfo : oSecond.vMessages) {
        EXPECT_NE(std::find(vExpected.begin(), vExpected.end(), std::make_pair(roInfo.uCode, roInfo.uLabel)),
                  vExpected.end())
            << "second read reports " << roInfo.uCode << " at line " << roInfo.uLineNumber << " label "
            << roInfo.uLabel;
    }
}

INSTANTIATE_TEST_SUITE_P(RealFiles, RoundTripObs, testing::ValuesIn(RealObservationFiles()),
                         TextName());
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RoundTripObs);
