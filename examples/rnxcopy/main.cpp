// rnxcopy: copies a RINEX 3 observation file through the library's reader and writer with the
// copier of examples/common: every header item goes to the matching setter of the writer input,
// every epoch and event to the writer as it is read; the writer lays out the header in its own
// label order and ends the file with the satellite statistics. Other file types have a file each
// (copy_*.cpp).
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

    std::printf("%s -> %s: %lu epochs, %lu events\n", sInput.c_str(), argv[2], oCopier.uRecords, oCopier.uEvents);
    return eRead == eRNX_S_OK && !oCopier.bWriteFailed && oListener.uErrors == 0 ? 0 : 1;
}
