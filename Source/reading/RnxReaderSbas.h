#ifndef KVORINEX_RNXREADERSBAS_H
#define KVORINEX_RNXREADERSBAS_H

#include <cstdint>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "RnxReaderBase.h"
#include "RnxRecords.h"

// Reads one RINEX 2.10 SBAS broadcast file into the host's IRnxReaderOutputSbas. With eRNX_RO_DOM
// the header is kept in memory and delivered whole instead of the records.
class CRnxReaderSbas : public CRnxReaderBase {
public:
    CRnxReaderSbas();
    ~CRnxReaderSbas() override;

    CRnxReaderSbas(const CRnxReaderSbas&) = delete;
    CRnxReaderSbas& operator=(const CRnxReaderSbas&) = delete;

    void SetOutput(IRnxReaderOutputSbas* pOutputSbas)
    {
        pOutput = pOutputSbas;
        SetOutputPointer(pOutputSbas);
    }

protected:
    eRNX_ERROR Begin(uint32_t& ruStatus) override;
    void Finish(uint32_t& ruStatus) override;
    eRNX_ERROR InterpretLabel(const std::string& rsLine, eRNX_LABEL eLabel, CRnxLineReader* pLineReader,
                              RNX_ERRORINFO& roInfo, uint32_t& ruStatus) override;
    void CheckHeader(uint32_t& ruStatus, RNX_ERRORINFO& roInfo) override;
    void NotifyState(uint32_t& ruStatus, const uint32_t& ruSection) override;

public:
    eRNX_ERROR ReadRecIndexTypeVers(const std::string& rsLine, uint32_t& ruStatus);
    eRNX_ERROR ReadDataRecord(const std::string& rsLine, uint32_t& ruStatus, RNX_ERRORINFO& roInfo,
                              CRnxLineReader& roLineReader);

private:
    bool IsDom() const { return (uOptions & eRNX_RO_DOM) != 0; }
    // With an output: status 0, then the output's answer unless silent.
    template <typename Call>
    void Deliver(uint32_t& ruStatus, Call&& fCall)
    {
        if (pOutput == nullptr)
            return;
        ruStatus = eRNX_READ_CONTINUE;
        if (!IsSilent())
            ruStatus = fCall(*pOutput);
    }

    // One member per label.
    eRNX_ERROR InterpretVersionType(const std::string& rsLine, uint32_t& ruStatus);
    eRNX_ERROR InterpretProgram(const std::string& rsLine, uint32_t& ruStatus);
    eRNX_ERROR InterpretComment(const std::string& rsLine, uint32_t& ruStatus);

    // The message lines of the record being read; 105 when the record ends short.
    eRNX_ERROR ReadMessageLines(int64_t& riByteCount, RNX_ERRORINFO& roInfo, CRnxLineReader& roLineReader);
    // Passes over the message lines of a record that is not delivered.
    eRNX_ERROR SkipMessageLines(int64_t iByteCount, CRnxLineReader& roLineReader);
    // The header's epochs and record count follow a record read in DOM mode; true for its first.
    bool CountRecord();

public:
    // Fields, in this order after the base.
    IRnxReaderOutputSbas* pOutput = nullptr;        // not owned
    std::vector<RNX_RECINDEXTYPEVERS> vReceivers;   // entries of this source, one per index
    RNX_SBASHEADER oHeader;                         // in-memory header of DOM mode

private:
    RNX_SBASRECORD oRecord;    // the record being read
    std::string sRecordLine;   // message-line buffer (the loop's line is in use meanwhile)
};

#endif
