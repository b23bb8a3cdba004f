// rnxcopy for SBAS broadcast files: every header item and message record goes to the SBAS writer
// input as it is read.

#include <string>

#include "IRnxWriterInputSbas.h"
#include "rnxcopy.h"

namespace {

class CSbasCopier : public IRnxReaderOutputSbas, public CCopyTally {
public:
    explicit CSbasCopier(IRnxWriterInputSbas& roWriter) : oWriter(roWriter) {}
    virtual ~CSbasCopier() = default;

    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override
    {
        return TakeItem("SetRinexVersionType", oWriter.SetRinexVersionType(r), "RINEX VERSION / TYPE");
    }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override
    {
        return TakeItem("SetPgmRunByDate", oWriter.SetPgmRunByDate(r), "PGM / RUN BY / DATE");
    }
    eRNX_READSTATUS OnComment(const std::string& r) override
    {
        return TakeItem("AddComment", oWriter.AddComment(r), "COMMENT");
    }
    eRNX_READSTATUS OnRecIndexTypeVers(const RNX_RECINDEXTYPEVERS& r) override
    {
        return TakeItem("SetRecIndexTypeVers", oWriter.SetRecIndexTypeVers(r), "REC INDEX/TYPE/VERS");
    }
    eRNX_READSTATUS OnRecord(const RNX_SBASRECORD& r) override
    {
        ++uRecords;
        return Take("WriteRecord", oWriter.WriteRecord(r), [&r] {
            return "record of PRN " + std::to_string(r.uSatelliteNumber) + " at " + rnxexample::EpochText(r.oEpoch);
        });
    }
    eRNX_READSTATUS OnFirstRecordHeader(const RNX_SBASHEADER&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnHeader(const RNX_SBASHEADER&) override { return eRNX_READ_CONTINUE; }

private:
    IRnxWriterInputSbas& oWriter;
};

} // namespace

CCopyResult CopySbas(const CCopyJob& roJob)
{
    CCopyResult oResult;
    oResult.uVersionCode = eRNX_VERSION_210;   // the only version the writer writes
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    IRnxWriterInputSbas* pInput = nullptr;
    if (pWriter != nullptr)
        pWriter->SetErrorListener(&roJob.roWriteListener);
    if (pWriter == nullptr || !pWriter->CreateInputSbas(pInput) || pInput == nullptr) {
        ReleaseRnxWriter(pWriter);
        oResult.eFinish = eRNX_E_FILE_WRITE_ERROR;
        return oResult;
    }
    pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    oResult.eFinish = pInput->SetOutputDirectory(roJob.sFolder);
    if (oResult.eFinish == eRNX_S_OK)
        oResult.eFinish = pInput->OpenFile(roJob.sName);

    CSbasCopier oCopier(*pInput);
    oCopier.pReport = stderr;
    if (oResult.eFinish == eRNX_S_OK)
        oResult.eRead = ReadInto(roJob, [&](IRnxReader& roReader) { roReader.SetOutputSbas(&oCopier); });
    if (oResult.eFinish == eRNX_S_OK)
        oResult.eFinish = pInput->Flush();
    pInput->Release();
    ReleaseRnxWriter(pWriter);
    oResult.oTally = oCopier;
    return oResult;
}
