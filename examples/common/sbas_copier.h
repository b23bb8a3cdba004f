#ifndef KVORINEX_EXAMPLES_SBAS_COPIER_H
#define KVORINEX_EXAMPLES_SBAS_COPIER_H

// Copies an SBAS broadcast file from the reader to the writer: every header item and message record
// goes to the SBAS writer input as it is read. Refusals are kept in the tally.

#include <string>

#include "IRnxReader.h"
#include "IRnxWriterInputSbas.h"
#include "copy_tally.h"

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

#endif
