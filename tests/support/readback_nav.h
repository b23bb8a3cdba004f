#ifndef KVORINEX_TESTS_READBACK_NAV_H
#define KVORINEX_TESTS_READBACK_NAV_H

// Read-back comparison of navigation files: what a host gave one navigation writer file and got 0
// for (CExpectedNav, filled by hand or by CRecordingInputNav), against what the reader delivers from
// the written file (CompareNav).
//
// Equal means, item by item:
// - no report, or only those the expected object names; the reader returns 0;
// - RINEX VERSION / TYPE: the version and system given (a version of 0 is none given); PGM / RUN BY /
//   DATE as for every file type; comments: every COMMENT line in order, leading blanks kept;
// - IONOSPHERIC CORR: one line per type and transmitting satellite (up to 3.02 the first of each type,
//   without time mark and satellite); the time mark as the hour of the day its letter names;
//   coefficients to the 4 mantissa decimals of D12.4, NaN and 0.0 distinct; the Galileo line carries
//   three coefficients from 3.03 on, so a fourth must be 0;
// - TIME SYSTEM CORR: one line per type; a0 to 10 and a1 to 9 mantissa decimals, T and W, SBAS provider,
//   satellite and UTC identifier exact;
// - LEAP SECONDS: the record given for the file's system, else for every file (SelectLeapSeconds);
//   every field given, compared on the GPS base (a writer may move a record to the other base; a
//   BeiDou file counts from BeiDou time, where values that cannot have come from GPS time, such as
//   a count below 14, stand as given), a GPS time-system field kept from 3.03 on;
// - messages: every message in order, none more; time of clock to the whole second (carried);
//   reals to 12 significant digits with NaN and 0.0 distinct, integers exact, accuracies as floats;
//   the fields whose file form is narrower than the record: the GPS fit interval of 0 cannot be
//   written in 3.02 (there 0 reads as 4 hours), the QZSS fit interval is a flag (1-2 hours: 2, more: 4,
//   0 and not given: not given), the QZSS L2 P flag reads as set below 3.03.

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "IRnxWriterInputNav.h"
#include "readback_common.h"
#include "readback_obs.h"

namespace readback {

// One message of any system, in the order written.
struct NavMessage {
    uint32_t uSystem = 0;
    RNX_GPSEPHEMERIS oGps;   // GPS and QZSS
    RNX_GLOEPHEMERIS oGlonass;
    RNX_GALEPHEMERIS oGalileo;
    RNX_BDSEPHEMERIS oBeidou;
    RNX_IRNEPHEMERIS oIrnss;

    uint8_t Satellite() const
    {
        switch (uSystem) {
        case eRNX_SYS_GLONASS: return oGlonass.uSatellite;
        case eRNX_SYS_GALILEO: return oGalileo.uSatellite;
        case eRNX_SYS_BEIDOU: return oBeidou.uSatellite;
        case eRNX_SYS_IRNSS: return oIrnss.uSatellite;
        default: return oGps.uSatellite;
        }
    }
    const RNX_DATETIME& Toc() const
    {
        switch (uSystem) {
        case eRNX_SYS_GLONASS: return oGlonass.oToc;
        case eRNX_SYS_GALILEO: return oGalileo.oToc;
        case eRNX_SYS_BEIDOU: return oBeidou.oToc;
        case eRNX_SYS_IRNSS: return oIrnss.oToc;
        default: return oGps.oToc;
        }
    }
    std::string Name() const
    {
        return "message " + SatelliteText(uSystem, Satellite()) + " " + TimeText(RoundedTime(Toc(), 0));
    }
};

class CExpectedNav : public CExpectedFile {
public:
    // One record per type and transmitting satellite.
    void SetIonosphericCorr(const RNX_IONOCORR& r)
    {
        for (RNX_IONOCORR& roOld : vIono)
            if (roOld.uType == r.uType && roOld.uTransmittingSatId == r.uTransmittingSatId) {
                roOld = r;
                return;
            }
        vIono.push_back(r);
    }
    // One record per type.
    void SetTimeSystemCorr(const RNX_TIMESYSCORR& r)
    {
        for (RNX_TIMESYSCORR& roOld : vTime)
            if (roOld.uType == r.uType) {
                roOld = r;
                return;
            }
        vTime.push_back(r);
    }
    void SetLeapSeconds(const RNX_LEAPSECONDS& r)
    {
        bLeap = true;
        oLeap = r;
        mLeapBySystem[r.uTimeSystem] = r;
    }
    // Replaces the line (before the header; after it, a rewrite in place). The count is given for
    // the files of one system (0: every file), as a record with nothing else.
    void SetLeapSecondsValue(uint32_t u, uint32_t uSystem = 0)
    {
        RNX_LEAPSECONDS oValue = RnxLeapSecondsNotGiven();
        oValue.uTimeSystem = uSystem;
        oValue.uLineTimeSystem = 0;
        oValue.iCurrent = static_cast<int32_t>(u);
        SetLeapSeconds(oValue);
    }
    // The line a file of the system holds when the host gave leap seconds for several systems: its
    // own system's, in a mixed file the first of GPS, GLONASS, Galileo, QZSS, IRNSS, BeiDou, else the
    // one given for every file; none of them, no line.
    void SelectLeapSeconds(uint32_t uFileSystem)
    {
        if (mLeapBySystem.empty())
            return;
        std::vector<uint32_t> vOrder{uFileSystem};
        if (uFileSystem == eRNX_SYS_MIXED)
            vOrder.insert(vOrder.end(), {eRNX_TIME_GPS, eRNX_TIME_GLO, eRNX_TIME_GAL, eRNX_TIME_QZS, eRNX_TIME_IRN,
                                         eRNX_TIME_BDT});
        vOrder.push_back(0);
        bLeap = false;
        for (uint32_t uSystem : vOrder) {
            const auto it = mLeapBySystem.find(uSystem);
            if (it == mLeapBySystem.end())
                continue;
            bLeap = true;
            oLeap = it->second;
            return;
        }
    }
    void AddGpsMessage(const RNX_GPSEPHEMERIS& r) { Add(eRNX_SYS_GPS).oGps = r; }
    void AddQzssMessage(const RNX_GPSEPHEMERIS& r) { Add(eRNX_SYS_QZSS).oGps = r; }
    void AddGlonassMessage(const RNX_GLOEPHEMERIS& r) { Add(eRNX_SYS_GLONASS).oGlonass = r; }
    void AddGalileoMessage(const RNX_GALEPHEMERIS& r) { Add(eRNX_SYS_GALILEO).oGalileo = r; }
    void AddBeidouMessage(const RNX_BDSEPHEMERIS& r) { Add(eRNX_SYS_BEIDOU).oBeidou = r; }
    void AddIrnssMessage(const RNX_IRNEPHEMERIS& r) { Add(eRNX_SYS_IRNSS).oIrnss = r; }

    std::vector<RNX_IONOCORR> vIono;
    std::vector<RNX_TIMESYSCORR> vTime;
    bool bLeap = false;
    RNX_LEAPSECONDS oLeap;
    std::map<uint32_t, RNX_LEAPSECONDS> mLeapBySystem;   // by the system given for, 0 = every file
    std::vector<NavMessage> vMessages;

private:
    NavMessage& Add(uint32_t uSystem)
    {
        vMessages.emplace_back();
        vMessages.back().uSystem = uSystem;
        return vMessages.back();
    }
};

class CNavReadBack : public IRnxReaderOutputNav {
public:
    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override
    {
        bVersion = true;
        oVersion = r;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override
    {
        bProgram = true;
        oProgram = r;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnComment(const std::string& r) override { vComments.push_back(r); return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnIonoCorr(const RNX_IONOCORR& r) override { vIono.push_back(r); return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnTimeSystemCorr(const RNX_TIMESYSCORR& r) override { vTime.push_back(r); return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS& r) override { vLeap.push_back(r); return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t& r) override
    {
        vLeapCurrent.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnGpsRecord(const RNX_GPSEPHEMERIS& r) override { return Add(eRNX_SYS_GPS, [&](NavMessage& m) { m.oGps = r; }); }
    eRNX_READSTATUS OnGlonassRecord(const RNX_GLOEPHEMERIS& r) override
    {
        return Add(eRNX_SYS_GLONASS, [&](NavMessage& m) { m.oGlonass = r; });
    }
    eRNX_READSTATUS OnGalileoRecord(const RNX_GALEPHEMERIS& r) override
    {
        return Add(eRNX_SYS_GALILEO, [&](NavMessage& m) { m.oGalileo = r; });
    }
    eRNX_READSTATUS OnBeidouRecord(const RNX_BDSEPHEMERIS& r) override
    {
        return Add(eRNX_SYS_BEIDOU, [&](NavMessage& m) { m.oBeidou = r; });
    }
    eRNX_READSTATUS OnQzssRecord(const RNX_GPSEPHEMERIS& r) override { return Add(eRNX_SYS_QZSS, [&](NavMessage& m) { m.oGps = r; }); }
    eRNX_READSTATUS OnIrnssRecord(const RNX_IRNEPHEMERIS& r) override
    {
        return Add(eRNX_SYS_IRNSS, [&](NavMessage& m) { m.oIrnss = r; });
    }
    eRNX_READSTATUS OnNavFile(const RNX_NAVFILE&) override { return eRNX_READ_CONTINUE; }
    virtual ~CNavReadBack() = default;

    bool bVersion = false, bProgram = false;
    RNX_RINEXVERSIONTYPE oVersion;
    RNX_PGMRUNBYDATE oProgram;
    std::vector<std::string> vComments;
    std::vector<RNX_IONOCORR> vIono;
    std::vector<RNX_TIMESYSCORR> vTime;
    std::vector<RNX_LEAPSECONDS> vLeap;
    std::vector<int32_t> vLeapCurrent;
    std::vector<NavMessage> vMessages;

private:
    template <class TFill>
    eRNX_READSTATUS Add(uint32_t uSystem, TFill&& fill)
    {
        vMessages.emplace_back();
        vMessages.back().uSystem = uSystem;
        fill(vMessages.back());
        return eRNX_READ_CONTINUE;
    }
};

namespace navdetail {

// Collects the first difference of one message, field by field.
class CFields {
public:
    explicit CFields(const std::string& rsWhere) : sWhere(rsWhere) {}
    void Real(const char* pName, double dWritten, double dRead)
    {
        if (sFirst.empty() && !SameNavReal(dWritten, dRead))
            sFirst = sWhere + ": " + pName + " written " + RealText(dWritten) + " read " + RealText(dRead);
    }
    // Accuracies are floats: equal as floats.
    void Float(const char* pName, float fWritten, float fRead)
    {
        const bool bSame = std::isnan(fWritten) ? std::isnan(fRead) : fWritten == fRead;
        if (sFirst.empty() && !bSame)
            sFirst = sWhere + ": " + pName + " written " + RealText(fWritten) + " read " + RealText(fRead);
    }
    void Integer(const char* pName, long long iWritten, long long iRead)
    {
        if (sFirst.empty() && iWritten != iRead)
            sFirst = sWhere + ": " + pName + " written " + std::to_string(iWritten) + " read " + std::to_string(iRead);
    }
    std::string sFirst;

private:
    std::string sWhere;
};

#define READBACK_KEPLER(F, W, R)                                                                               \
    F.Real("clock bias", W.dClockBias, R.dClockBias);                                                          \
    F.Real("clock drift", W.dClockDrift, R.dClockDrift);                                                       \
    F.Real("clock drift rate", W.dClockDriftRate, R.dClockDriftRate);                                          \
    F.Real("Crs", W.dCrs, R.dCrs);                                                                             \
    F.Real("delta n", W.dDeltaN, R.dDeltaN);                                                                   \
    F.Real("M0", W.dM0, R.dM0);                                                                                \
    F.Real("Cuc", W.dCuc, R.dCuc);                                                                             \
    F.Real("e", W.dE, R.dE);                                                                                   \
    F.Real("Cus", W.dCus, R.dCus);                                                                             \
    F.Real("sqrt(A)", W.dSqrtA, R.dSqrtA);                                                                     \
    F.Real("Toe", W.dToe, R.dToe);                                                                             \
    F.Real("Cic", W.dCic, R.dCic);                                                                             \
    F.Real("OMEGA0", W.dOmega0, R.dOmega0);                                                                    \
    F.Real("Cis", W.dCis, R.dCis);                                                                             \
    F.Real("i0", W.dI0, R.dI0);                                                                                \
    F.Real("Crc", W.dCrc, R.dCrc);                                                                             \
    F.Real("omega", W.dOmega, R.dOmega);                                                                       \
    F.Real("OMEGA DOT", W.dOmegaDot, R.dOmegaDot);                                                             \
    F.Real("IDOT", W.dIdot, R.dIdot);                                                                          \
    F.Real("transmission time", W.dTransmissionTime, R.dTransmissionTime)

inline uint8_t QzssFitRead(uint8_t uHours)
{
    if (uHours == 0 || uHours == 0xFF)
        return 0xFF;
    return uHours <= 2 ? 2 : 4;
}

inline std::string CompareMessage(const NavMessage& w, const NavMessage& r, uint32_t uVersionCode)
{
    CFields f(w.Name());
    switch (w.uSystem) {
    case eRNX_SYS_GPS:
    case eRNX_SYS_QZSS: {
        const RNX_GPSEPHEMERIS& a = w.oGps;
        const RNX_GPSEPHEMERIS& b = r.oGps;
        READBACK_KEPLER(f, a, b);
        f.Real("TGD", a.dTgd, b.dTgd);
        f.Real("spare 1", a.dSpare1, b.dSpare1);
        f.Real("spare 2", a.dSpare2, b.dSpare2);
        f.Integer("IODE", a.uIODE, b.uIODE);
        f.Integer("codes on L2", a.uCodesOnL2, b.uCodesOnL2);
        f.Integer("week", a.uWeek, b.uWeek);
        const bool bQzss = w.uSystem == eRNX_SYS_QZSS;
        f.Integer("L2 P data flag", bQzss && uVersionCode < eRNX_VERSION_303 ? 1 : (a.uL2PDataFlag != 0 ? 1 : 0),
                  b.uL2PDataFlag);
        f.Float("SV accuracy", a.fSvAccuracy, b.fSvAccuracy);
        f.Integer("SV health", a.uSvHealth, b.uSvHealth);
        f.Integer("IODC", a.uIODC, b.uIODC);
        uint8_t uFit = a.uFitInterval;
        if (bQzss)
            uFit = QzssFitRead(uFit);
        else if (uFit == 0 && uVersionCode == eRNX_VERSION_302)
            uFit = 0xFF;
        f.Integer("fit interval", uFit, b.uFitInterval);
        break;
    }
    case eRNX_SYS_GLONASS: {
        const RNX_GLOEPHEMERIS& a = w.oGlonass;
        const RNX_GLOEPHEMERIS& b = r.oGlonass;
        f.Real("clock bias", a.dClockBias, b.dClockBias);
        f.Real("relative frequency bias", a.dRelFreqBias, b.dRelFreqBias);
        f.Real("message frame time", a.dMessageFrameTime, b.dMessageFrameTime);
        f.Real("X", a.dX, b.dX);
        f.Real("X velocity", a.dXVelocity, b.dXVelocity);
        f.Real("X acceleration", a.dXAcceleration, b.dXAcceleration);
        f.Integer("health", a.uHealth, b.uHealth);
        f.Real("Y", a.dY, b.dY);
        f.Real("Y velocity", a.dYVelocity, b.dYVelocity);
        f.Real("Y acceleration", a.dYAcceleration, b.dYAcceleration);
        f.Integer("frequency number", a.iFrequencyNumber, b.iFrequencyNumber);
        f.Real("Z", a.dZ, b.dZ);
        f.Real("Z velocity", a.dZVelocity, b.dZVelocity);
        f.Real("Z acceleration", a.dZAcceleration, b.dZAcceleration);
        f.Integer("age of operation", a.uAgeOfOperation, b.uAgeOfOperation);
        break;
    }
    case eRNX_SYS_GALILEO: {
        const RNX_GALEPHEMERIS& a = w.oGalileo;
        const RNX_GALEPHEMERIS& b = r.oGalileo;
        READBACK_KEPLER(f, a, b);
        f.Integer("IODnav", a.uIODnav, b.uIODnav);
        f.Integer("data sources", a.uDataSources, b.uDataSources);
        f.Integer("week", a.uWeek, b.uWeek);
        f.Real("spare 1", a.dSpare1, b.dSpare1);
        f.Real("SISA", a.dSISA, b.dSISA);
        f.Integer("SV health", a.uSvHealth, b.uSvHealth);
        f.Real("BGD E5a/E1", a.dBgdE5aE1, b.dBgdE5aE1);
        f.Real("BGD E5b/E1", a.dBgdE5bE1, b.dBgdE5bE1);
        f.Real("spare 2", a.dSpare2, b.dSpare2);
        f.Real("spare 3", a.dSpare3, b.dSpare3);
        f.Real("spare 4", a.dSpare4, b.dSpare4);
        break;
    }
    case eRNX_SYS_BEIDOU: {
        const RNX_BDSEPHEMERIS& a = w.oBeidou;
        const RNX_BDSEPHEMERIS& b = r.oBeidou;
        READBACK_KEPLER(f, a, b);
        f.Integer("AODE", a.uAODE, b.uAODE);
        f.Real("spare 1", a.dSpare1, b.dSpare1);
        f.Integer("week", a.uWeek, b.uWeek);
        f.Real("spare 2", a.dSpare2, b.dSpare2);
        f.Real("SV accuracy", a.dSvAccuracy, b.dSvAccuracy);
        f.Integer("SatH1", a.uSatH1, b.uSatH1);
        f.Real("TGD1", a.dTgd1, b.dTgd1);
        f.Real("TGD2", a.dTgd2, b.dTgd2);
        f.Real("AODC", a.dAODC, b.dAODC);
        f.Real("spare 3", a.dSpare3, b.dSpare3);
        f.Real("spare 4", a.dSpare4, b.dSpare4);
        break;
    }
    case eRNX_SYS_IRNSS: {
        const RNX_IRNEPHEMERIS& a = w.oIrnss;
        const RNX_IRNEPHEMERIS& b = r.oIrnss;
        READBACK_KEPLER(f, a, b);
        f.Integer("IODEC", a.uIODEC, b.uIODEC);
        f.Integer("week", a.uWeek, b.uWeek);
        f.Real("spare 1", a.dSpare1, b.dSpare1);
        f.Real("spare 2", a.dSpare2, b.dSpare2);
        f.Float("user range accuracy", a.fUserRangeAccuracy, b.fUserRangeAccuracy);
        f.Integer("health", a.uHealth, b.uHealth);
        f.Real("TGD", a.dTgd, b.dTgd);
        f.Real("spare 3", a.dSpare3, b.dSpare3);
        f.Real("spare 4", a.dSpare4, b.dSpare4);
        f.Real("spare 5", a.dSpare5, b.dSpare5);
        f.Real("spare 6", a.dSpare6, b.dSpare6);
        break;
    }
    default:
        break;
    }
    return f.sFirst;
}

#undef READBACK_KEPLER

inline std::string CompareHeader(const CExpectedNav& e, const CNavReadBack& r)
{
    if (!r.bVersion)
        return "RINEX VERSION / TYPE missing";
    if (e.bVersionType && e.oVersionType.fVersion != 0.0f &&
        !SameVersion(e.oVersionType.fVersion, r.oVersion.fVersion))
        return "RINEX VERSION / TYPE: version written " + FixedText(e.oVersionType.fVersion, 2) + " read " +
               FixedText(r.oVersion.fVersion, 2);
    if (r.oVersion.uFileType != eRNX_FILETYPE_NAV)
        return "RINEX VERSION / TYPE: file type read " + std::to_string(r.oVersion.uFileType);
    if (e.bVersionType && e.oVersionType.uSatSystem != 0 && e.oVersionType.uSatSystem != r.oVersion.uSatSystem)
        return "RINEX VERSION / TYPE: system written " + SystemLetter(e.oVersionType.uSatSystem) + " read " +
               SystemLetter(r.oVersion.uSatSystem);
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

    const uint32_t uCode = VersionCodeOf(r.oVersion.fVersion);
    const bool bMarks = uCode >= eRNX_VERSION_303;
    std::vector<RNX_IONOCORR> vIono;
    for (const RNX_IONOCORR& i : e.vIono) {
        bool bSeen = false;
        for (const RNX_IONOCORR& k : vIono)
            bSeen = bSeen || k.uType == i.uType;
        if (bMarks || !bSeen)
            vIono.push_back(i);
    }
    for (const RNX_IONOCORR& i : vIono) {
        const std::string sWhat = "IONOSPHERIC CORR of type " + std::to_string(i.uType) +
                                  (bMarks && i.uTransmittingSatId != RNX_IONOCORR::UnknownSatId
                                       ? " from satellite " + std::to_string(i.uTransmittingSatId)
                                       : std::string());
        const RNX_IONOCORR* pRead = nullptr;
        for (const RNX_IONOCORR& b : r.vIono)
            if (b.uType == i.uType && (!bMarks || b.uTransmittingSatId == i.uTransmittingSatId))
                pRead = &b;
        if (pRead == nullptr)
            return sWhat + " missing";
        if (!bMarks && pRead->uTransmittingSatId != RNX_IONOCORR::UnknownSatId)
            return sWhat + ": transmitting satellite read " + std::to_string(pRead->uTransmittingSatId);
        // The time mark is the letter of the hour of the day.
        const bool bTime = bMarks && i.transmissionTime.IsValid();
        const auto Hour = [](const RNX_WEEKTIME& t) { return (t.uMilliseconds % 86400000u) / 3600000u; };
        if (bTime != pRead->transmissionTime.IsValid() ||
            (bTime && Hour(i.transmissionTime) != Hour(pRead->transmissionTime)))
            return sWhat + ": time mark of hour " +
                   (bTime ? std::to_string(Hour(i.transmissionTime)) : std::string("none")) + " written, read " +
                   (pRead->transmissionTime.IsValid() ? std::to_string(Hour(pRead->transmissionTime))
                                                      : std::string("none"));
        const bool bThree = i.uType == eRNX_IONO_GAL && bMarks;
        for (size_t u = 0; u < i.vCoefficients.size(); ++u) {
            const double dWritten = i.vCoefficients[u];
            if (bThree && u == 3) {
                if (dWritten != 0.0 && !std::isnan(dWritten))
                    return sWhat + ": coefficient 4 written " + RealText(dWritten) + ", the line holds three";
                continue;
            }
            if (u >= pRead->vCoefficients.size())
                return sWhat + ": coefficient " + std::to_string(u + 1) + " written " + RealText(dWritten) + " missing";
            if (!SameDigits(dWritten, pRead->vCoefficients[u], 4))
                return sWhat + ": coefficient " + std::to_string(u + 1) + " written " + RealText(dWritten) + " read " +
                       RealText(pRead->vCoefficients[u]);
        }
    }
    for (const RNX_TIMESYSCORR& t : e.vTime) {
        const std::string sWhat = "TIME SYSTEM CORR of type " + std::to_string(t.uType);
        const RNX_TIMESYSCORR* pRead = nullptr;
        for (const RNX_TIMESYSCORR& b : r.vTime)
            if (b.uType == t.uType)
                pRead = &b;
        if (pRead == nullptr)
            return sWhat + " missing";
        if (!SameDigits(t.dA0, pRead->dA0, 10))
            return sWhat + ": a0 written " + RealText(t.dA0) + " read " + RealText(pRead->dA0);
        if (!SameDigits(t.dA1, pRead->dA1, 9))
            return sWhat + ": a1 written " + RealText(t.dA1) + " read " + RealText(pRead->dA1);
        if (t.uRefTime != pRead->uRefTime || t.uRefWeek != pRead->uRefWeek)
            return sWhat + ": T and W written " + std::to_string(t.uRefTime) + " " + std::to_string(t.uRefWeek) +
                   " read " + std::to_string(pRead->uRefTime) + " " + std::to_string(pRead->uRefWeek);
        if (t.uSbasProvider != pRead->uSbasProvider || t.uSbasSatellite != pRead->uSbasSatellite ||
            t.iUtcId != pRead->iUtcId)
            return sWhat + ": provider, satellite and UTC id written " + std::to_string(t.uSbasProvider) + " " +
                   std::to_string(t.uSbasSatellite) + " " + std::to_string(t.iUtcId) + " read " +
                   std::to_string(pRead->uSbasProvider) + " " + std::to_string(pRead->uSbasSatellite) + " " +
                   std::to_string(pRead->iUtcId);
    }
    if (e.bLeap) {
        // Values prepared for BeiDou stand on its base also where the line names no system, as the
        // values of a BeiDou file before 3.03 do; before 3.03 a line names no system, GPS is its blank.
        const auto OnGpsBase = [bMarks](RNX_LEAPSECONDS o) {
            if (o.uLineTimeSystem == 0 && o.uTimeSystem == eRNX_TIME_BDT)
                o.uLineTimeSystem = eRNX_TIME_BDT;
            if (!bMarks && o.uLineTimeSystem == eRNX_TIME_GPS)
                o.uLineTimeSystem = 0;
            return LeapSecondsOnGpsBase(o);
        };
        // A BeiDou file counts from BeiDou time: values given on another base are moved there only
        // when they can have come from GPS time (a count of 14 or more, a future count not below
        // 14, a week from 1356 on, a day not 0); others stand on the BeiDou base as given.
        RNX_LEAPSECONDS oGiven = e.oLeap;
        const bool bGivenOnBeidou = oGiven.uLineTimeSystem == eRNX_TIME_BDT ||
                                    (oGiven.uTimeSystem == eRNX_TIME_BDT && oGiven.uLineTimeSystem == 0);
        const bool bFromGps = oGiven.iCurrent >= 14 && static_cast<uint32_t>(oGiven.iFuture) >= 14u &&
                              oGiven.uWeek >= 1356 && oGiven.uDay != 0;
        // Either way the line of a BeiDou file names BDS (from 3.03), not the GPS the host gave.
        if (r.oVersion.uSatSystem == eRNX_SYS_BEIDOU && !bGivenOnBeidou) {
            oGiven.uLineTimeSystem = bFromGps ? 0u : uint32_t(eRNX_TIME_BDT);
            if (bFromGps)
                oGiven.uTimeSystem = 0;
        }
        std::vector<RNX_LEAPSECONDS> vRead;
        for (const RNX_LEAPSECONDS& b : r.vLeap)
            vRead.push_back(OnGpsBase(b));
        // The count of a BeiDou file counts from BeiDou time.
        const bool bBeidouBase = r.oVersion.uSatSystem == eRNX_SYS_BEIDOU &&
                                 (r.vLeap.empty() || OnGpsBase(r.vLeap.back()).iCurrent != r.vLeap.back().iCurrent);
        std::vector<int32_t> vCurrent = r.vLeapCurrent;
        if (bBeidouBase)
            for (int32_t& i : vCurrent)
                i += 14;
        s = CompareLeapSeconds(OnGpsBase(oGiven), true, false, 0, vCurrent, vRead);
    }
    if (!s.empty())
        return s;
    return std::string();
}

} // namespace navdetail

// Reads the navigation file and compares it with what was written.
inline Result CompareNav(const std::string& rsPath, const CExpectedNav& roExpected)
{
    if (NothingToRead(rsPath, !roExpected.vMessages.empty()))
        return Ok();
    CNavReadBack oRead;
    std::string s = ReadAndCheckReports(rsPath, roExpected, [&](IRnxReader& r) { r.SetOutputNav(&oRead); });
    if (!s.empty())
        return Differs(s);
    if (!(s = navdetail::CompareHeader(roExpected, oRead)).empty())
        return Differs(s);
    const uint32_t uCode = VersionCodeOf(oRead.oVersion.fVersion);
    for (size_t u = 0; u < roExpected.vMessages.size(); ++u) {
        const NavMessage& w = roExpected.vMessages[u];
        if (u == oRead.vMessages.size())
            return Differs(w.Name() + " missing (" + std::to_string(oRead.vMessages.size()) + " messages read of " +
                           std::to_string(roExpected.vMessages.size()) + " written)");
        const NavMessage& b = oRead.vMessages[u];
        // A time of clock given without a time system is in the message system's time; GPS, Galileo,
        // QZSS and IRNSS times count the same seconds.
        const auto Scale = [](RNX_DATETIME o) {
            if (o.uTimeSystem == eRNX_TIME_GAL || o.uTimeSystem == eRNX_TIME_QZS || o.uTimeSystem == eRNX_TIME_IRN)
                o.uTimeSystem = eRNX_TIME_GPS;
            return o;
        };
        const bool bWithSystem = w.Toc().uTimeSystem != eRNX_TIME_NONE;
        if (bWithSystem && b.uSystem == w.uSystem && b.Satellite() == w.Satellite() &&
            SameTime(w.Toc(), b.Toc(), 0, false) && Scale(w.Toc()).uTimeSystem != Scale(b.Toc()).uTimeSystem)
            return Differs(w.Name() + ": time system of the time of clock written " +
                           std::to_string(w.Toc().uTimeSystem) + " read " + std::to_string(b.Toc().uTimeSystem));
        if (b.uSystem != w.uSystem || b.Satellite() != w.Satellite() ||
            !SameTime(Scale(w.Toc()), Scale(b.Toc()), 0, bWithSystem))
            return Differs(w.Name() + " missing (read " + b.Name() + " in its place)");
        if (!(s = navdetail::CompareMessage(w, b, uCode)).empty())
            return Differs(s);
    }
    if (oRead.vMessages.size() > roExpected.vMessages.size())
        return Differs(oRead.vMessages[roExpected.vMessages.size()].Name() + " read, not written");
    return Ok();
}

// A navigation writer input that hands every call to the library's input and notes in the
// expected object what that input accepted. It describes one file: a host that writes several
// (a system mask of more than one bit) keeps one expected object per file itself.
class CRecordingInputNav : public IRnxWriterInputNav {
public:
    CRecordingInputNav(IRnxWriterInputNav& roInput, CExpectedNav& roExpected) : oIn(roInput), oExpected(roExpected) {}
    virtual ~CRecordingInputNav() = default;
    CRecordingInputNav(const CRecordingInputNav&) = delete;
    CRecordingInputNav& operator=(const CRecordingInputNav&) = delete;

    void Release() override {}
    void GetOptions(uint32_t& r) override { oIn.GetOptions(r); }
    void SetOptions(const uint32_t& r) override { oIn.SetOptions(r); }
    void SetOutputMode(const uint32_t& r) override { oIn.SetOutputMode(r); uOutputMode = r; }
    void SetSuppressedLabels(const uint64_t& r) override { oIn.SetSuppressedLabels(r); }
    void ExcludeSystems(const uint32_t& r) override { oIn.ExcludeSystems(r); }
    void AddExclusion(const RNX_OBSKEY& r) override { oIn.AddExclusion(r); }
    void SetFilePeriod(uint32_t u, const uint16_t& r) override { oIn.SetFilePeriod(u, r); }
    void SetStationId(const std::string& r, const uint32_t& s) override { oIn.SetStationId(r, s); }
    eRNX_ERROR SetOutputDirectory(const std::string& r, const uint32_t& s) override { return oIn.SetOutputDirectory(r, s); }
    void SetFileNameInfo(const std::string& b, const std::string& x, const uint16_t& c, const uint32_t& s) override
    {
        oIn.SetFileNameInfo(b, x, c, s);
    }
    eRNX_ERROR SetFirstEpoch(const RNX_DATETIME& r) override { return oIn.SetFirstEpoch(r); }
    eRNX_ERROR SetLastEpoch(const RNX_DATETIME& r) override { return oIn.SetLastEpoch(r); }
    eRNX_ERROR SetEpochRange(const RNX_DATETIME& a, const RNX_DATETIME& b) override { return oIn.SetEpochRange(a, b); }
    eRNX_ERROR Flush() override { return oIn.Flush(); }
    eRNX_ERROR OpenFile(const std::string& r) override { return oIn.OpenFile(r); }
    eRNX_ERROR Reserved16() override { return oIn.Reserved16(); }
    eRNX_ERROR SetRinexVersionType(const RNX_RINEXVERSIONTYPE& r) override
    {
        return Noted(oIn.SetRinexVersionType(r), [&] {
            // A version of 0 gives none: the one before stays.
            RNX_RINEXVERSIONTYPE oGiven = r;
            if (oGiven.fVersion == 0.0f && oExpected.bVersionType)
                oGiven.fVersion = oExpected.oVersionType.fVersion;
            oExpected.SetVersionType(oGiven);
        });
    }
    eRNX_ERROR SetPgmRunByDate(const RNX_PGMRUNBYDATE& r) override
    {
        return Noted(oIn.SetPgmRunByDate(r), [&] { oExpected.SetProgram(r); });
    }
    eRNX_ERROR AddComment(const std::string& r, const uint32_t& s) override
    {
        return Noted(oIn.AddComment(r, s), [&] {
            if ((uOutputMode & eRNX_OM_NO_COMMENTS) == 0)
                oExpected.AddComment(r);
        });
    }
    eRNX_ERROR SetIonosphericCorr(const RNX_IONOCORR& r) override
    {
        return Noted(oIn.SetIonosphericCorr(r), [&] { oExpected.SetIonosphericCorr(r); });
    }
    eRNX_ERROR SetTimeSystemCorr(const RNX_TIMESYSCORR& r) override
    {
        return Noted(oIn.SetTimeSystemCorr(r), [&] { oExpected.SetTimeSystemCorr(r); });
    }
    eRNX_ERROR SetLeapSeconds(const RNX_LEAPSECONDS& r) override
    {
        return Noted(oIn.SetLeapSeconds(r), [&] { oExpected.SetLeapSeconds(r); });
    }
    eRNX_ERROR SetLeapSecondsValue(const uint32_t& u, const uint32_t& s) override
    {
        return Noted(oIn.SetLeapSecondsValue(u, s), [&] { oExpected.SetLeapSecondsValue(u, s); });
    }
    eRNX_ERROR WriteGpsEphemeris(const RNX_GPSEPHEMERIS& r) override
    {
        return Noted(oIn.WriteGpsEphemeris(r), [&] { if (Data()) oExpected.AddGpsMessage(r); });
    }
    eRNX_ERROR WriteGlonassEphemeris(const RNX_GLOEPHEMERIS& r) override
    {
        return Noted(oIn.WriteGlonassEphemeris(r), [&] { if (Data()) oExpected.AddGlonassMessage(r); });
    }
    eRNX_ERROR WriteGalileoEphemeris(const RNX_GALEPHEMERIS& r) override
    {
        return Noted(oIn.WriteGalileoEphemeris(r), [&] { if (Data()) oExpected.AddGalileoMessage(r); });
    }
    eRNX_ERROR WriteBeidouEphemeris(const RNX_BDSEPHEMERIS& r) override
    {
        return Noted(oIn.WriteBeidouEphemeris(r), [&] { if (Data()) oExpected.AddBeidouMessage(r); });
    }
    eRNX_ERROR WriteQzssEphemeris(const RNX_GPSEPHEMERIS& r) override
    {
        return Noted(oIn.WriteQzssEphemeris(r), [&] { if (Data()) oExpected.AddQzssMessage(r); });
    }
    eRNX_ERROR WriteIrnssEphemeris(const RNX_IRNEPHEMERIS& r) override
    {
        return Noted(oIn.WriteIrnssEphemeris(r), [&] { if (Data()) oExpected.AddIrnssMessage(r); });
    }
    // Nothing is written for it, whatever it returns.
    eRNX_ERROR WriteSbasEphemeris(const void* p) override { return oIn.WriteSbasEphemeris(p); }

private:
    bool Data() const { return (uOutputMode & eRNX_OM_NO_DATA) == 0; }
    template <class TNote>
    static eRNX_ERROR Noted(eRNX_ERROR eResult, TNote&& note)
    {
        if (eResult == eRNX_S_OK)
            note();
        return eResult;
    }

    IRnxWriterInputNav& oIn;
    CExpectedNav& oExpected;
    uint32_t uOutputMode = 0;
};

} // namespace readback

#endif
