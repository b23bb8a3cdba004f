// rnxcopy for SBAS broadcast files: every header item and message record goes to the SBAS writer
// input as it is read; every refusal of the writer is printed.

#include <cstdio>
#include <string>

#include "IRnxReader.h"
#include "IRnxWriter.h"
#include "IRnxWriterInputSbas.h"
#include "KvoRinex.h"

namespace {

class CSbasCopier : public IRnxReaderOutputSbas {
public:
    explicit CSbasCopier(IRnxWriterInputSbas& roWriter) : oWriter(roWriter) {}
    virtual ~CSbasCopier() = default;

    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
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
    eRNX_READSTATUS OnRecIndexTypeVers(const RNX_RECINDEXTYPEVERS& r) override
    {
        return Go("REC INDEX/TYPE/VERS", oWriter.SetRecIndexTypeVers(r));
    }
    eRNX_READSTATUS OnRecord(const RNX_SBASRECORD& r) override
    {
        ++uRecords;
        return Go("record", oWriter.WriteRecord(r));
    }
    eRNX_READSTATUS OnFirstRecordHeader(const RNX_SBASHEADER&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnHeader(const RNX_SBASHEADER&) override { return eRNX_READ_CONTINUE; }

    unsigned long uRecords = 0;
    unsigned long uRefusals = 0;
    bool bWriteFailed = false;

private:
    // A file that cannot be written ends the copy; every other refusal is printed and the copy goes on.
    eRNX_READSTATUS Go(const char* pItem, eRNX_ERROR eResult)
    {
        if (eResult == eRNX_S_OK)
            return eRNX_READ_CONTINUE;
        ++uRefusals;
        std::fprintf(stderr, "writer refused %s %lu: code %u\n", pItem, uRecords, static_cast<unsigned>(eResult));
        if (eResult == eRNX_E_FILE_WRITE_ERROR) {
            bWriteFailed = true;
            return eRNX_READ_STOP;
        }
        return eRNX_READ_CONTINUE;
    }

    IRnxWriterInputSbas& oWriter;
};

} // namespace

// Copies an SBAS broadcast file into one output file; false when reading, a refusal or a write failed.
bool CopySbas(const std::string& rsInput, const std::string& rsFolder, const std::string& rsName,
              IRnxErrorListener& roListener)
{
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    pWriter->SetErrorListener(&roListener);
    IRnxWriterInputSbas* pInput = nullptr;
    pWriter->CreateInputSbas(pInput);
    pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    pInput->SetOutputDirectory(rsFolder);
    const bool bOpened = pInput->OpenFile(rsName) == eRNX_S_OK;

    CSbasCopier oCopier(*pInput);
    eRNX_ERROR eRead = eRNX_S_OK;
    if (bOpened) {
        IRnxReader* pReader = nullptr;
        GetNewRnxReader(pReader);
        pReader->SetErrorListener(&roListener);
        pReader->SetOutputSbas(&oCopier);
        pReader->SetInputFiles({rsInput});
        eRead = pReader->Convert();
        ReleaseRnxReader(pReader);
    }
    pInput->Release();
    ReleaseRnxWriter(pWriter);

    std::printf("%s -> %s/%s: %lu records, %lu refused\n", rsInput.c_str(), rsFolder.c_str(), rsName.c_str(),
                oCopier.uRecords, oCopier.uRefusals);
    return bOpened && eRead == eRNX_S_OK && oCopier.uRefusals == 0;
}
