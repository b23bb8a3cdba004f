// Observation writer input: every setter, epochs, events, station headers, OpenFile and Flush,
// with values from the input (NaN, infinities, huge and negative numbers, codes out of range,
// long texts with control characters).

#include <map>
#include <vector>

#include "IRnxWriterInputObs.h"
#include "fuzz_oracle_kinds.h"
#include "fuzz_write.h"

namespace {

class CObsWriterDriver : public CFuzzWriterDriver {
public:
    bool Create(IRnxWriter& roWriter, CFuzzInput& roIn, const std::string& rsFolder) override
    {
        const uint32_t uBuffer = roIn.Bit() ? 0u : roIn.U16();
        if (!roWriter.CreateInputObs(pInput, uBuffer) || pInput == nullptr)
            return false;
        pInput->SetOutputDirectory(rsFolder);
        oAccepted.pWriterFreqManager = pFreqManager;
        pRecording.reset(new fuzzobs::CRecordingInput(*pInput, oAccepted));
        return true;
    }

    void Release() override
    {
        if (pInput)
            pInput->Release();
        // Clearing the pointer makes a second Release do nothing, where otherwise it would release
        // the same object twice.
        pInput = nullptr;
    }

    void Check(const std::string& rsFolder) override
    {
        FuzzObsKind::Prepare(oAccepted);
        FuzzCheckFiles<FuzzObsKind>(rsFolder, oAccepted, oCalls, "writer");
    }

    void Step(CFuzzInput& roIn, const std::string& rsFolder) override;

private:
    RNX_OBSCODE Code(CFuzzInput& roIn)
    {
        RNX_OBSCODE o;
        o.uType = roIn.Code(6);
        o.uBand = roIn.Code(10);
        o.uAttribute = roIn.Code(16);
        return o;
    }
    uint32_t System(CFuzzInput& roIn)
    {
        if (!mTypes.empty() && roIn.U8() < 200) {
            auto it = mTypes.begin();
            std::advance(it, roIn.Pick(static_cast<uint32_t>(mTypes.size())));
            return it->first;
        }
        return roIn.Code(8);
    }
    uint8_t Satellite(CFuzzInput& roIn, uint32_t uSystem)
    {
        // Highest number of G, R, E, C, J, I; SBAS numbers are 120-158.
        static const uint8_t auLast[] = {0, 32, 24, 50, 63, 9, 7};
        const uint8_t u = roIn.U8();
        const uint8_t uAny = u < 200 ? 0 : roIn.U8();
        if (u < 200) {
            if (uSystem == eRNX_SYS_SBAS)
                return static_cast<uint8_t>(120 + u % 39);
            return static_cast<uint8_t>(1 + u % (uSystem >= 1 && uSystem <= 6 ? auLast[uSystem] : 36));
        }
        return uAny;
    }
    uint32_t EpochFlag(CFuzzInput& roIn)
    {
        const uint8_t u = roIn.U8();
        const uint32_t uAny = u < 230 ? 0 : roIn.Code(8);
        return u < 200 ? eRNX_EPOCHFLAG_OK : u < 230 ? eRNX_EPOCHFLAG_POWER_FAILURE : uAny;
    }
    template <typename T>
    T Xyz(CFuzzInput& roIn)
    {
        T o;
        o.uKind = roIn.Code(6);
        o.dC1 = roIn.Real();
        o.dC2 = roIn.Real();
        o.dC3 = roIn.Real();
        return o;
    }
    RNX_SYSOBSTYPES Types(CFuzzInput& roIn)
    {
        RNX_SYSOBSTYPES o;
        o.uSystem = roIn.Code(8);
        const uint32_t uCount = roIn.U8() < 240 ? roIn.Pick(16) : roIn.Pick(120);
        for (uint32_t u = 0; u < uCount; ++u) {
            RNX_OBSCODE oCode;
            if (roIn.U8() < 200) {
                static const uint32_t auTypes[] = {1, 2, 3, 4};
                static const uint32_t auAttributes[] = {2, 1, 14, 9, 10, 13, 11, 3, 12};
                oCode.uType = auTypes[roIn.Pick(4)];
                oCode.uBand = 2 + roIn.Pick(8);
                oCode.uAttribute = auAttributes[roIn.Pick(9)];
            } else {
                oCode = Code(roIn);
            }
            o.vCodes.push_back(oCode);
        }
        return o;
    }
    RNX_DATETIME NextEpoch(CFuzzInput& roIn)
    {
        static const double adSteps[] = {30.0, 1.0, 0.0, 0.5, 15.0, 3600.0, 86400.0, -30.0, 900.0, 0.1234567, 59.9999999, 1e-7};
        const uint8_t u = roIn.U8();
        if (u >= 240)
            return roIn.Epoch();
        double dSeconds = oClock.dSeconds + adSteps[u % (sizeof(adSteps) / sizeof(adSteps[0]))];
        // Carry by hand so that the host's epochs stay valid; days roll at 28 to stay in every month.
        while (dSeconds >= 60.0) {
            dSeconds -= 60.0;
            if (++oClock.uMinute == 60) {
                oClock.uMinute = 0;
                if (++oClock.uHour == 24) {
                    oClock.uHour = 0;
                    if (++oClock.uDay == 29) {
                        oClock.uDay = 1;
                        oClock.uMonth = static_cast<uint8_t>(oClock.uMonth % 12 + 1);
                    }
                }
            }
        }
        if (dSeconds < 0.0)
            dSeconds = 0.0;
        oClock.dSeconds = dSeconds;
        return oClock;
    }
    RNX_OBSEPOCH Epoch(CFuzzInput& roIn)
    {
        RNX_OBSEPOCH o;
        o.oEpoch = NextEpoch(roIn);
        o.uFlag = EpochFlag(roIn);
        o.uBits = roIn.U8() < 200 ? 0 : roIn.Code(31);
        o.uSignalStrengthUnit = roIn.Code(1);
        o.dRcvClockOffset = roIn.U8() < 200 ? 0.0 : roIn.Real();
        const uint32_t uSatellites = roIn.U8() < 240 ? roIn.Pick(12) : roIn.Pick(100);
        for (uint32_t uSat = 0; uSat < uSatellites; ++uSat) {
            RNX_SATOBS oSat;
            oSat.uSystem = System(roIn);
            oSat.uSatellite = Satellite(roIn, oSat.uSystem);
            const auto it = mTypes.find(oSat.uSystem);
            const bool bDeclared = it != mTypes.end() && roIn.U8() < 220;
            const size_t uValues = bDeclared ? it->second.size() : roIn.Pick(8);
            for (size_t u = 0; u < uValues; ++u) {
                RNX_OBSVALUE oValue;
                oValue.oCode = bDeclared ? it->second[u] : Code(roIn);
                const uint8_t uKind = roIn.U8();
                oValue.dValue = uKind < 160 ? 2e7 + roIn.U16() * 0.001 : uKind < 200 ? 0.0 : roIn.Real();
                oValue.uLLI = roIn.U8() < 230 ? roIn.Pick(10) : roIn.U8();
                oValue.uSSI = roIn.U8() < 230 ? roIn.Pick(10) : roIn.U8();
                oSat.vValues.push_back(oValue);
            }
            o.vSatellites.push_back(oSat);
        }
        return o;
    }
    RNX_OBSEVENT Event(CFuzzInput& roIn)
    {
        RNX_OBSEVENT o;
        o.oEpoch = roIn.Bit() ? NextEpoch(roIn) : RNX_DATETIME();
        o.uFlag = roIn.U8() < 220 ? 3 + roIn.Pick(5) : roIn.Code(8);
        const uint32_t uSlips = o.uFlag == eRNX_EPOCHFLAG_CYCLE_SLIPS || roIn.U8() > 240 ? roIn.Pick(5) : 0;
        for (uint32_t u = 0; u < uSlips; ++u) {
            RNX_CYCLESLIP oSlip;
            oSlip.uSystem = System(roIn);
            oSlip.uSatellite = Satellite(roIn, oSlip.uSystem);
            for (uint32_t v = roIn.Pick(4); v > 0; --v)
                oSlip.vPhases.emplace_back(Code(roIn), roIn.Real());
            o.vSatellites.push_back(oSlip);
        }
        return o;
    }
    RNX_OBSHEADER StationHeader(CFuzzInput& roIn)
    {
        RNX_OBSHEADER o;
        o.sMarkerName = roIn.Text();
        o.sMarkerNumber = roIn.Text();
        o.uMarkerType = roIn.Code(13);
        o.sMarkerTypeText = roIn.Text();
        o.sObserver = roIn.Text();
        o.sAgency = roIn.Text();
        o.sReceiverNumber = roIn.Text();
        o.sReceiverType = roIn.Text();
        o.sReceiverVersion = roIn.Text();
        o.sAntennaNumber = roIn.Text();
        o.sAntennaType = roIn.Text();
        o.oApproxPosition = Xyz<RNX_APPROXPOSITION>(roIn);
        o.oAntennaDelta = Xyz<RNX_ANTENNADELTA>(roIn);
        o.oAntennaBoresight = Xyz<RNX_ANTENNAXYZ>(roIn);
        o.oCenterOfMass = Xyz<RNX_ANTENNAXYZ>(roIn);
        o.dAntennaZeroDirAzimuth = roIn.Real();
        o.dInterval = roIn.Real();
        if (roIn.Bit())
            o.vObsTypes.push_back(Types(roIn));
        if (roIn.Bit())
            o.vComments.push_back(roIn.Text());
        o.oFirstEpoch = roIn.Epoch();
        o.oLastEpoch = roIn.Epoch();
        return o;
    }
    // A refused range may still have stored its valid end (the filter replays which).
    void Window(eRNX_ERROR eResult, const RNX_DATETIME& a, const RNX_DATETIME& b)
    {
        oCalls.Window(eResult, a, b);
        if (fuzzobs::CRecordingInput::Stored(a) || fuzzobs::CRecordingInput::Stored(b))
            oCalls.bHeaderMoved = true;
    }
    RNX_CORRAPPLIED Correction(CFuzzInput& roIn)
    {
        RNX_CORRAPPLIED o;
        o.uSystem = roIn.Code(8);
        o.sProgram = roIn.Text();
        o.sSource = roIn.Text();
        return o;
    }

    IRnxWriterInputObs* pInput = nullptr;
    fuzzobs::CExpected oAccepted;
    std::unique_ptr<fuzzobs::CRecordingInput> pRecording;
    // Holds no empty vectors: Step erases a system whose new list is empty. Epoch relies on the
    // codes being in the order they were declared.
    std::map<uint32_t, std::vector<RNX_OBSCODE>> mTypes;   // what the host declared per system
    // Starts two minutes before midnight, so four 30 s steps already cross an hour and a day. With
    // days rolling after 28, the midnight after that one starts month 4.
    RNX_DATETIME oClock = [] {
        RNX_DATETIME o;
        o.uTimeSystem = eRNX_TIME_GPS;
        o.uYear = 2024;
        o.uMonth = 3;
        o.uDay = 27;
        o.uHour = 23;
        o.uMinute = 58;
        return o;
    }();
};

void CObsWriterDriver::Step(CFuzzInput& roIn, const std::string& rsFolder)
{
    IRnxWriterInputObs& ro = *pRecording;
    const uint8_t uOp = roIn.U8();
    FuzzTrace(uOp < 64 ? 100 : uOp % 52);
    // Epochs are the common case, so that files get long enough to cross periods.
    if (uOp < 64) {
        RNX_OBSEPOCH oEpoch = Epoch(roIn);
        if (uOp & 1)
            oCalls.File(ro.WriteEpoch(oEpoch));
        else
            oCalls.File(ro.WriteEpochCopy(oEpoch));
        return;
    }
    switch (uOp % 52) {
    case 0: { uint32_t u = 0; ro.GetOptions(u); break; }
    case 1: { const uint32_t u = roIn.U8() < 230 ? roIn.U8() : roIn.U32(); oCalls.Options(u); ro.SetOptions(u); break; }
    case 2: { const uint32_t u = roIn.Code(3); ro.SetOutputMode(u); break; }
    case 3: { const uint64_t u = roIn.U64(); oCalls.bHeaderMoved |= u != 0; ro.SetSuppressedLabels(u); break; }
    case 4: { const uint32_t u = roIn.U8() < 200 ? 1u << roIn.Pick(10) : roIn.U32(); oCalls.Exclude(u); ro.ExcludeSystems(u); break; }
    case 5: {
        RNX_OBSKEY oKey;
        oKey.iSystem = static_cast<int32_t>(roIn.Code(8));
        oKey.uSatellite = roIn.Bit() ? 0 : Satellite(roIn, static_cast<uint32_t>(oKey.iSystem));
        if (roIn.Bit())
            oKey.oCode = Code(roIn);
        oCalls.Exclude(oKey); ro.AddExclusion(oKey);
        break;
    }
    case 6: { const uint32_t u = roIn.Code(5); const uint16_t m = roIn.U8() < 200 ? roIn.U8() : roIn.U16(); ro.SetFilePeriod(u, m); break; }
    case 7: ro.SetStationId(roIn.Text()); break;
    case 8: oCalls.Other(ro.SetOutputDirectory(FuzzOutputFolder(roIn, rsFolder))); break;
    case 9: {
        const std::string sBase = roIn.SafeName(20);
        const std::string sExtension = roIn.SafeName(5);
        const uint16_t u = roIn.U16();
        ro.SetFileNameInfo(sBase, sExtension, u);
        break;
    }
    case 10: { const RNX_DATETIME a = roIn.Epoch(); Window(ro.SetFirstEpoch(a), a, RNX_DATETIME()); break; }
    case 11: { const RNX_DATETIME b = roIn.Epoch(); Window(ro.SetLastEpoch(b), RNX_DATETIME(), b); break; }
    case 12: { const RNX_DATETIME a = roIn.Epoch(); const RNX_DATETIME b = roIn.Epoch(); Window(ro.SetEpochRange(a, b), a, b); break; }
    case 13: oCalls.File(ro.Flush(roIn.Bit())); break;
    case 14: oCalls.File(ro.FlushAll()); break;
    case 15: {
        std::string sName = roIn.SafeName(24);
        if (roIn.Bit())
            sName = " " + sName + " ";
        oCalls.File(ro.OpenFile(sName));
        break;
    }
    case 16: {
        static const float afVersions[] = {3.04f, 3.03f, 3.02f, 3.01f, 3.00f, 3.05f, 2.11f, 2.10f, 2.0f, 0.0f, -1.0f, 4.0f, 1e30f};
        RNX_RINEXVERSIONTYPE o;
        const uint8_t u = roIn.U8();
        o.fVersion = u < 200 ? afVersions[u % 5] : afVersions[u % 13];
        o.uFileType = roIn.U8() < 220 ? uint32_t(eRNX_FILETYPE_OBS) : roIn.Code(5);
        o.uSatSystem = roIn.U8() < 220 ? 1 + roIn.Pick(8) : roIn.Code(8);
        // A version no reader reads that the writer still takes: its files are not compared.
        const bool bReadable = o.fVersion >= 3.0f && o.fVersion <= 3.04f && o.uFileType == eRNX_FILETYPE_OBS &&
                               o.uSatSystem >= 1 && o.uSatSystem <= 8;
        if (oCalls.Header(ro.SetRinexVersionType(o)) == eRNX_S_OK && !bReadable)
            oCalls.bUnchecked = true;
        break;
    }
    case 17: {
        RNX_PGMRUNBYDATE o;
        o.sProgram = roIn.Text();
        o.sRunBy = roIn.Text();
        o.oDate = roIn.Epoch();
        oCalls.Header(ro.SetPgmRunByDate(o));
        break;
    }
    case 18: oCalls.Header(ro.AddComment(roIn.Text())); break;
    case 19: oCalls.Header(ro.SetMarkerName(roIn.Text())); break;
    case 20: oCalls.Header(ro.SetMarkerNumber(roIn.Text())); break;
    case 21: { const uint32_t u = roIn.Code(14); oCalls.Header(ro.SetMarkerType(u, roIn.Text())); break; }
    case 22: { const std::string a = roIn.Text(); oCalls.Header(ro.SetObserverAgency(a, roIn.Text())); break; }
    case 23: { const std::string a = roIn.Text(); const std::string b = roIn.Text(); oCalls.Header(ro.SetReceiver(a, b, roIn.Text())); break; }
    case 24: { const std::string a = roIn.Text(); oCalls.Header(ro.SetAntenna(a, roIn.Text())); break; }
    case 25: oCalls.Header(ro.SetApproxPosition(Xyz<RNX_APPROXPOSITION>(roIn))); break;
    case 26: oCalls.Header(ro.SetAntennaDelta(Xyz<RNX_ANTENNADELTA>(roIn))); break;
    case 27: {
        RNX_ANTPHASECENTER o;
        o.uSystem = roIn.Code(8);
        o.oCode = Code(roIn);
        o.oOffset = Xyz<RNX_ANTENNAXYZ>(roIn);
        oCalls.Header(ro.SetAntennaPhaseCenter(o));
        break;
    }
    case 28: oCalls.Header(ro.SetAntennaBoresight(Xyz<RNX_ANTENNAXYZ>(roIn))); break;
    case 29: oCalls.Header(ro.SetAntennaZeroDirAzimuth(roIn.Real())); break;
    case 30: oCalls.Header(ro.SetAntennaZeroDirXyz(Xyz<RNX_ANTENNAXYZ>(roIn))); break;
    case 31: oCalls.Header(ro.SetCenterOfMass(Xyz<RNX_ANTENNAXYZ>(roIn))); break;
    case 32:
    case 33: {
        const RNX_SYSOBSTYPES o = Types(roIn);
        if (o.vCodes.empty())
            mTypes.erase(o.uSystem);
        else
            mTypes[o.uSystem] = o.vCodes;
        oCalls.Header(ro.SetSysObsTypes(o));
        break;
    }
    case 34: { const uint32_t u = roIn.Code(2); oCalls.Header(ro.SetSignalStrengthUnit(u, roIn.Text())); break; }
    case 35: { const double a = roIn.Real(); oCalls.Header(ro.SetInterval(a, roIn.Real())); break; }
    case 36: oCalls.Header(ro.SetRcvClockOffsApplied(roIn.Bit())); break;
    case 37: oCalls.Header(ro.SetDcbsApplied(Correction(roIn))); break;
    case 38: oCalls.Header(ro.SetPcvsApplied(Correction(roIn))); break;
    case 39: {
        RNX_SCALEFACTOR o;
        o.uSystem = roIn.Code(8);
        for (uint32_t u = roIn.Pick(5); u > 0; --u)
            o.vCodes.push_back(Code(roIn));
        static const uint16_t auFactors[] = {1, 10, 100, 1000, 0, 7, 65535};
        const uint16_t uFactor = auFactors[roIn.Pick(7)];
        oCalls.Header(ro.SetScaleFactor(o, uFactor));
        break;
    }
    case 40: {
        RNX_PHASESHIFT o;
        o.uSystem = roIn.Code(8);
        o.oCode = Code(roIn);
        for (uint32_t u = roIn.U8() < 240 ? roIn.Pick(6) : roIn.Pick(80); u > 0; --u)
            o.vSatellites.push_back(Satellite(roIn, o.uSystem));
        oCalls.Header(ro.SetPhaseShift(o, roIn.Real()));
        break;
    }
    case 41: {
        std::vector<RNX_GLOSLOTFRQ> v;
        for (uint32_t u = roIn.U8() < 240 ? roIn.Pick(25) : roIn.Pick(100); u > 0; --u) {
            RNX_GLOSLOTFRQ o;
            const bool bSlotInRange = roIn.U8() < 220;
            o.uSlot = bSlotInRange ? static_cast<uint8_t>(1 + roIn.Pick(24)) : roIn.U8();
            const bool bNumberInRange = roIn.U8() < 220;
            o.iFrequencyNumber = bNumberInRange
                                     ? static_cast<int8_t>(static_cast<int>(roIn.Pick(21)) - 7)
                                     : static_cast<int8_t>(roIn.U8());
            v.push_back(o);
        }
        oCalls.Header(ro.SetGlonassSlotFrq(v));
        break;
    }
    case 42: {
        RNX_GLOCODPHSBIS o;
        o.dC1C = roIn.Real();
        o.dC1P = roIn.Real();
        o.dC2C = roIn.Real();
        o.dC2P = roIn.Real();
        oCalls.Header(ro.SetGlonassCodPhsBis(o));
        break;
    }
    case 43: {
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
    case 44: oCalls.Header(ro.SetLeapSecondsValue(static_cast<int32_t>(roIn.U8() < 200 ? roIn.Pick(40) : roIn.U32()))); break;
    case 45:
    case 46: {
        const RNX_OBSEVENT oEvent = Event(roIn);
        oCalls.File(ro.WriteEvent(oEvent));
        break;
    }
    case 47: oCalls.Other(ro.Reserved48()); break;
    case 48: {
        // Station changes: with option 0x2 a flag 3 or 4 event acts on the kept station header.
        oCalls.Header(ro.SetStationHeader(StationHeader(roIn)));
        break;
    }
    case 49: {
        RNX_OBSEPOCH oEpoch = Epoch(roIn);
        oEpoch.uFlag = roIn.Code(8);
        oCalls.File(ro.WriteEpochCopy(oEpoch));
        break;
    }
    default: {
        // Several epochs in a row at one rate: long files cheaply.
        for (uint32_t u = 1 + roIn.Pick(30); u > 0; --u) {
            oCalls.File(ro.WriteEpochCopy(Epoch(roIn)));
        }
        break;
    }
    }
}

} // namespace

// Stands outside the unnamed namespace so that the linker can find it. The SBAS driver defines the
// same function, so a program can link only one of the two.
std::unique_ptr<CFuzzWriterDriver> FuzzNewWriterDriver()
{
    return std::unique_ptr<CFuzzWriterDriver>(new CObsWriterDriver());
}
