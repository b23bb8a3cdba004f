// rnxcopy: copies a RINEX 3 observation file (meteorological and auxiliary files: copy_met.cpp)
// through the library's reader and writer. Every header
// item goes to the matching setter of the writer input, every epoch and event to the writer as it
// is read; the writer lays out the header in its own label order and ends the file with the
// satellite statistics.
//
//   rnxcopy INPUT OUTPUT

#include <cstdio>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "IRnxWriter.h"
#include "IRnxWriterInputObs.h"
#include "KvoRinex.h"

int CopyMetAux(const std::string& rsInput, const std::string& rsFolder, const std::string& rsName, uint32_t uFileType);

namespace {

// Hands what the reader delivers to the writer input, and counts it.
class CCopier : public IRnxReaderOutputObs {
public:
    explicit CCopier(IRnxWriterInputObs& roWriter) : oWriter(roWriter) {}
    virtual ~CCopier() = default;

    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override { return Go(oWriter.SetRinexVersionType(r)); }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override { return Go(oWriter.SetPgmRunByDate(r)); }
    eRNX_READSTATUS OnComment(const std::string& r) override { return Go(oWriter.AddComment(r)); }
    eRNX_READSTATUS OnMarkerName(const std::string& r) override { return Go(oWriter.SetMarkerName(r)); }
    eRNX_READSTATUS OnMarkerNumber(const std::string& r) override { return Go(oWriter.SetMarkerNumber(r)); }
    eRNX_READSTATUS OnMarkerType(const uint32_t& r) override { return Go(oWriter.SetMarkerType(r, "")); }
    eRNX_READSTATUS OnObserverAgency(const std::string& o, const std::string& a) override
    {
        return Go(oWriter.SetObserverAgency(o, a));
    }
    eRNX_READSTATUS OnReceiver(const std::string& n, const std::string& t, const std::string& v) override
    {
        return Go(oWriter.SetReceiver(n, t, v));
    }
    eRNX_READSTATUS OnAntenna(const std::string& n, const std::string& t) override { return Go(oWriter.SetAntenna(n, t)); }
    eRNX_READSTATUS OnApproxPosition(const RNX_APPROXPOSITION& r) override { return Go(oWriter.SetApproxPosition(r)); }
    eRNX_READSTATUS OnAntennaDelta(const RNX_ANTENNADELTA& r) override { return Go(oWriter.SetAntennaDelta(r)); }
    eRNX_READSTATUS OnAntennaPhaseCenter(const RNX_ANTPHASECENTER& r) override
    {
        return Go(oWriter.SetAntennaPhaseCenter(r));
    }
    eRNX_READSTATUS OnAntennaBoresight(const RNX_ANTENNAXYZ& r) override { return Go(oWriter.SetAntennaBoresight(r)); }
    eRNX_READSTATUS OnAntennaZeroDirAzimuth(const double& r) override { return Go(oWriter.SetAntennaZeroDirAzimuth(r)); }
    eRNX_READSTATUS OnAntennaZeroDirXyz(const RNX_ANTENNAXYZ& r) override { return Go(oWriter.SetAntennaZeroDirXyz(r)); }
    eRNX_READSTATUS OnCenterOfMass(const RNX_ANTENNAXYZ& r) override { return Go(oWriter.SetCenterOfMass(r)); }
    eRNX_READSTATUS OnSysObsTypes(const RNX_SYSOBSTYPES& r) override { return Go(oWriter.SetSysObsTypes(r)); }
    eRNX_READSTATUS OnInterval(const double& r) override { return Go(oWriter.SetInterval(r, 0.0)); }
    // The writer takes the first and last observation times from the epochs it writes.
    eRNX_READSTATUS OnTimeOfFirstObs(const RNX_DATETIME&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnTimeOfLastObs(const RNX_DATETIME&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnRcvClockOffsAppl(uint8_t u) override { return Go(oWriter.SetRcvClockOffsApplied(u != 0)); }
    eRNX_READSTATUS OnDcbsApplied(const RNX_CORRAPPLIED& r) override { return Go(oWriter.SetDcbsApplied(r)); }
    eRNX_READSTATUS OnPcvsApplied(const RNX_CORRAPPLIED& r) override { return Go(oWriter.SetPcvsApplied(r)); }
    eRNX_READSTATUS OnPhaseShift(const RNX_PHASESHIFT& r, const double& d) override
    {
        return Go(oWriter.SetPhaseShift(r, d));
    }
    eRNX_READSTATUS OnGlonassSlotFrq(const std::vector<RNX_GLOSLOTFRQ>& r) override
    {
        return Go(oWriter.SetGlonassSlotFrq(r));
    }
    eRNX_READSTATUS OnGlonassCodPhsBis(const RNX_GLOCODPHSBIS& r) override { return Go(oWriter.SetGlonassCodPhsBis(r)); }
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS& r) override { return Go(oWriter.SetLeapSeconds(r)); }
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t&) override { return eRNX_READ_CONTINUE; }
    // The writer counts the satellites and observations it writes.
    eRNX_READSTATUS OnNrOfSatellites(const uint8_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnPrnNrOfObs(const RNX_PRNOBSCOUNT&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnEpoch(const RNX_OBSEPOCH& r) override
    {
        ++uEpochs;
        return Go(oWriter.WriteEpochCopy(r));
    }
    eRNX_READSTATUS OnEventEpoch(const RNX_OBSEVENT& r) override
    {
        ++uEvents;
        return Go(oWriter.WriteEvent(r));
    }
    eRNX_READSTATUS OnFirstEpochHeader(const RNX_OBSHEADER&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnHeader(const RNX_OBSHEADER&) override { return eRNX_READ_CONTINUE; }

    unsigned long uEpochs = 0;
    unsigned long uEvents = 0;
    bool bWriteFailed = false;

private:
    // A file that cannot be written ends the copy; other refusals have been reported already.
    eRNX_READSTATUS Go(eRNX_ERROR eResult)
    {
        if (eResult == eRNX_E_FILE_WRITE_ERROR) {
            bWriteFailed = true;
            return eRNX_READ_STOP;
        }
        return eRNX_READ_CONTINUE;
    }

    IRnxWriterInputObs& oWriter;
};

class CPrintingListener : public IRnxErrorListener {
public:
    virtual ~CPrintingListener() = default;
    eRNX_ERROR OnError(const eRNX_ERROR& reCode, const std::string& rsName) override
    {
        std::fprintf(stderr, "%s: error %u\n", rsName.c_str(), static_cast<unsigned>(reCode));
        ++uErrors;
        return eRNX_S_OK;
    }
    eRNX_ERROR OnMessage(const RNX_ERRORINFO& roInfo) override
    {
        std::fprintf(stderr, "%s:%u: code %u (label %u)\n", roInfo.sFileName.c_str(),
                     static_cast<unsigned>(roInfo.uLineNumber), static_cast<unsigned>(roInfo.uCode),
                     static_cast<unsigned>(roInfo.uLabel));
        return eRNX_S_OK;
    }
    unsigned long uErrors = 0;
};

// Splits a path into its folder and file name.
void SplitPath(const std::string& rsPath, std::string& rsFolder, std::string& rsName)
{
    const size_t uSlash = rsPath.find_last_of("/\\");
    rsFolder = uSlash == std::string::npos ? std::string(".") : rsPath.substr(0, uSlash);
    rsName = uSlash == std::string::npos ? rsPath : rsPath.substr(uSlash + 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: rnxcopy INPUT OUTPUT\n");
        return 2;
    }
    const std::string sInput = argv[1];
    std::string sFolder, sName;
    SplitPath(argv[2], sFolder, sName);

    RNX_RINEXVERSIONTYPE2 oType;
    const eRNX_ERROR eIdentified = IdentifyFile(sInput, oType);
    if (eIdentified == eRNX_S_OK && IsRinexFileSupported(oType) &&
        (oType.uFileType == eRNX_FILETYPE_MET || oType.uFileType == eRNX_FILETYPE_AUX))
        return CopyMetAux(sInput, sFolder, sName, oType.uFileType);
    if (eIdentified != eRNX_S_OK || oType.uFileType != eRNX_FILETYPE_OBS || !IsRinexFileSupported(oType)) {
        std::fprintf(stderr, "%s: not a supported RINEX observation file (code %u)\n", sInput.c_str(),
                     static_cast<unsigned>(eIdentified));
        return 1;
    }

    CPrintingListener oListener;
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    pWriter->SetErrorListener(&oListener);
    IRnxWriterInputObs* pInput = nullptr;
    pWriter->CreateInputObs(pInput, 1u << 16);
    // One output file, with indicators for every observation as receivers write them.
    pInput->SetOptions(eRNX_WO_ALL_INDICATORS);
    pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    pInput->SetOutputDirectory(sFolder);
    pInput->OpenFile(sName);

    CCopier oCopier(*pInput);
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&oListener);
    pReader->SetOutputObs(&oCopier);
    pReader->SetInputFiles({sInput});
    const eRNX_ERROR eRead = pReader->Convert();
    ReleaseRnxReader(pReader);

    // Releasing the input finishes the file: INTERVAL and TIME OF LAST OBS, satellite statistics.
    pInput->Release();
    ReleaseRnxWriter(pWriter);

    std::printf("%s -> %s: %lu epochs, %lu events\n", sInput.c_str(), argv[2], oCopier.uEpochs, oCopier.uEvents);
    return eRead == eRNX_S_OK && !oCopier.bWriteFailed && oListener.uErrors == 0 ? 0 : 1;
}
