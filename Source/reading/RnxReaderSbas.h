#ifndef KVORINEX_RNXREADERSBAS_H
#define KVORINEX_RNXREADERSBAS_H

#include <cstdint>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "RnxReaderOf.h"
#include "RnxRecords.h"

// Reads one RINEX 2.10 SBAS broadcast file into the host's IRnxReaderOutputSbas. With eRNX_RO_DOM
// the header is kept in memory and delivered whole instead of the records.
class CRnxReaderSbas : public CRnxReaderOf<IRnxReaderOutputSbas, RNX_SBASHEADER> {
public:
    CRnxReaderSbas();
    ~CRnxReaderSbas() override;

    CRnxReaderSbas(const CRnxReaderSbas&) = delete;
    CRnxReaderSbas& operator=(const CRnxReaderSbas&) = delete;

protected:
    void Finish(uint32_t& ruStatus) override;
    eRNX_ERROR InterpretLabel(const std::string& rsLine, eRNX_LABEL eLabel, CRnxLineReader* pLineReader,
                              RNX_ERRORINFO& roInfo, uint32_t& ruStatus) override;
    void CheckHeader(uint32_t& ruStatus, RNX_ERRORINFO& roInfo) override;
    // A creation date in local time is taken as GPS time.
    void AdjustProgram(RNX_PGMRUNBYDATE& roProgram) const override;

    // ---- one member per label of SBAS files ----
    eRNX_ERROR ReadRecIndexTypeVers(const LabelLine& roLine);
    eRNX_ERROR ReadDataRecord(const LabelLine& roLine);

private:
    // The message lines of the record being read; 105 when the record ends short.
    eRNX_ERROR ReadMessageLines(int64_t& riByteCount, RNX_ERRORINFO& roInfo, CRnxLineReader& roLineReader);
    // Passes over the message lines of a record that is not delivered.
    eRNX_ERROR SkipMessageLines(int64_t iByteCount, CRnxLineReader& roLineReader);
    // The header's epochs and record count follow a record read in DOM mode; the first record's
    // header goes to pfnFirst before that record is counted.
    void CountRecord(uint32_t& ruStatus,
                     eRNX_READSTATUS (IRnxReaderOutputSbas::*pfnFirst)(const RNX_SBASHEADER&));

public:
    // Fields, in this order after the base (output and header: CRnxReaderOf).
    std::vector<RNX_RECINDEXTYPEVERS> vReceivers;   // entries of this source, one per index

private:
    RNX_SBASRECORD oRecord;    // the record being read
    std::string sRecordLine;   // message-line buffer (the loop's line is in use meanwhile)
};

#endif
