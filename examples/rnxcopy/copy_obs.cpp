// rnxcopy for observation files, with the copier of examples/common: every header item goes to the
// matching setter of the writer input, every epoch and event to the writer as it is read; the writer
// lays out the header in its own label order and ends the file with the satellite statistics.
//
// The input is read with the copier's reader options, so that zero values that carry a signal
// strength, ionosphere values and cells holding only indicators are copied too; the copier forwards
// the input's scale factors itself. The same read gathers the summary of the input.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "IRnxWriterInputObs.h"
#include "obs_copier.h"
#include "rnxcopy.h"

namespace {

// What the input holds, seen by the copier's read. That read delivers more values than a plain read,
// which leaves out ionosphere values and every value whose cell reads zero; the summary counts what a
// plain read delivers, so that it compares with the summary of the copy. A cell that reads zero is
// delivered as zero less the phase shift applied to it. Where more than one shift may apply to a cell
// (or a shift line was refused, whose shifts are not delivered), a delivered value may or may not
// come from a zero cell: the summary is then unsure, and rnxcopy counts the input by a plain read.
class CObsInputSummary final : public rnxexample::CObsSummary {
public:
    CObsInputSummary(const CCopyJob& roJob, uint32_t uVersionCode)
        : uInputCode(roJob.oType.uVersionCode), uKnown(roJob.uSystems), uCopyCode(uVersionCode)
    {
    }

    bool bAgain = false;    // the input holds a system that the copy's version cannot carry
    bool bUnsure = false;   // the value count may differ from a plain read's

    // A report on a shift line: shifts may apply that were not delivered.
    void ShiftLineRefused() { bUnsure = true; }

    eRNX_READSTATUS OnSysObsTypes(const RNX_SYSOBSTYPES& r) override
    {
        CObsSummary::OnSysObsTypes(r);
        return Check();
    }
    eRNX_READSTATUS OnEpoch(const RNX_OBSEPOCH& r) override
    {
        CObsSummary::OnEpoch(r);
        return Check();
    }
    eRNX_READSTATUS OnPhaseShift(const RNX_PHASESHIFT& r, const double& d) override
    {
        // A shift not given is not applied. Beside a shift far beyond a phase cycle, a cell's
        // smallest value would vanish.
        const double dShift = std::isnan(d) ? 0.0 : d;
        if (!(std::fabs(dShift) < 1e6))
            bUnsure = true;
        vShifts.push_back({r, dShift});
        bool bKnown = dShift == 0.0;
        for (const double dZero : vZeroValues)
            bKnown = bKnown || dZero == -dShift;
        if (!bKnown)
            vZeroValues.push_back(-dShift);
        return CObsSummary::OnPhaseShift(r, d);
    }

protected:
    unsigned long CountedValues(const RNX_SATOBS& roSatellite) override
    {
        unsigned long uCount = 0;
        for (const RNX_OBSVALUE& roValue : roSatellite.vValues) {
            if (roValue.oCode.uType == eRNX_OBSTYPE_I)
                continue;
            // Without a signal strength a value is delivered only when its cell does not read zero.
            if (roValue.uSSI == 0 || !MayBeZeroCell(roValue.dValue) || !ZeroCell(roSatellite, roValue))
                ++uCount;
        }
        return uCount;
    }

private:
    struct Shift {
        RNX_PHASESHIFT oShift;
        double dShift;
    };

    eRNX_READSTATUS Check()
    {
        if (CopyVersionCode(uInputCode, uKnown | SystemMask()) == uCopyCode)
            return eRNX_READ_CONTINUE;
        bAgain = true;
        return eRNX_READ_STOP;
    }
    bool MayBeZeroCell(double dValue) const
    {
        if (dValue == 0.0)
            return true;
        for (const double dZero : vZeroValues)
            if (dValue == dZero)
                return true;
        return false;
    }
    // Whether the value comes from a cell that reads zero, from the shifts that apply to its cell.
    bool ZeroCell(const RNX_SATOBS& roSatellite, const RNX_OBSVALUE& roValue)
    {
        std::vector<double> vApplying;
        bool bCovered = false;
        for (const Shift& roShift : vShifts) {
            const std::vector<uint8_t>& rvSatellites = roShift.oShift.vSatellites;
            if (roShift.oShift.uSystem != roSatellite.uSystem || !(roShift.oShift.oCode == roValue.oCode))
                continue;
            bool bListed = rvSatellites.empty();
            for (const uint8_t uSatellite : rvSatellites)
                bListed = bListed || uSatellite == roSatellite.uSatellite;
            if (!bListed)
                continue;
            bCovered = true;
            bool bKnown = false;
            for (const double dShift : vApplying)
                bKnown = bKnown || dShift == roShift.dShift;
            if (!bKnown)
                vApplying.push_back(roShift.dShift);
        }
        if (!bCovered)
            vApplying.push_back(0.0);
        if (vApplying.size() == 1)
            return roValue.dValue == -vApplying[0];
        for (const double dShift : vApplying)
            if (roValue.dValue == -dShift)
                bUnsure = true;
        return false;
    }

    uint32_t uInputCode, uKnown, uCopyCode;
    std::vector<Shift> vShifts;
    std::vector<double> vZeroValues;   // what a zero cell may be delivered as, beside zero
};

// Hands the reports of reading the input on and tells the summary of a refused shift line (a header
// without one is no refusal).
class CShiftReports : public IRnxErrorListener {
public:
    CShiftReports(IRnxErrorListener& roNext, CObsInputSummary& roSummary) : oNext(roNext), oSummary(roSummary) {}
    virtual ~CShiftReports() = default;
    eRNX_ERROR OnError(const eRNX_ERROR& reCode, const std::string& rsName) override { return oNext.OnError(reCode, rsName); }
    eRNX_ERROR OnMessage(const RNX_ERRORINFO& roInfo) override
    {
        if ((roInfo.uLabel == eLABEL_SYS_PHASE_SHIFT || roInfo.uLabel == eLABEL_SYS_PHASE_SHIFTS) &&
            roInfo.uCode != eRNX_W_HEADER_DATA_MISSING)
            oSummary.ShiftLineRefused();
        return oNext.OnMessage(roInfo);
    }

private:
    IRnxErrorListener& oNext;
    CObsInputSummary& oSummary;
};

} // namespace

CCopyResult CopyObs(const CCopyJob& roJob)
{
    CCopyResult oResult;
    oResult.uVersionCode = CopyVersionCode(roJob.oType.uVersionCode, roJob.uSystems);
    oResult.uSystems = roJob.uSystems;
    std::unique_ptr<CObsInputSummary> pSummary(new CObsInputSummary(roJob, oResult.uVersionCode));
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    IRnxWriterInputObs* pInput = nullptr;
    if (pWriter != nullptr) {
        pWriter->SetErrorListener(&roJob.roWriteListener);
        if (oResult.uVersionCode >= eRNX_VERSION_300 && oResult.uVersionCode <= eRNX_VERSION_304)
            pWriter->SetRinexVersion(static_cast<eRNX_RINEXVERSION>(
                oResult.uVersionCode < eRNX_VERSION_301 ? eRNX_VERSION_301 : oResult.uVersionCode));
    }
    if (pWriter == nullptr || !pWriter->CreateInputObs(pInput, 1u << 16) || pInput == nullptr) {
        ReleaseRnxWriter(pWriter);
        oResult.eFinish = eRNX_E_FILE_WRITE_ERROR;
        oResult.pInput = std::move(pSummary);
        return oResult;
    }
    pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    // Indicators for every observation, as receivers write them.
    pInput->SetOptions(eRNX_WO_ALL_INDICATORS);
    oResult.eFinish = OpenIn(*pInput, roJob);

    // What the writer accepts is noted, to be compared with what the copy reads back.
    readback::CExpectedObs oExpected;
    if (oResult.uVersionCode != roJob.oType.uVersionCode)
        oExpected.ExpectReport(eRNX_W_HEADER_DATA_MISSING, 0,
                               "the copy's later version asks for labels that the input's version has not");
    readback::CRecordingInputObs oRecording(*pInput, oExpected);
    CObsCopier oCopier(oRecording, pSummary.get(), VersionNumber(oResult.uVersionCode));
    oCopier.pReport = roJob.pReport;
    bool bRead = false;
    if (oResult.eFinish == eRNX_S_OK) {
        IRnxReader* pReader = nullptr;
        GetNewRnxReader(pReader);
        if (pReader == nullptr) {
            oResult.eRead = eRNX_E_FILE_READ_ERROR;
        } else {
            CLackingLabels oLacking(roJob.roReadListener, oExpected);
            CShiftReports oListener(oLacking, *pSummary);
            pReader->SetErrorListener(&oListener);
            pReader->SetOptions(CObsCopier::kReaderOptions);
            // The copy is read back as the input was read.
            oExpected.SetReaderOptions(CObsCopier::kReaderOptions);
            AttachCopier(*pReader, &oCopier);
            pReader->SetInputFiles({roJob.sInput});
            oResult.eRead = pReader->Convert();
            bRead = true;
            ReleaseRnxReader(pReader);
        }
        // Writes INTERVAL and TIME OF LAST OBS in place; the release adds the satellite statistics.
        if (!pSummary->bAgain)
            oResult.eFinish = pInput->Flush(true);
    }
    pInput->Release();
    ReleaseRnxWriter(pWriter);
    oResult.oTally = oCopier;
    oResult.bAgain = pSummary->bAgain;
    oResult.uSystems |= pSummary->SystemMask();
    oResult.bInputWhole = bRead && !pSummary->bAgain && !oResult.oTally.bWriteFailed && !pSummary->bUnsure;
    oResult.pInput = std::move(pSummary);
    if (!oResult.bAgain && oResult.eFinish == eRNX_S_OK && !oResult.oTally.bWriteFailed) {
        oResult.bReadBack = true;
        oResult.oReadBack = readback::CompareObs(roJob.sFolder + "/" + roJob.sName, oExpected);
    }
    return oResult;
}
