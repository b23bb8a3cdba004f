// Navigation writer input: every setter, the messages of every system, comments after the header,
// OpenFile and Flush, with values from the input (NaN, infinities, huge and negative numbers,
// codes and systems out of range, long texts with control characters).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "IRnxWriterInputNav.h"
#include "fuzz_nav_fields.h"
#include "fuzz_oracle_kinds.h"
#include "fuzz_write.h"

namespace {

// Turns input bytes into calls on a navigation writer input: ephemerides of six systems, header
// items, file settings and flushes. Create draws a system mask and obtains the input, Step decodes
// one call at a time, and Release ends the sequence; Step relies on a successful Create and must
// not follow Release. Small builder functions fill each message with mostly plausible fields and
// now and then arbitrary ones. The mask is kept after creation because it decides how many
// read-back records one message may account for, and that sum is the bound the harness checks
// against.
double Value(CFuzzInput& roIn)
{
    return roIn.Real();
}

// A float from a value; beyond the float range an infinity (the conversion itself would be undefined).
float FloatValue(CFuzzInput& roIn)
{
    const double d = Value(roIn);
    // The limit lies a little below the largest float, about 3.4e38, so 3.2e38 becomes infinite as
    // well. NaN fails the comparison and passes through the cast as NaN.
    if (std::fabs(d) > 3e38)
        return d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

class CNavWriterDriver : public CFuzzWriterDriver {
public:
    bool Create(IRnxWriter& roWriter, CFuzzInput& roIn, const std::string& rsFolder) override
    {
        // Mostly one system, a mixed file or a template; sometimes any mask.
        const uint8_t u = roIn.U8();
        uMask = u < 200 ? 1u << (u % 9) : u < 230 ? (1u << 8) | (1u << (1 + u % 7)) : roIn.U32();
        if (!roWriter.CreateInputNav(pInput, uMask) || pInput == nullptr)
            return false;
        pInput->SetOutputDirectory(rsFolder, 0);
        // A template's files, the mixed one or several: each file has its own system.
        const bool bOneSystem = (uMask & (uMask - 1)) == 0 && uMask != 1u && uMask != (1u << eRNX_SYS_MIXED);
        oCalls.bSystemPerFile = !bOneSystem;
        pRecording.reset(new readback::CRecordingInputNav(*pInput, oAccepted));
        return true;
    }

    void Release() override
    {
        if (pInput)
            pInput->Release();
        // Clearing the pointer makes a second Release harmless.
        pInput = nullptr;
    }

    void Check(const std::string& rsFolder) override { FuzzCheckFiles<FuzzNavKind>(rsFolder, oAccepted, oCalls, "writer"); }

    void Step(CFuzzInput& roIn, const std::string& rsFolder) override;

private:
    static uint32_t System(CFuzzInput& roIn, uint32_t uOwn) { return roIn.U8() < 220 ? uOwn : roIn.Code(8); }
    static uint8_t Satellite(CFuzzInput& roIn)
    {
        const uint8_t u = roIn.U8();
        return u < 220 ? static_cast<uint8_t>(1 + u % 40) : roIn.U8();
    }
    static uint16_t Small(CFuzzInput& roIn) { return roIn.U8() < 220 ? roIn.U8() : roIn.U16(); }
    // A time of clock as a host has it: mostly in the message system's own time (GLONASS: UTC),
    // sometimes unset or in any time system.
    static RNX_DATETIME Toc(CFuzzInput& roIn, uint32_t uSystem)
    {
        static const uint32_t auOwn[] = {eRNX_TIME_NONE, eRNX_TIME_GPS, eRNX_TIME_UTC, eRNX_TIME_GAL,
                                         eRNX_TIME_BDT,  eRNX_TIME_QZS, eRNX_TIME_IRN};
        const bool bOwn = roIn.U8() < 220;
        RNX_DATETIME o = roIn.Epoch();
        if (bOwn && !o.IsUnset() && uSystem < sizeof(auOwn) / sizeof(auOwn[0]))
            o.uTimeSystem = auOwn[uSystem];
        return o;
    }

    RNX_GPSEPHEMERIS Gps(CFuzzInput& roIn, uint32_t uSystem)
    {
        RNX_GPSEPHEMERIS o;
        o.uSystem = System(roIn, uSystem);
        o.uSatellite = Satellite(roIn);
        o.oToc = Toc(roIn, o.uSystem);
        FuzzNavReals(o, [&roIn](double& rd) { rd = Value(roIn); });
        o.uIODE = Small(roIn);
        o.uCodesOnL2 = roIn.U8();
        o.uWeek = roIn.U16();
        o.uL2PDataFlag = roIn.U8();
        o.fSvAccuracy = FloatValue(roIn);
        o.uSvHealth = roIn.U8();
        o.uIODC = Small(roIn);
        o.uFitInterval = roIn.U8();
        return o;
    }
    static RNX_GLOEPHEMERIS Glonass(CFuzzInput& roIn)
    {
        RNX_GLOEPHEMERIS o;
        o.uSystem = System(roIn, eRNX_SYS_GLONASS);
        o.uSatellite = Satellite(roIn);
        o.oToc = Toc(roIn, o.uSystem);
        FuzzNavReals(o, [&roIn](double& rd) { rd = Value(roIn); });
        o.uHealth = roIn.U8();
        o.iFrequencyNumber = static_cast<int8_t>(roIn.U8());
        o.uAgeOfOperation = Small(roIn);
        return o;
    }
    static RNX_GALEPHEMERIS Galileo(CFuzzInput& roIn)
    {
        RNX_GALEPHEMERIS o;
        o.uSystem = System(roIn, eRNX_SYS_GALILEO);
        o.uSatellite = Satellite(roIn);
        o.oToc = Toc(roIn, o.uSystem);
        FuzzNavReals(o, [&roIn](double& rd) { rd = Value(roIn); });
        o.uIODnav = Small(roIn);
        o.uDataSources = roIn.U16();
        o.uWeek = roIn.U16();
        o.uSvHealth = roIn.U16();
        return o;
    }
    static RNX_BDSEPHEMERIS Beidou(CFuzzInput& roIn)
    {
        RNX_BDSEPHEMERIS o;
        o.uSystem = System(roIn, eRNX_SYS_BEIDOU);
        o.uSatellite = Satellite(roIn);
        o.oToc = Toc(roIn, o.uSystem);
        FuzzNavReals(o, [&roIn](double& rd) { rd = Value(roIn); });
        o.uAODE = Small(roIn);
        o.uWeek = roIn.U16();
        o.uSatH1 = roIn.U16();
        return o;
    }
    static RNX_IRNEPHEMERIS Irnss(CFuzzInput& roIn)
    {
        RNX_IRNEPHEMERIS o;
        o.uSystem = System(roIn, eRNX_SYS_IRNSS);
        o.uSatellite = Satellite(roIn);
        o.oToc = Toc(roIn, o.uSystem);
        FuzzNavReals(o, [&roIn](double& rd) { rd = Value(roIn); });
        o.uIODEC = Small(roIn);
        o.uWeek = roIn.U16();
        o.fUserRangeAccuracy = FloatValue(roIn);
        o.uHealth = roIn.U8();
        return o;
    }
    static RNX_IONOCORR Iono(CFuzzInput& roIn)
    {
        RNX_IONOCORR o;
        o.uType = roIn.Code(9);
        if (roIn.U8() > 200)
            o.uTransmittingSatId = roIn.U8() < 128 ? roIn.U8() : roIn.U32();
        if (roIn.U8() > 200) {
            o.transmissionTime.uWeek = roIn.U16();
            o.transmissionTime.uMilliseconds = roIn.U32();
        }
        const uint32_t uCount = roIn.U8() < 220 ? (o.uType == eRNX_IONO_GAL ? 3 : 4) : roIn.Pick(9);
        for (uint32_t u = 0; u < uCount; ++u)
            o.vCoefficients.push_back(roIn.Real());
        return o;
    }
    static RNX_TIMESYSCORR TimeCorr(CFuzzInput& roIn)
    {
        RNX_TIMESYSCORR o;
        o.uType = roIn.Code(12);
        o.dA0 = roIn.Real();
        o.dA1 = roIn.Real();
        o.uRefTime = roIn.U8() < 200 ? roIn.U8() * 3600u : roIn.U32();
        o.uRefWeek = roIn.U16();
        o.uSbasProvider = roIn.Code(3);
        o.uSbasSatellite = roIn.U8();
        o.iUtcId = static_cast<int32_t>(roIn.U8() < 200 ? roIn.Pick(16) : roIn.U32());
        return o;
    }

    IRnxWriterInputNav* pInput = nullptr;
    readback::CExpectedNav oAccepted;
    std::unique_ptr<readback::CRecordingInputNav> pRecording;
    uint32_t uMask = 0;
};

void CNavWriterDriver::Step(CFuzzInput& roIn, const std::string& rsFolder)
{
    IRnxWriterInputNav& ro = *pRecording;
    const uint8_t uOp = roIn.U8();
    FuzzTrace(uOp < 96 ? 100 + uOp % 6 : uOp % 24);
    // Messages are the common case, so that files get long enough to cross periods.
    if (uOp < 96) {
        switch (uOp % 6) {
        case 0: { const RNX_GPSEPHEMERIS o = Gps(roIn, eRNX_SYS_GPS); oCalls.File(ro.WriteGpsEphemeris(o)); break; }
        case 1: { const RNX_GLOEPHEMERIS o = Glonass(roIn); oCalls.File(ro.WriteGlonassEphemeris(o)); break; }
        case 2: { const RNX_GALEPHEMERIS o = Galileo(roIn); oCalls.File(ro.WriteGalileoEphemeris(o)); break; }
        case 3: { const RNX_BDSEPHEMERIS o = Beidou(roIn); oCalls.File(ro.WriteBeidouEphemeris(o)); break; }
        case 4: { const RNX_GPSEPHEMERIS o = Gps(roIn, eRNX_SYS_QZSS); oCalls.File(ro.WriteQzssEphemeris(o)); break; }
        default: { const RNX_IRNEPHEMERIS o = Irnss(roIn); oCalls.File(ro.WriteIrnssEphemeris(o)); break; }
        }
        return;
    }
    switch (uOp % 24) {
    case 0: { uint32_t u = 0; ro.GetOptions(u); break; }
    case 1: { const uint32_t u = roIn.U8() < 230 ? roIn.U8() : roIn.U32(); oCalls.Options(u); ro.SetOptions(u); break; }
    case 2: { const uint32_t u = roIn.Code(3); ro.SetOutputMode(u); break; }
    case 3: { const uint64_t u = roIn.U64(); oCalls.bHeaderMoved |= u != 0; ro.SetSuppressedLabels(u); break; }
    case 4: { const uint32_t u = roIn.U8() < 200 ? 1u << roIn.Pick(10) : roIn.U32(); oCalls.Exclude(u); ro.ExcludeSystems(u); break; }
    case 5: {
        RNX_OBSKEY oKey;
        oKey.iSystem = static_cast<int32_t>(roIn.Code(8));
        oKey.uSatellite = roIn.Bit() ? 0 : Satellite(roIn);
        oCalls.Exclude(oKey); ro.AddExclusion(oKey);
        break;
    }
    case 6: { const uint32_t u = roIn.Code(5); const uint16_t m = roIn.U8() < 200 ? roIn.U8() : roIn.U16(); ro.SetFilePeriod(u, m); break; }
    case 7: { const std::string s = roIn.Text(); ro.SetStationId(s, roIn.Code(8)); break; }
    case 8: { const std::string s = FuzzOutputFolder(roIn, rsFolder); oCalls.Other(ro.SetOutputDirectory(s, roIn.Code(8))); break; }
    case 9: {
        const std::string sBase = roIn.SafeName(20);
        const std::string sExtension = roIn.SafeName(5);
        const uint16_t u = roIn.U16();
        ro.SetFileNameInfo(sBase, sExtension, u, roIn.Code(8));
        break;
    }
    case 10: { const RNX_DATETIME a = roIn.Epoch(); oCalls.Window(ro.SetFirstEpoch(a), a, RNX_DATETIME()); break; }
    case 11: { const RNX_DATETIME b = roIn.Epoch(); oCalls.Window(ro.SetLastEpoch(b), RNX_DATETIME(), b); break; }
    case 12: { const RNX_DATETIME a = roIn.Epoch(); const RNX_DATETIME b = roIn.Epoch(); oCalls.Window(ro.SetEpochRange(a, b), a, b); break; }
    case 13: oCalls.File(ro.Flush()); break;
    case 14: {
        std::string sName = roIn.SafeName(24);
        if (roIn.Bit())
            sName = " " + sName + " ";
        static const bool bTrace = std::getenv("KVORINEX_FUZZ_TRACE") != nullptr;
        if (bTrace)
            std::fprintf(stderr, "  file \"%s\"\n", sName.c_str());
        oCalls.File(ro.OpenFile(sName));
        break;
    }
    case 15: {
        static const float afVersions[] = {3.04f, 3.03f, 3.02f, 3.01f, 3.00f, 3.05f, 2.12f, 2.11f, 2.10f, 0.0f, -1.0f, 4.0f, 1e30f};
        RNX_RINEXVERSIONTYPE o;
        const uint8_t u = roIn.U8();
        o.fVersion = u < 200 ? afVersions[u % 5] : afVersions[u % 13];
        o.uFileType = roIn.U8() < 220 ? uint32_t(eRNX_FILETYPE_NAV) : roIn.Code(5);
        o.uSatSystem = roIn.U8() < 220 ? 1 + roIn.Pick(8) : roIn.Code(8);
        // A version no reader reads that the writer still takes: its files are not compared.
        const bool bReadable = o.fVersion >= 3.0f && o.fVersion <= 3.04f && o.uFileType == eRNX_FILETYPE_NAV &&
                               o.uSatSystem >= 1 && o.uSatSystem <= 8;
        if (oCalls.Header(ro.SetRinexVersionType(o)) == eRNX_S_OK && !bReadable)
            oCalls.bUnchecked = true;
        break;
    }
    case 16: {
        RNX_PGMRUNBYDATE o;
        o.sProgram = roIn.Text();
        o.sRunBy = roIn.Text();
        o.oDate = roIn.Epoch();
        oCalls.Header(ro.SetPgmRunByDate(o));
        break;
    }
    case 17: {
        const std::string s = roIn.Text();
        const uint32_t uSystem = roIn.Code(8);
        if (oCalls.Header(ro.AddComment(s, uSystem)) == eRNX_S_OK && uSystem != 0)
            oCalls.bCommentsPerSystem = true;
        break;
    }
    case 18: oCalls.Header(ro.SetIonosphericCorr(Iono(roIn))); break;
    case 19: oCalls.Header(ro.SetTimeSystemCorr(TimeCorr(roIn))); break;
    case 20: {
        RNX_LEAPSECONDS o;
        o.uTimeSystem = roIn.Code(8);
        o.uLineTimeSystem = roIn.Code(8);
        o.iCurrent = static_cast<int32_t>(roIn.U8() < 200 ? roIn.Pick(40) : roIn.U32());
        o.iFuture = static_cast<int32_t>(roIn.U8() < 200 ? roIn.Pick(40) : roIn.U32());
        o.uWeek = roIn.U16();
        o.uDay = roIn.U8();
        oCalls.Header(ro.SetLeapSeconds(o));
        break;
    }
    case 21: { const uint32_t u = roIn.U8() < 200 ? roIn.Pick(40) : roIn.U32(); oCalls.Header(ro.SetLeapSecondsValue(u, roIn.Code(8))); break; }
    case 22: oCalls.File(ro.WriteSbasEphemeris(nullptr)); break;
    default: {
        // Several messages of one system in a row: long files cheaply.
        const uint8_t uKind = roIn.U8();
        for (uint32_t u = 1 + roIn.Pick(20); u > 0; --u) {
            if (uKind & 1) {
                const RNX_GPSEPHEMERIS o = Gps(roIn, eRNX_SYS_GPS);
               
                oCalls.File(ro.WriteGpsEphemeris(o));
            } else {
                const RNX_GLOEPHEMERIS o = Glonass(roIn);
               
                oCalls.File(ro.WriteGlonassEphemeris(o));
            }
        }
        break;
    }
    }
}

} // namespace

// The harness owns the driver through the base class, whose virtual destructor makes that
// possible. Each target links exactly one definition of this function, so two driver files cannot
// share a binary.
std::unique_ptr<CFuzzWriterDriver> FuzzNewWriterDriver()
{
    return std::unique_ptr<CFuzzWriterDriver>(new CNavWriterDriver());
}
