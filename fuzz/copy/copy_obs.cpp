// Observation copy: every header item to the matching setter, every epoch and event to the
// writer as it is read, as examples/rnxcopy does.

#include "IRnxReaderOutputObs.h"
#include "IRnxWriterInputObs.h"
#include "fuzz_copy.h"
#include "fuzz_oracle_kinds.h"

namespace {

class CObsCopier : public IRnxReaderOutputObs {
public:
    IRnxWriterInputObs* pWriter = nullptr;
    CFuzzCalls* pCalls = nullptr;
    virtual ~CObsCopier() = default;

    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override
    {
        // A version the reader refuses is delivered all the same; the writer takes the host's number
        // as given, so that the copy cannot be read either (as for a host that asks for one).
        const eRNX_ERROR eResult = pWriter->SetRinexVersionType(r);
        if (eResult == eRNX_S_OK && (!(r.fVersion >= 3.0f && r.fVersion <= 3.04f) || r.uFileType != eRNX_FILETYPE_OBS ||
                                     r.uSatSystem < 1 || r.uSatSystem > 8))
            pCalls->bUnchecked = true;
        return Go(eResult);
    }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override { return Go(pWriter->SetPgmRunByDate(r)); }
    eRNX_READSTATUS OnComment(const std::string& r) override { return Go(pWriter->AddComment(r)); }
    eRNX_READSTATUS OnMarkerName(const std::string& r) override { return Go(pWriter->SetMarkerName(r)); }
    eRNX_READSTATUS OnMarkerNumber(const std::string& r) override { return Go(pWriter->SetMarkerNumber(r)); }
    eRNX_READSTATUS OnMarkerType(const uint32_t& r) override { return Go(pWriter->SetMarkerType(r, "")); }
    eRNX_READSTATUS OnObserverAgency(const std::string& o, const std::string& a) override
    {
        return Go(pWriter->SetObserverAgency(o, a));
    }
    eRNX_READSTATUS OnReceiver(const std::string& n, const std::string& t, const std::string& v) override
    {
        return Go(pWriter->SetReceiver(n, t, v));
    }
    eRNX_READSTATUS OnAntenna(const std::string& n, const std::string& t) override { return Go(pWriter->SetAntenna(n, t)); }
    eRNX_READSTATUS OnApproxPosition(const RNX_APPROXPOSITION& r) override { return Go(pWriter->SetApproxPosition(r)); }
    eRNX_READSTATUS OnAntennaDelta(const RNX_ANTENNADELTA& r) override { return Go(pWriter->SetAntennaDelta(r)); }
    eRNX_READSTATUS OnAntennaPhaseCenter(const RNX_ANTPHASECENTER& r) override
    {
        return Go(pWriter->SetAntennaPhaseCenter(r));
    }
    eRNX_READSTATUS OnAntennaBoresight(const RNX_ANTENNAXYZ& r) override { return Go(pWriter->SetAntennaBoresight(r)); }
    eRNX_READSTATUS OnAntennaZeroDirAzimuth(const double& r) override { return Go(pWriter->SetAntennaZeroDirAzimuth(r)); }
    eRNX_READSTATUS OnAntennaZeroDirXyz(const RNX_ANTENNAXYZ& r) override { return Go(pWriter->SetAntennaZeroDirXyz(r)); }
    eRNX_READSTATUS OnCenterOfMass(const RNX_ANTENNAXYZ& r) override { return Go(pWriter->SetCenterOfMass(r)); }
    eRNX_READSTATUS OnSysObsTypes(const RNX_SYSOBSTYPES& r) override { return Go(pWriter->SetSysObsTypes(r)); }
    eRNX_READSTATUS OnInterval(const double& r) override { return Go(pWriter->SetInterval(r, 0.0)); }
    eRNX_READSTATUS OnTimeOfFirstObs(const RNX_DATETIME&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnTimeOfLastObs(const RNX_DATETIME&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnRcvClockOffsAppl(uint8_t u) override { return Go(pWriter->SetRcvClockOffsApplied(u != 0)); }
    eRNX_READSTATUS OnDcbsApplied(const RNX_CORRAPPLIED& r) override { return Go(pWriter->SetDcbsApplied(r)); }
    eRNX_READSTATUS OnPcvsApplied(const RNX_CORRAPPLIED& r) override { return Go(pWriter->SetPcvsApplied(r)); }
    eRNX_READSTATUS OnPhaseShift(const RNX_PHASESHIFT& r, const double& d) override
    {
        return Go(pWriter->SetPhaseShift(r, d));
    }
    eRNX_READSTATUS OnGlonassSlotFrq(const std::vector<RNX_GLOSLOTFRQ>& r) override
    {
        return Go(pWriter->SetGlonassSlotFrq(r));
    }
    eRNX_READSTATUS OnGlonassCodPhsBis(const RNX_GLOCODPHSBIS& r) override { return Go(pWriter->SetGlonassCodPhsBis(r)); }
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS& r) override { return Go(pWriter->SetLeapSeconds(r)); }
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnNrOfSatellites(const uint8_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnPrnNrOfObs(const RNX_PRNOBSCOUNT&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnEpoch(const RNX_OBSEPOCH& r) override
    {
        return Record(pWriter->WriteEpochCopy(r));
    }
    eRNX_READSTATUS OnEventEpoch(const RNX_OBSEVENT& r) override
    {
        return Record(pWriter->WriteEvent(r));
    }
    eRNX_READSTATUS OnFirstEpochHeader(const RNX_OBSHEADER&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnHeader(const RNX_OBSHEADER&) override { return eRNX_READ_CONTINUE; }

private:
    // Header items and records, noted for the oracle.
    eRNX_READSTATUS Go(eRNX_ERROR eResult, const char* pCall = __builtin_FUNCTION())
    {
        return FuzzCopyGo(*pCalls, true, eResult, pCall);
    }
    eRNX_READSTATUS Record(eRNX_ERROR eResult, const char* pCall = __builtin_FUNCTION())
    {
        return FuzzCopyGo(*pCalls, false, eResult, pCall);
    }
};

class CObsCopyDriver : public CFuzzCopyDriver {
public:
    bool Create(IRnxWriter& roWriter, CFuzzInput& roIn, const std::string& rsFolder) override
    {
        if (!roWriter.CreateInputObs(pInput, 1u << 16) || pInput == nullptr)
            return false;
        const uint8_t uSettings = roIn.U8();
        const uint8_t uPeriod = roIn.U8();
        uint32_t uOptions = 0;
        if (uSettings & 1)
            uOptions |= eRNX_WO_ALL_INDICATORS;
        if (uSettings & 2)
            uOptions |= eRNX_WO_LONG_FILENAMES;
        if (uSettings & 4)
            uOptions |= eRNX_WO_SORT_OBSTYPES;
        if (uSettings & 8)
            uOptions |= eRNX_WO_OBSTYPES_FROM_DATA;
        if (uSettings & 16)
            uOptions |= eRNX_WO_STATION_HEADER;
        pInput->SetOptions(uOptions);
        oCalls.Options(uOptions);
        // rnxcopy's single file, or the writer's own periods and names.
        pInput->SetFilePeriod(uPeriod % 4 == 0 ? eRNX_FILEPERIOD_SINGLE : 1 + uPeriod % 3, static_cast<uint16_t>(uPeriod / 4));
        pInput->SetOutputDirectory(rsFolder);
        if (uSettings & 32)
            oCalls.File(pInput->OpenFile("copy.rnx"));
        // No frequency manager for the copy's writer: until GLONASS slots give it frequencies, no
        // clock offset moves an epoch.
        oAccepted.bClockMovesTimes = false;
        oAccepted.bSatellitesMayGo = (uOptions & (eRNX_WO_OBSTYPES_FROM_DATA | eRNX_WO_STATION_HEADER)) != 0;
        pRecording.reset(new fuzzobs::CRecordingInput(*pInput, oAccepted));
        oCopier.pWriter = pRecording.get();
        oCopier.pCalls = &oCalls;
        return true;
    }

    void Connect(IRnxReader& roReader, uint32_t uOptions, uint32_t uOptions2) override
    {
        oAccepted.SetReaderOptions(uOptions, uOptions2);
        roReader.SetOutputObs(&oCopier);
    }

    void ExpectReport(uint32_t uCode, uint32_t uLabel) override
    {
        oAccepted.ExpectReport(uCode, uLabel, "reading the source gave it");
    }

    void Release() override
    {
        // Must come after the reading, as the copier keeps its own copy of this pointer. Setting
        // it to null makes a repeated call do nothing.
        if (pInput)
            pInput->Release();
        pInput = nullptr;
    }

    void Check(const std::string& rsFolder) override
    {
        FuzzObsKind::Prepare(oAccepted);
        FuzzCheckFiles<FuzzObsKind>(rsFolder, oAccepted, oCalls, "copy");
    }

private:
    IRnxWriterInputObs* pInput = nullptr;
    fuzzobs::CExpected oAccepted;
    std::unique_ptr<fuzzobs::CRecordingInput> pRecording;
    CObsCopier oCopier;
};

} // namespace

std::unique_ptr<CFuzzCopyDriver> FuzzNewCopyDriver()
{
    return std::unique_ptr<CFuzzCopyDriver>(new CObsCopyDriver());
}
