// rnxcopy for meteorological and auxiliary-data files: every header item and record goes to the
// matching operation of the writer input; every refusal of the writer is printed with the item.

#include <cstdio>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "IRnxWriter.h"
#include "IRnxWriterInputAux.h"
#include "IRnxWriterInputMet.h"
#include "KvoRinex.h"

int CopyMetAux(const std::string& rsInput, const std::string& rsFolder, const std::string& rsName, uint32_t uFileType);

namespace {

// The reader output of the file type handing each item to its writer input.
template <class TOutput, class TInput>
class CMetAuxCopier : public TOutput {
public:
    explicit CMetAuxCopier(TInput& roWriter) : oWriter(roWriter) {}
    virtual ~CMetAuxCopier() = default;

    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override
    {
        return Go("RINEX VERSION / TYPE", oWriter.SetRinexVersionType(r));
    }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override
    {
        return Go("PGM / RUN BY / DATE", oWriter.SetPgmRunByDate(r));
    }
    eRNX_READSTATUS OnComment(const std::string& r) override { return Go("COMMENT", oWriter.AddComment(r)); }
    eRNX_READSTATUS OnMarkerName(const std::string& r) override { return Go("MARKER NAME", oWriter.SetMarkerName(r)); }
    eRNX_READSTATUS OnMarkerNumber(const std::string& r) override
    {
        return Go("MARKER NUMBER", oWriter.SetMarkerNumber(r));
    }
    eRNX_READSTATUS OnObsTypes(const std::vector<uint32_t>& r) override
    {
        return Go("# / TYPES OF OBSERV", oWriter.SetObsTypes(r));
    }
    eRNX_READSTATUS OnSensor(const RNX_SENSOR& r) override { return Go("SENSOR MOD/TYPE/ACC", oWriter.SetSensor(r)); }
    eRNX_READSTATUS OnSensorPosition(const RNX_SENSORPOS& r) override
    {
        return Go("SENSOR POS XYZ/H", oWriter.SetSensorPosition(r));
    }
    eRNX_READSTATUS OnRecord(const RNX_METAUXDATA& r) override
    {
        ++uRecords;
        return Go("data record", oWriter.WriteRecord(r));
    }
    eRNX_READSTATUS OnHeader(const RNX_METAUXHEADER&) override { return eRNX_READ_CONTINUE; }

    unsigned long uRecords = 0;
    unsigned long uRefusals = 0;
    bool bWriteFailed = false;

private:
    // A file that cannot be written ends the copy.
    eRNX_READSTATUS Go(const char* pItem, eRNX_ERROR eResult)
    {
        if (eResult == eRNX_S_OK)
            return eRNX_READ_CONTINUE;
        ++uRefusals;
        std::fprintf(stderr, "writer refused %s: code %u\n", pItem, static_cast<unsigned>(eResult));
        if (eResult == eRNX_E_FILE_WRITE_ERROR) {
            bWriteFailed = true;
            return eRNX_READ_STOP;
        }
        return eRNX_READ_CONTINUE;
    }

    TInput& oWriter;
};

class CMetCopier final : public CMetAuxCopier<IRnxReaderOutputMet, IRnxWriterInputMet> {
public:
    using CMetAuxCopier::CMetAuxCopier;
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved12() override { return eRNX_READ_CONTINUE; }
};

class CAuxCopier final : public CMetAuxCopier<IRnxReaderOutputAux, IRnxWriterInputAux> {
public:
    using CMetAuxCopier::CMetAuxCopier;
    eRNX_READSTATUS Reserved0() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved2() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved13() override { return eRNX_READ_CONTINUE; }
};

class CMetListener : public IRnxErrorListener {
public:
    virtual ~CMetListener() = default;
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

template <class TCopier, class TInput>
int Copy(const std::string& rsInput, TInput* pInput, IRnxWriter* pWriter, CMetListener& roListener,
         const std::string& rsFolder, const std::string& rsName, void (*pRegister)(IRnxReader*, TCopier*))
{
    pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    pInput->SetOutputDirectory(rsFolder);
    pInput->OpenFile(rsName);

    TCopier oCopier(*pInput);
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&roListener);
    pRegister(pReader, &oCopier);
    pReader->SetInputFiles({rsInput});
    const eRNX_ERROR eRead = pReader->Convert();
    ReleaseRnxReader(pReader);
    pInput->Release();
    ReleaseRnxWriter(pWriter);

    std::printf("%s -> %s: %lu records, %lu refusals\n", rsInput.c_str(), rsName.c_str(), oCopier.uRecords,
                oCopier.uRefusals);
    return eRead == eRNX_S_OK && !oCopier.bWriteFailed && roListener.uErrors == 0 ? 0 : 1;
}

} // namespace

int CopyMetAux(const std::string& rsInput, const std::string& rsFolder, const std::string& rsName, uint32_t uFileType)
{
    CMetListener oListener;
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    pWriter->SetErrorListener(&oListener);
    if (uFileType == eRNX_FILETYPE_MET) {
        IRnxWriterInputMet* pInput = nullptr;
        pWriter->CreateInputMet(pInput);
        return Copy<CMetCopier>(rsInput, pInput, pWriter, oListener, rsFolder, rsName,
                                [](IRnxReader* pReader, CMetCopier* pCopier) { pReader->SetOutputMet(pCopier); });
    }
    IRnxWriterInputAux* pInput = nullptr;
    pWriter->CreateInputAux(pInput);
    return Copy<CAuxCopier>(rsInput, pInput, pWriter, oListener, rsFolder, rsName,
                            [](IRnxReader* pReader, CAuxCopier* pCopier) { pReader->SetOutputAux(pCopier); });
}
