// Round trip of every real navigation file: read it, write it back through IRnxWriterInputNav (one
// file of the original's system, or a mixed one), read the copy, and compare what both reads
// delivered; then Debian's RTKLIB reads the original and the copy and must keep as many messages of
// each system from both.
//
// Where the written text differs from the original, what the second read gives differs only as
// the checks below say:
// - RINEX VERSION / TYPE carries the library's file-type and system texts; a creation date is written
//   in the RINEX 3 layout, and one in a zone the library does not name (GMT) is read, and so
//   written, as LCL;
// - labels come in the writer's fixed order, blank-filled to the label and ending there, integers
//   right-aligned in their columns, and every real is written as D19.12 (D12.4 in IONOSPHERIC CORR,
//   D17.10 and D16.9 in TIME SYSTEM CORR), so reals agree to the digits that layout carries;
// - the seconds of a time of clock are written as whole seconds;
// - the QZSS L2 P data flag is written as 0 below RINEX 3.03 (where a reader takes it as set, as it
//   took the original's) and the fit interval as the QZSS flag;
// - a future LEAP SECONDS count left blank is read as the current one, which is then written;
// - a UTC identifier is written only with an SBAS provider or satellite;
// - up to RINEX 3.02 one IONOSPHERIC CORR line per type is written, without time mark and
//   transmitting satellite; the Galileo line carries three coefficients from RINEX 3.03 on;
// - a line or message that the first read refused and reported (SBAS messages, GLONASS slots above
//   24, a TIME SYSTEM CORR with S and U columns outside SBUT or of a type outside the library's list,
//   BDSA and BDSB of 3.04 without time mark) is not in the copy;
// - a message below its system's minimum version (BeiDou and QZSS before 3.02, NavIC/IRNSS before
//   3.03) is refused by the writer and missing from the copy.
//
// RTKLIB keeps from the copy what it keeps from the original, less the messages the library refused
// on the first read (reported, such as GLONASS slots above 24).
//
// A third check needs no reader: messages a host builds are written and RTKLIB keeps all of them.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "IRnxWriter.h"
#include "IRnxWriterInputNav.h"
#include "RnxInterfaces.h"

namespace fs = std::filesystem;

namespace {

struct NavCapture : IRnxReaderOutputNav {
    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override
    {
        oVersion = r;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override
    {
        vPrograms.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnComment(const std::string& r) override
    {
        vComments.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnIonoCorr(const RNX_IONOCORR& r) override
    {
        vIono.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnTimeSystemCorr(const RNX_TIMESYSCORR& r) override
    {
        vTime.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS& r) override
    {
        vLeap.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t& riCurrent) override
    {
        vLeapCurrent.push_back(riCurrent);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnGpsRecord(const RNX_GPSEPHEMERIS& r) override
    {
        vGps.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnGlonassRecord(const RNX_GLOEPHEMERIS& r) override
    {
        vGlonass.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnGalileoRecord(const RNX_GALEPHEMERIS& r) override
    {
        vGalileo.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnBeidouRecord(const RNX_BDSEPHEMERIS& r) override
    {
        vBeidou.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnQzssRecord(const RNX_GPSEPHEMERIS& r) override
    {
        vQzss.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnIrnssRecord(const RNX_IRNEPHEMERIS& r) override
    {
        vIrnss.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnNavFile(const RNX_NAVFILE&) override { return eRNX_READ_CONTINUE; }
    virtual ~NavCapture() = default;

    size_t Messages() const
    {
        return vGps.size() + vGlonass.size() + vGalileo.size() + vBeidou.size() + vQzss.size() + vIrnss.size();
    }

    RNX_RINEXVERSIONTYPE oVersion;
    std::vector<RNX_PGMRUNBYDATE> vPrograms;
    std::vector<std::string> vComments;
    std::vector<RNX_IONOCORR> vIono;
    std::vector<RNX_TIMESYSCORR> vTime;
    std::vector<RNX_LEAPSECONDS> vLeap;       // lines with week and day
    std::vector<int32_t> vLeapCurrent;        // every line
    std::vector<RNX_GPSEPHEMERIS> vGps, vQzss;
    std::vector<RNX_GLOEPHEMERIS> vGlonass;
    std::vector<RNX_GALEPHEMERIS> vGalileo;
    std::vector<RNX_BDSEPHEMERIS> vBeidou;
    std::vector<RNX_IRNEPHEMERIS> vIrnss;
};

struct QuietListener : IRnxErrorListener {
    eRNX_ERROR OnError(const eRNX_ERROR& reCode, const std::string& rsName) override
    {
        vErrors.push_back(std::to_string(reCode) + " " + rsName);
        return eRNX_S_OK;
    }
    eRNX_ERROR OnMessage(const RNX_ERRORINFO& roInfo) override
    {
        vMessages.push_back(std::to_string(roInfo.uCode) + " at line " + std::to_string(roInfo.uLineNumber));
        return eRNX_S_OK;
    }
    virtual ~QuietListener() = default;
    std::vector<std::string> vErrors;
    std::vector<std::string> vMessages;
};

void ReadNav(const std::string& rsPath, NavCapture& roCapture, QuietListener& oListener)
{
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&oListener);
    pReader->SetOutputNav(&roCapture);
    pReader->SetInputFiles({rsPath});
    pReader->Convert();
    ReleaseRnxReader(pReader);
}

uint32_t VersionCodeOf(float fVersion)
{
    if (fVersion < 3.02f)
        return eRNX_VERSION_301;
    if (fVersion < 3.03f)
        return eRNX_VERSION_302;
    if (fVersion < 3.04f)
        return eRNX_VERSION_303;
    return eRNX_VERSION_304;
}

uint32_t MinimumVersion(uint32_t uSystem)
{
    switch (uSystem) {
    case eRNX_SYS_BEIDOU:
    case eRNX_SYS_QZSS:
        return eRNX_VERSION_302;
    case eRNX_SYS_IRNSS:
        return eRNX_VERSION_303;
    default:
        return eRNX_VERSION_301;
    }
}

// Writes what was read into rsDirectory/rsName: one writer of the original's system. A message the
// first read delivered with a value it could not read (reported with 103, the value not given) is
// refused where the layout needs that value; it is left out of roRead, so that the copy is compared
// with what was written.
void WriteCopy(NavCapture& roRead, const std::string& rsDirectory, const std::string& rsName,
               size_t uReadErrors)
{
    QuietListener oListener;
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    pWriter->SetErrorListener(&oListener);
    const uint32_t uSystem = roRead.oVersion.uSatSystem >= 1 && roRead.oVersion.uSatSystem <= 8
                                 ? roRead.oVersion.uSatSystem
                                 : uint32_t(eRNX_SYS_MIXED);
    IRnxWriterInputNav* pInput = nullptr;
    ASSERT_TRUE(pWriter->CreateInputNav(pInput, 1u << uSystem));
    pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    pInput->SetOutputDirectory(rsDirectory, 0);
    ASSERT_EQ(pInput->OpenFile(rsName), eRNX_S_OK);
    EXPECT_EQ(pInput->SetRinexVersionType(roRead.oVersion), eRNX_S_OK);
    for (const RNX_PGMRUNBYDATE& roProgram : roRead.vPrograms)
        pInput->SetPgmRunByDate(roProgram);
    for (const std::string& rsComment : roRead.vComments)
        EXPECT_EQ(pInput->AddComment(rsComment, 0), eRNX_S_OK);
    for (const RNX_IONOCORR& roIono : roRead.vIono)
        EXPECT_EQ(pInput->SetIonosphericCorr(roIono), eRNX_S_OK);
    for (const RNX_TIMESYSCORR& roTime : roRead.vTime)
        pInput->SetTimeSystemCorr(roTime);   // a type outside the list is refused
    // A line with only the current count comes to the host as that count alone.
    if (!roRead.vLeap.empty()) {
        EXPECT_EQ(pInput->SetLeapSeconds(roRead.vLeap.back()), eRNX_S_OK);
    } else if (!roRead.vLeapCurrent.empty()) {
        EXPECT_EQ(pInput->SetLeapSecondsValue(static_cast<uint32_t>(roRead.vLeapCurrent.back()), uSystem),
                  eRNX_S_OK);
    }
    const uint32_t uCode = VersionCodeOf(roRead.oVersion.fVersion);
    const auto Expect = [&](eRNX_ERROR eResult, uint32_t uMessageSystem) {
        EXPECT_EQ(eResult, uCode >= MinimumVersion(uMessageSystem) ? eRNX_S_OK : eRNX_E_NOT_SUPPORTED_BY_VERSION);
    };
    size_t uRefused = 0;
    const auto WriteAll = [&](auto& rvRecords, uint32_t uMessageSystem, auto fnWrite) {
        for (auto it = rvRecords.begin(); it != rvRecords.end();) {
            const eRNX_ERROR eResult = fnWrite(*it);
            if (eResult == eRNX_W_DATA_INVALID && uRefused < uReadErrors) {
                ++uRefused;
                it = rvRecords.erase(it);
                continue;
            }
            Expect(eResult, uMessageSystem);
            ++it;
        }
    };
    WriteAll(roRead.vGps, eRNX_SYS_GPS, [&](const RNX_GPSEPHEMERIS& r) { return pInput->WriteGpsEphemeris(r); });
    WriteAll(roRead.vGlonass, eRNX_SYS_GLONASS,
             [&](const RNX_GLOEPHEMERIS& r) { return pInput->WriteGlonassEphemeris(r); });
    WriteAll(roRead.vGalileo, eRNX_SYS_GALILEO,
             [&](const RNX_GALEPHEMERIS& r) { return pInput->WriteGalileoEphemeris(r); });
    WriteAll(roRead.vBeidou, eRNX_SYS_BEIDOU,
             [&](const RNX_BDSEPHEMERIS& r) { return pInput->WriteBeidouEphemeris(r); });
    WriteAll(roRead.vQzss, eRNX_SYS_QZSS, [&](const RNX_GPSEPHEMERIS& r) { return pInput->WriteQzssEphemeris(r); });
    WriteAll(roRead.vIrnss, eRNX_SYS_IRNSS,
             [&](const RNX_IRNEPHEMERIS& r) { return pInput->WriteIrnssEphemeris(r); });
    EXPECT_EQ(pInput->Flush(), eRNX_S_OK);
    pInput->Release();
    ReleaseRnxWriter(pWriter);
    EXPECT_EQ(oListener.vErrors.size(), 0u) << (oListener.vErrors.empty() ? "" : oListener.vErrors.front());
}

// Reals agree to the digits of their layout; an optional spare left out reads as zero or not given.
bool SameReal(double dA, double dB, double dRelative, bool bZeroIsMissing = false)
{
    if (bZeroIsMissing && (dA == 0.0 || std::isnan(dA)) && (dB == 0.0 || std::isnan(dB)))
        return true;
    if (std::isnan(dA) || std::isnan(dB))
        return std::isnan(dA) && std::isnan(dB);
    return std::fabs(dA - dB) <= dRelative * std::max(std::fabs(dA), 1e-300);
}

const double kD19 = 1e-12;

void ExpectSameToc(const RNX_DATETIME& roA, const RNX_DATETIME& roB)
{
    EXPECT_EQ(roA.uTimeSystem, roB.uTimeSystem);
    EXPECT_EQ(roA.uYear, roB.uYear);
    EXPECT_EQ(roA.uMonth, roB.uMonth);
    EXPECT_EQ(roA.uDay, roB.uDay);
    EXPECT_EQ(roA.uHour, roB.uHour);
    EXPECT_EQ(roA.uMinute, roB.uMinute);
    EXPECT_EQ(std::floor(roA.dSeconds + 0.5), roB.dSeconds);
}

template <class TRecord>
void ExpectSameReals(const TRecord& roA, const TRecord& roB, std::initializer_list<double TRecord::*> aFields,
                     bool bZeroIsMissing = false)
{
    for (double TRecord::*pField : aFields)
        EXPECT_TRUE(SameReal(roA.*pField, roB.*pField, kD19, bZeroIsMissing))
            << roA.*pField << " vs " << roB.*pField << " at satellite " << int(roA.uSatellite);
}

#define KEPLER_REALS(T)                                                                                          \
    &T::dClockBias, &T::dClockDrift, &T::dClockDriftRate, &T::dCrs, &T::dDeltaN, &T::dM0, &T::dCuc, &T::dE,      \
        &T::dCus, &T::dSqrtA, &T::dToe, &T::dCic, &T::dOmega0, &T::dCis, &T::dI0, &T::dCrc, &T::dOmega,          \
        &T::dOmegaDot, &T::dIdot, &T::dTransmissionTime

void ExpectSame(const RNX_GPSEPHEMERIS& roA, const RNX_GPSEPHEMERIS& roB, uint32_t)
{
    ExpectSameToc(roA.oToc, roB.oToc);
    EXPECT_EQ(roA.uSystem, roB.uSystem);
    EXPECT_EQ(roA.uSatellite, roB.uSatellite);
    ExpectSameReals(roA, roB, {KEPLER_REALS(RNX_GPSEPHEMERIS), &RNX_GPSEPHEMERIS::dTgd});
    ExpectSameReals(roA, roB, {&RNX_GPSEPHEMERIS::dSpare1, &RNX_GPSEPHEMERIS::dSpare2});
    EXPECT_EQ(roA.uIODE, roB.uIODE);
    EXPECT_EQ(roA.uCodesOnL2, roB.uCodesOnL2);
    EXPECT_EQ(roA.uWeek, roB.uWeek);
    EXPECT_EQ(roA.uSvHealth, roB.uSvHealth);
    EXPECT_EQ(roA.uIODC, roB.uIODC);
    // Below RINEX 3.03 the QZSS flag is written 0, and a reader of such a file takes it as set whatever
    // the text says: the flag comes back as it was read.
    EXPECT_EQ(roA.uL2PDataFlag, roB.uL2PDataFlag);
    if (std::isnan(roA.fSvAccuracy))
        EXPECT_TRUE(std::isnan(roB.fSvAccuracy));
    else
        EXPECT_EQ(roA.fSvAccuracy, roB.fSvAccuracy);
    EXPECT_EQ(roA.uFitInterval, roB.uFitInterval);
}

void ExpectSame(const RNX_GLOEPHEMERIS& roA, const RNX_GLOEPHEMERIS& roB, uint32_t)
{
    ExpectSameToc(roA.oToc, roB.oToc);
    EXPECT_EQ(roA.uSystem, roB.uSystem);
    EXPECT_EQ(roA.uSatellite, roB.uSatellite);
    ExpectSameReals(roA, roB,
                    {&RNX_GLOEPHEMERIS::dClockBias, &RNX_GLOEPHEMERIS::dRelFreqBias,
                     &RNX_GLOEPHEMERIS::dMessageFrameTime, &RNX_GLOEPHEMERIS::dX, &RNX_GLOEPHEMERIS::dXVelocity,
                     &RNX_GLOEPHEMERIS::dXAcceleration, &RNX_GLOEPHEMERIS::dY, &RNX_GLOEPHEMERIS::dYVelocity,
                     &RNX_GLOEPHEMERIS::dYAcceleration, &RNX_GLOEPHEMERIS::dZ, &RNX_GLOEPHEMERIS::dZVelocity,
                     &RNX_GLOEPHEMERIS::dZAcceleration});
    EXPECT_EQ(roA.uHealth, roB.uHealth);
    EXPECT_EQ(roA.iFrequencyNumber, roB.iFrequencyNumber);
    EXPECT_EQ(roA.uAgeOfOperation, roB.uAgeOfOperation);
}

void ExpectSame(const RNX_GALEPHEMERIS& roA, const RNX_GALEPHEMERIS& roB, uint32_t)
{
    ExpectSameToc(roA.oToc, roB.oToc);
    EXPECT_EQ(roA.uSystem, roB.uSystem);
    EXPECT_EQ(roA.uSatellite, roB.uSatellite);
    ExpectSameReals(roA, roB,
                    {KEPLER_REALS(RNX_GALEPHEMERIS), &RNX_GALEPHEMERIS::dSpare1, &RNX_GALEPHEMERIS::dSISA,
                     &RNX_GALEPHEMERIS::dBgdE5aE1, &RNX_GALEPHEMERIS::dBgdE5bE1});
    ExpectSameReals(roA, roB, {&RNX_GALEPHEMERIS::dSpare2, &RNX_GALEPHEMERIS::dSpare3, &RNX_GALEPHEMERIS::dSpare4});
    EXPECT_EQ(roA.uIODnav, roB.uIODnav);
    EXPECT_EQ(roA.uDataSources, roB.uDataSources);
    EXPECT_EQ(roA.uWeek, roB.uWeek);
    EXPECT_EQ(roA.uSvHealth, roB.uSvHealth);
}

void ExpectSame(const RNX_BDSEPHEMERIS& roA, const RNX_BDSEPHEMERIS& roB, uint32_t)
{
    ExpectSameToc(roA.oToc, roB.oToc);
    EXPECT_EQ(roA.uSystem, roB.uSystem);
    EXPECT_EQ(roA.uSatellite, roB.uSatellite);
    ExpectSameReals(roA, roB,
                    {KEPLER_REALS(RNX_BDSEPHEMERIS), &RNX_BDSEPHEMERIS::dSpare1, &RNX_BDSEPHEMERIS::dSpare2,
                     &RNX_BDSEPHEMERIS::dSvAccuracy, &RNX_BDSEPHEMERIS::dTgd1, &RNX_BDSEPHEMERIS::dTgd2,
                     &RNX_BDSEPHEMERIS::dAODC, &RNX_BDSEPHEMERIS::dSpare3, &RNX_BDSEPHEMERIS::dSpare4});
    EXPECT_EQ(roA.uAODE, roB.uAODE);
    EXPECT_EQ(roA.uWeek, roB.uWeek);
    EXPECT_EQ(roA.uSatH1, roB.uSatH1);
}

void ExpectSame(const RNX_IRNEPHEMERIS& roA, const RNX_IRNEPHEMERIS& roB, uint32_t)
{
    ExpectSameToc(roA.oToc, roB.oToc);
    EXPECT_EQ(roA.uSystem, roB.uSystem);
    EXPECT_EQ(roA.uSatellite, roB.uSatellite);
    ExpectSameReals(roA, roB,
                    {KEPLER_REALS(RNX_IRNEPHEMERIS), &RNX_IRNEPHEMERIS::dSpare1, &RNX_IRNEPHEMERIS::dSpare2,
                     &RNX_IRNEPHEMERIS::dTgd, &RNX_IRNEPHEMERIS::dSpare3, &RNX_IRNEPHEMERIS::dSpare4,
                     &RNX_IRNEPHEMERIS::dSpare5, &RNX_IRNEPHEMERIS::dSpare6});
    EXPECT_EQ(roA.uIODEC, roB.uIODEC);
    EXPECT_EQ(roA.uWeek, roB.uWeek);
    EXPECT_EQ(roA.uHealth, roB.uHealth);
    if (std::isnan(roA.fUserRangeAccuracy))
        EXPECT_TRUE(std::isnan(roB.fUserRangeAccuracy));
    else
        EXPECT_EQ(roA.fUserRangeAccuracy, roB.fUserRangeAccuracy);
}

template <class TRecord>
void ExpectSameList(const std::vector<TRecord>& rvA, const std::vector<TRecord>& rvB, uint32_t uSystem,
                    uint32_t uVersionCode)
{
    if (uVersionCode < MinimumVersion(uSystem)) {
        EXPECT_TRUE(rvB.empty());
        return;
    }
    ASSERT_EQ(rvA.size(), rvB.size()) << "system " << uSystem;
    for (size_t u = 0; u < rvA.size(); ++u)
        ExpectSame(rvA[u], rvB[u], uVersionCode);
}

void ExpectSameHeader(const NavCapture& roA, const NavCapture& roB, uint32_t uVersionCode)
{
    EXPECT_FLOAT_EQ(roA.oVersion.fVersion, roB.oVersion.fVersion);
    EXPECT_EQ(roA.oVersion.uSatSystem, roB.oVersion.uSatSystem);
    ASSERT_EQ(roA.vPrograms.size(), roB.vPrograms.size());
    if (!roA.vPrograms.empty()) {
        const RNX_PGMRUNBYDATE& roOld = roA.vPrograms.back();
        const RNX_PGMRUNBYDATE& roNew = roB.vPrograms.back();
        EXPECT_EQ(roOld.sProgram, roNew.sProgram);
        EXPECT_EQ(roOld.sRunBy, roNew.sRunBy);
        ExpectSameToc(roOld.oDate, roNew.oDate);
    }
    EXPECT_EQ(roA.vComments, roB.vComments);

    // Sorted as the writer sorts them; up to RINEX 3.02 the first of each type.
    std::vector<RNX_IONOCORR> vIono = roA.vIono;
    std::stable_sort(vIono.begin(), vIono.end());
    if (uVersionCode <= eRNX_VERSION_302)
        vIono.erase(std::unique(vIono.begin(), vIono.end(),
                                [](const RNX_IONOCORR& roX, const RNX_IONOCORR& roY) { return roX.uType == roY.uType; }),
                    vIono.end());
    std::vector<RNX_IONOCORR> vIonoCopy = roB.vIono;
    std::stable_sort(vIonoCopy.begin(), vIonoCopy.end());
    ASSERT_EQ(vIono.size(), vIonoCopy.size());
    for (size_t u = 0; u < vIono.size(); ++u) {
        EXPECT_EQ(vIono[u].uType, vIonoCopy[u].uType);
        // Time mark and transmitting satellite are written from RINEX 3.03 on.
        const bool bMarks = uVersionCode >= eRNX_VERSION_303;
        EXPECT_EQ(bMarks ? vIono[u].uTransmittingSatId : RNX_IONOCORR::UnknownSatId, vIonoCopy[u].uTransmittingSatId);
        EXPECT_EQ(bMarks && vIono[u].transmissionTime.IsValid(), vIonoCopy[u].transmissionTime.IsValid());
        if (bMarks && vIono[u].transmissionTime.IsValid()) {
            EXPECT_EQ(vIono[u].transmissionTime.uMilliseconds, vIonoCopy[u].transmissionTime.uMilliseconds);
        }
        const size_t uValues = vIono[u].uType == eRNX_IONO_GAL && uVersionCode >= eRNX_VERSION_303 ? 3u : 4u;
        for (size_t v = 0; v < uValues && v < vIono[u].vCoefficients.size(); ++v) {
            ASSERT_LT(v, vIonoCopy[u].vCoefficients.size());
            EXPECT_TRUE(SameReal(vIono[u].vCoefficients[v], vIonoCopy[u].vCoefficients[v], 1e-4));
        }
    }

    std::vector<RNX_TIMESYSCORR> vTime;
    for (const RNX_TIMESYSCORR& roTime : roA.vTime)
        if (roTime.uType >= eRNX_TSC_GAUT && roTime.uType <= eRNX_TSC_GAGP)
            vTime.push_back(roTime);
    ASSERT_EQ(vTime.size(), roB.vTime.size());
    for (size_t u = 0; u < vTime.size(); ++u) {
        const RNX_TIMESYSCORR& roOld = vTime[u];
        const RNX_TIMESYSCORR& roNew = roB.vTime[u];
        EXPECT_EQ(roOld.uType, roNew.uType);
        EXPECT_TRUE(SameReal(roOld.dA0, roNew.dA0, 1e-10));
        EXPECT_TRUE(SameReal(roOld.dA1, roNew.dA1, 1e-9));
        EXPECT_EQ(roOld.uRefTime, roNew.uRefTime);
        EXPECT_EQ(roOld.uRefWeek, roNew.uRefWeek);
        EXPECT_EQ(roOld.uSbasProvider, roNew.uSbasProvider);
        EXPECT_EQ(roOld.uSbasSatellite, roNew.uSbasSatellite);
        EXPECT_EQ(roOld.iUtcId, roNew.iUtcId);
    }

    EXPECT_EQ(roA.vLeapCurrent, roB.vLeapCurrent);
    ASSERT_EQ(roA.vLeap.size(), roB.vLeap.size());
    if (!roA.vLeap.empty()) {
        const RNX_LEAPSECONDS& roOld = roA.vLeap.back();
        const RNX_LEAPSECONDS& roNew = roB.vLeap.back();
        EXPECT_EQ(roOld.uTimeSystem, roNew.uTimeSystem);
        EXPECT_EQ(roOld.uLineTimeSystem, roNew.uLineTimeSystem);
        EXPECT_EQ(roOld.iCurrent, roNew.iCurrent);
        EXPECT_EQ(roOld.iFuture, roNew.iFuture);
        EXPECT_EQ(roOld.uWeek, roNew.uWeek);
        EXPECT_EQ(roOld.uDay, roNew.uDay);
    }
}

std::vector<std::string> RealNavFiles()
{
    std::vector<std::string> vNames;
    std::error_code oError;
    for (const auto& roEntry : fs::directory_iterator(KVORINEX_REAL_DATA_DIR, oError)) {
        const std::string sName = roEntry.path().filename().string();
        if (sName.rfind("nav-", 0) == 0)
            vNames.push_back(sName);
    }
    std::sort(vNames.begin(), vNames.end());
    return vNames;
}

std::string ScratchFolder(const std::string& rsName)
{
    const fs::path oFolder = fs::path(KVORINEX_BINARY_DIR) / "roundtrip-nav" / rsName;
    std::error_code oError;
    fs::remove_all(oFolder, oError);
    fs::create_directories(oFolder, oError);
    return oFolder.string();
}

// ---- RTKLIB ----

// The interop reader built once into the build tree; empty (with the reason) when it cannot be built.
std::string RtklibReader(std::string& rsReason)
{
    const fs::path oScript = fs::path(KVORINEX_REAL_DATA_DIR).parent_path().parent_path() / "interop" / "build.sh";
    const std::string sProgram = std::string(KVORINEX_BINARY_DIR) + "/rtklib_read";
    std::error_code oError;
    if (fs::is_regular_file(sProgram, oError))
        return sProgram;
    if (!fs::is_regular_file(oScript, oError)) {
        rsReason = "no interop reader at " + oScript.string();
        return std::string();
    }
    // Parallel test processes build under their own names and rename into place.
    const std::string sTemporary = sProgram + ".tmp" + std::to_string(static_cast<long>(getpid()));
    const std::string sCommand = "sh '" + oScript.string() + "' '" + sTemporary + "' 2>&1";
    FILE* pPipe = popen(sCommand.c_str(), "r");
    std::string sOutput;
    if (pPipe != nullptr) {
        char acBuffer[256];
        while (fgets(acBuffer, sizeof(acBuffer), pPipe) != nullptr)
            sOutput += acBuffer;
    }
    const int iStatus = pPipe != nullptr ? pclose(pPipe) : -1;
    if (iStatus != 0 || std::rename(sTemporary.c_str(), sProgram.c_str()) != 0) {
        std::remove(sTemporary.c_str());
        rsReason = "RTKLIB interop reader not available (apt-get install -y librtklib-dev): " + sOutput;
        return std::string();
    }
    return sProgram;
}

// Messages RTKLIB keeps from a file for one system letter: eph (or geph for GLONASS); -1 when refused.
int RtklibCount(const std::string& rsProgram, const std::string& rsFile, char cSystem)
{
    const std::string sCommand = "'" + rsProgram + "' -x '-SYS=" + std::string(1, cSystem) + "' '" + rsFile + "'";
    FILE* pPipe = popen(sCommand.c_str(), "r");
    if (pPipe == nullptr)
        return -1;
    std::string sOutput;
    char acBuffer[256];
    while (fgets(acBuffer, sizeof(acBuffer), pPipe) != nullptr)
        sOutput += acBuffer;
    pclose(pPipe);
    if (sOutput.find(": status 1") == std::string::npos)
        return -1;
    const size_t uAt = sOutput.find(cSystem == 'R' ? "geph=" : "eph=");
    if (uAt == std::string::npos)
        return -1;
    return std::atoi(sOutput.c_str() + uAt + (cSystem == 'R' ? 5 : 4));
}

const char kSystemLetters[] = {'G', 'R', 'E', 'C', 'J', 'I'};

// First lines of messages in a file's data section, by system letter.
std::map<char, size_t> FirstLinesInFile(const std::string& rsPath)
{
    std::map<char, size_t> mCount;
    FILE* pFile = std::fopen(rsPath.c_str(), "rb");
    if (pFile == nullptr)
        return mCount;
    char acLine[4096];
    bool bData = false;
    while (std::fgets(acLine, sizeof(acLine), pFile) != nullptr) {
        const std::string sLine(acLine);
        if (!bData) {
            bData = sLine.find("END OF HEADER") != std::string::npos;
            continue;
        }
        if (sLine.size() > 3 && std::string("GRECJI").find(sLine[0]) != std::string::npos &&
            std::isdigit(static_cast<unsigned char>(sLine[2])))
            ++mCount[sLine[0]];
    }
    std::fclose(pFile);
    return mCount;
}

} // namespace

// One real file read, written into its own scratch folder and read again.
struct RoundTrip {
    std::string sOriginal;
    std::string sCopy;
    NavCapture oFirst;
    NavCapture oSecond;
    QuietListener oSecondListener;
};

// False when the file gives the writer nothing to write: the 2.12 Galileo file is not read, and the
// SBAS-only file has no message that the writer takes, which alone would make it write a header.
bool RunRoundTrip(const std::string& rsName, const std::string& rsScratch, RoundTrip& roTrip)
{
    roTrip.sOriginal = std::string(KVORINEX_REAL_DATA_DIR) + "/" + rsName;
    QuietListener oFirstListener;
    ReadNav(roTrip.sOriginal, roTrip.oFirst, oFirstListener);
    if (roTrip.oFirst.Messages() == 0)
        return false;
    const std::string sFolder = ScratchFolder(rsScratch + "/" + rsName);
    size_t uReadErrors = 0;
    for (const std::string& rsMessage : oFirstListener.vMessages)
        uReadErrors += rsMessage.rfind("103 ", 0) == 0 ? 1 : 0;
    WriteCopy(roTrip.oFirst, sFolder, "copy.rnx", uReadErrors);
    roTrip.sCopy = sFolder + "/copy.rnx";
    ReadNav(roTrip.sCopy, roTrip.oSecond, roTrip.oSecondListener);
    return true;
}

TEST(RoundTripNav, EveryRealNavigationFileComesBackTheSame)
{
    if (!fs::is_directory(KVORINEX_REAL_DATA_DIR))
        GTEST_SKIP() << "no real data at " << KVORINEX_REAL_DATA_DIR;
    size_t uRead = 0;
    for (const std::string& rsName : RealNavFiles()) {
        SCOPED_TRACE(rsName);
        RoundTrip oTrip;
        if (!RunRoundTrip(rsName, "copies", oTrip))
            continue;
        ++uRead;
        const NavCapture& roFirst = oTrip.oFirst;
        const NavCapture& roSecond = oTrip.oSecond;
        // What the first read reported stays out of the copy.
        EXPECT_TRUE(oTrip.oSecondListener.vErrors.empty());
        EXPECT_TRUE(oTrip.oSecondListener.vMessages.empty())
            << oTrip.oSecondListener.vMessages.size() << " reports, first " << oTrip.oSecondListener.vMessages.front();
        const uint32_t uCode = VersionCodeOf(roFirst.oVersion.fVersion);
        ExpectSameHeader(roFirst, roSecond, uCode);
        ExpectSameList(roFirst.vGps, roSecond.vGps, eRNX_SYS_GPS, uCode);
        ExpectSameList(roFirst.vGlonass, roSecond.vGlonass, eRNX_SYS_GLONASS, uCode);
        ExpectSameList(roFirst.vGalileo, roSecond.vGalileo, eRNX_SYS_GALILEO, uCode);
        ExpectSameList(roFirst.vBeidou, roSecond.vBeidou, eRNX_SYS_BEIDOU, uCode);
        ExpectSameList(roFirst.vQzss, roSecond.vQzss, eRNX_SYS_QZSS, uCode);
        ExpectSameList(roFirst.vIrnss, roSecond.vIrnss, eRNX_SYS_IRNSS, uCode);
    }
    if (uRead == 0)
        GTEST_SKIP() << "navigation reader not available";
}

TEST(RoundTripNav, RtklibKeepsAsManyMessagesFromEveryCopy)
{
    if (!fs::is_directory(KVORINEX_REAL_DATA_DIR))
        GTEST_SKIP() << "no real data at " << KVORINEX_REAL_DATA_DIR;
    std::string sReason;
    const std::string sRtklib = RtklibReader(sReason);
    if (sRtklib.empty())
        GTEST_SKIP() << sReason;
    size_t uCompared = 0;
    for (const std::string& rsName : RealNavFiles()) {
        SCOPED_TRACE(rsName);
        RoundTrip oTrip;
        if (!RunRoundTrip(rsName, "rtklib", oTrip))
            continue;
        const NavCapture& roFirst = oTrip.oFirst;
        const NavCapture& roSecond = oTrip.oSecond;
        const size_t auRead[6] = {roFirst.vGps.size(),    roFirst.vGlonass.size(), roFirst.vGalileo.size(),
                                  roFirst.vBeidou.size(), roFirst.vQzss.size(),    roFirst.vIrnss.size()};
        const size_t auWritten[6] = {roSecond.vGps.size(),    roSecond.vGlonass.size(), roSecond.vGalileo.size(),
                                     roSecond.vBeidou.size(), roSecond.vQzss.size(),    roSecond.vIrnss.size()};
        std::map<char, size_t> mInFile = FirstLinesInFile(oTrip.sOriginal);
        for (size_t s = 0; s < 6; ++s) {
            if (auWritten[s] == 0)
                continue;
            const int iOriginal = RtklibCount(sRtklib, oTrip.sOriginal, kSystemLetters[s]);
            if (iOriginal < 0)
                continue;   // RTKLIB does not read the original either
            // A message the library refused on the first read (reported; GLONASS slots above 24 in
            // VILL00ESP), or the writer refused for a value the read could not read (galileo3), is not
            // in the copy, though RTKLIB keeps it from the original.
            const int iRefused = static_cast<int>(mInFile[kSystemLetters[s]]) - static_cast<int>(auRead[s]);
            EXPECT_EQ(RtklibCount(sRtklib, oTrip.sCopy, kSystemLetters[s]), iOriginal - iRefused)
                << kSystemLetters[s];
            ++uCompared;
        }
    }
    if (uCompared == 0)
        GTEST_SKIP() << "no copy to compare";
}

TEST(RoundTripNav, RtklibKeepsEveryMessageAHostWrote)
{
    std::string sReason;
    const std::string sRtklib = RtklibReader(sReason);
    if (sRtklib.empty())
        GTEST_SKIP() << sReason;
    const std::string sFolder = ScratchFolder("host-messages");
    QuietListener oListener;
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    pWriter->SetErrorListener(&oListener);
    pWriter->SetRinexVersion(eRNX_VERSION_304);
    IRnxWriterInputNav* pInput = nullptr;
    ASSERT_TRUE(pWriter->CreateInputNav(pInput, 1u << 8));
    pInput->SetOutputDirectory(sFolder, 0);
    ASSERT_EQ(pInput->OpenFile("host.rnx"), eRNX_S_OK);
    const auto Toc = [](uint32_t uTimeSystem, uint8_t uHour) {
        RNX_DATETIME oToc;
        oToc.uTimeSystem = uTimeSystem;
        oToc.uYear = 2023;
        oToc.uMonth = 3;
        oToc.uDay = 14;
        oToc.uHour = uHour;
        return oToc;
    };
    for (uint8_t uSatellite = 1; uSatellite <= 3; ++uSatellite) {
        for (uint8_t uHour = 0; uHour < 4; uHour += 2) {
            RNX_GPSEPHEMERIS oGps;
            oGps.uSystem = eRNX_SYS_GPS;
            oGps.uSatellite = uSatellite;
            oGps.oToc = Toc(eRNX_TIME_GPS, uHour);
            oGps.dSqrtA = 5153.7;
            oGps.dToe = 2 * 86400.0 + uHour * 3600.0;
            oGps.uWeek = 2253;
            oGps.uIODE = static_cast<uint16_t>(uHour + uSatellite);
            oGps.uFitInterval = 4;
            EXPECT_EQ(pInput->WriteGpsEphemeris(oGps), eRNX_S_OK);
            RNX_GPSEPHEMERIS oQzss = oGps;
            oQzss.uSystem = eRNX_SYS_QZSS;
            oQzss.oToc.uTimeSystem = eRNX_TIME_QZS;
            EXPECT_EQ(pInput->WriteQzssEphemeris(oQzss), eRNX_S_OK);
            RNX_GLOEPHEMERIS oGlonass;
            oGlonass.uSystem = eRNX_SYS_GLONASS;
            oGlonass.uSatellite = uSatellite;
            oGlonass.oToc = Toc(eRNX_TIME_UTC, uHour);
            oGlonass.dX = 10000.0;
            oGlonass.iFrequencyNumber = static_cast<int8_t>(-uSatellite);
            EXPECT_EQ(pInput->WriteGlonassEphemeris(oGlonass), eRNX_S_OK);
            RNX_GALEPHEMERIS oGalileo;
            oGalileo.uSystem = eRNX_SYS_GALILEO;
            oGalileo.uSatellite = uSatellite;
            oGalileo.oToc = Toc(eRNX_TIME_GAL, uHour);
            oGalileo.dSqrtA = 5440.6;
            oGalileo.uWeek = 2253;
            oGalileo.uDataSources = 517;
            oGalileo.uIODnav = static_cast<uint16_t>(uHour + uSatellite);
            EXPECT_EQ(pInput->WriteGalileoEphemeris(oGalileo), eRNX_S_OK);
            RNX_BDSEPHEMERIS oBeidou;
            oBeidou.uSystem = eRNX_SYS_BEIDOU;
            oBeidou.uSatellite = uSatellite;
            oBeidou.oToc = Toc(eRNX_TIME_BDT, uHour);
            oBeidou.dSqrtA = 6493.4;
            oBeidou.uWeek = 897;
            oBeidou.uAODE = static_cast<uint16_t>(uHour + uSatellite);
            EXPECT_EQ(pInput->WriteBeidouEphemeris(oBeidou), eRNX_S_OK);
            RNX_IRNEPHEMERIS oIrnss;
            oIrnss.uSystem = eRNX_SYS_IRNSS;
            oIrnss.uSatellite = uSatellite;
            oIrnss.oToc = Toc(eRNX_TIME_IRN, uHour);
            oIrnss.dSqrtA = 6493.4;
            oIrnss.uWeek = 1229;
            oIrnss.uIODEC = static_cast<uint16_t>(uHour + uSatellite);
            EXPECT_EQ(pInput->WriteIrnssEphemeris(oIrnss), eRNX_S_OK);
        }
    }
    pInput->Release();
    ReleaseRnxWriter(pWriter);
    EXPECT_TRUE(oListener.vErrors.empty());
    for (char cSystem : kSystemLetters)
        EXPECT_EQ(RtklibCount(sRtklib, sFolder + "/host.rnx", cSystem), 6) << cSystem;
}
