// rnxcopy: copies a RINEX 3 observation file through the library's reader and writer with the
// copier of examples/common: every header item goes to the matching setter of the writer input,
// every epoch and event to the writer as it is read, in the input's version or the lowest one that
// carries all its systems; the writer lays out the header in its own label order and ends the file
// with the satellite statistics. Every message of the reader and the
// writer and every refusal of the writer is printed; the exit code is 1 when anything read did not
// reach the copy (a refusal, or fewer epochs, satellite records or values when the copy is read
// back) or nothing was read.
// Other file types have a file each (copy_*.cpp).
//
//   rnxcopy INPUT OUTPUT

#include <cstdio>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "IRnxWriter.h"
#include "IRnxWriterInputObs.h"
#include "KvoRinex.h"
#include "obs_copier.h"

// SBAS broadcast files (copy_sbas.cpp).
bool CopySbas(const std::string& rsInput, const std::string& rsFolder, const std::string& rsName,
              IRnxErrorListener& roListener);

int CopyMetAux(const std::string& rsInput, const std::string& rsFolder, const std::string& rsName, uint32_t uFileType);

namespace {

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
        // An error code (not a warning) means something was refused.
        if (roInfo.uCode != eRNX_S_OK && roInfo.uCode < eRNX_W_HEADER_LABEL_UNKNOWN)
            ++uErrors;
        return eRNX_S_OK;
    }
    unsigned long uErrors = 0;   // errors, and messages with an error code
};

// Counts the data of a file, to compare a copy with what was read.
class CDataCounter : public CContinueOutputObs {
public:
    eRNX_READSTATUS OnEpoch(const RNX_OBSEPOCH& r) override
    {
        ++uEpochs;
        uSatellites += r.vSatellites.size();
        for (const RNX_SATOBS& roSatellite : r.vSatellites)
            uValues += roSatellite.vValues.size();
        return eRNX_READ_CONTINUE;
    }
    unsigned long uEpochs = 0, uSatellites = 0, uValues = 0;
};

// The version and the systems of a file's header.
class CHeaderScan : public CContinueOutputObs {
public:
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override
    {
        fVersion = r.fVersion;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnSysObsTypes(const RNX_SYSOBSTYPES& r) override
    {
        vSystems.push_back(r.uSystem);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnEpoch(const RNX_OBSEPOCH&) override { return eRNX_READ_STOP; }
    eRNX_READSTATUS OnEventEpoch(const RNX_OBSEVENT&) override { return eRNX_READ_STOP; }
    float fVersion = 0.0f;
    std::vector<uint32_t> vSystems;
};

class CQuietListener : public IRnxErrorListener {
public:
    eRNX_ERROR OnError(const eRNX_ERROR&, const std::string&) override { return eRNX_S_OK; }
    eRNX_ERROR OnMessage(const RNX_ERRORINFO&) override { return eRNX_S_OK; }
};

// Reads one file into the output given.
eRNX_ERROR Read(const std::string& rsPath, IRnxReaderOutputObs& roOutput, IRnxErrorListener& roListener)
{
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&roListener);
    pReader->SetOutputObs(&roOutput);
    pReader->SetInputFiles({rsPath});
    const eRNX_ERROR eResult = pReader->Convert();
    ReleaseRnxReader(pReader);
    return eResult;
}

// The input's version, or the lowest one that carries every system of the input: BeiDou and QZSS
// came with 3.02, NavIC/IRNSS with 3.03.
float VersionToWrite(const std::string& rsInput)
{
    CHeaderScan oScan;
    CQuietListener oQuiet;
    Read(rsInput, oScan, oQuiet);
    float fVersion = oScan.fVersion;
    for (uint32_t uSystem : oScan.vSystems) {
        if ((uSystem == eRNX_SYS_BEIDOU || uSystem == eRNX_SYS_QZSS) && fVersion < 3.015f)
            fVersion = 3.02f;
        if (uSystem == eRNX_SYS_IRNSS && fVersion < 3.025f)
            fVersion = 3.03f;
    }
    return fVersion;
}

// Splits a path into its folder and file name.
void SplitPath(const std::string& rsPath, std::string& rsFolder, std::string& rsName)
{
    const size_t uSlash = rsPath.find_last_of("/\\");
    rsFolder = uSlash == std::string::npos ? std::string(".") : rsPath.substr(0, uSlash);
    rsName = uSlash == std::string::npos ? rsPath : rsPath.substr(uSlash + 1);
}

} // namespace

// copy_nav.cpp
int CopyNavigationFile(const std::string& rsInput, const RNX_RINEXVERSIONTYPE2& roType, const std::string& rsFolder,
                       const std::string& rsName, const std::string& rsOutput);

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
    if (eIdentified == eRNX_S_OK && oType.uFileType == eRNX_FILETYPE_NAV && IsRinexFileSupported(oType))
        return CopyNavigationFile(sInput, oType, sFolder, sName, argv[2]);
    if (eIdentified == eRNX_S_OK && oType.uFileType == eRNX_FILETYPE_SBAS && IsRinexFileSupported(oType)) {
        CPrintingListener oSbasListener;
        const bool bCopied = CopySbas(sInput, sFolder, sName, oSbasListener);
        return bCopied && oSbasListener.uErrors == 0 ? 0 : 1;
    }
    if (eIdentified == eRNX_S_OK && IsRinexFileSupported(oType) &&
        (oType.uFileType == eRNX_FILETYPE_MET || oType.uFileType == eRNX_FILETYPE_AUX))
        return CopyMetAux(sInput, sFolder, sName, oType.uFileType);
    if (eIdentified != eRNX_S_OK || oType.uFileType != eRNX_FILETYPE_OBS || !IsRinexFileSupported(oType)) {
        std::fprintf(stderr, "%s: not a supported RINEX observation, navigation or SBAS file (code %u)\n", sInput.c_str(),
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

    CObsCopier oCopier(*pInput);
    oCopier.fVersion = VersionToWrite(sInput);
    const eRNX_ERROR eRead = Read(sInput, oCopier, oListener);

    // Releasing the input finishes the file: INTERVAL and TIME OF LAST OBS, satellite statistics.
    pInput->Release();
    ReleaseRnxWriter(pWriter);

    std::printf("%s -> %s: %lu epochs, %lu events\n", sInput.c_str(), argv[2], oCopier.uRecords, oCopier.uEvents);
    bool bComplete = eRead == eRNX_S_OK && !oCopier.bWriteFailed && oListener.uErrors == 0;
    for (const CopyRefusal& roRefusal : oCopier.vRefusals)
        std::fprintf(stderr, "%s: %s refused (code %u)\n", argv[2], roRefusal.sCall.c_str(),
                     static_cast<unsigned>(roRefusal.eCode));
    bComplete = bComplete && oCopier.vRefusals.empty();
    if (oCopier.uHeaderItems == 0 && oCopier.uRecords == 0 && oCopier.uEvents == 0) {
        std::fprintf(stderr, "%s: nothing was read, nothing copied\n", sInput.c_str());
        bComplete = false;
    }

    // The copy holds every epoch, satellite record and value that was read.
    CDataCounter oCopy;
    CQuietListener oQuiet;
    Read(argv[2], oCopy, oQuiet);
    if (oCopy.uEpochs != oCopier.uRecords || oCopy.uSatellites != oCopier.uSatellites ||
        oCopy.uValues != oCopier.uValues) {
        std::fprintf(stderr, "%s: holds %lu epochs, %lu satellite records, %lu values of %lu, %lu, %lu read\n",
                     argv[2], oCopy.uEpochs, oCopy.uSatellites, oCopy.uValues, oCopier.uRecords,
                     oCopier.uSatellites, oCopier.uValues);
        bComplete = false;
    }
    return bComplete ? 0 : 1;
}
