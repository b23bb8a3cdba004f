#ifndef KVORINEX_RNXREADERMET_H
#define KVORINEX_RNXREADERMET_H

#include <cstdint>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "RnxReaderBase.h"
#include "RnxRecords.h"

// Reads meteorological (2.00-3.04) and auxiliary-data (2.11, 2.20, 3.00-3.04) files into the host's
// output of the file type. The two readers are one body: the output interface is the template
// argument, the file type (fixed at construction) selects the type table and the line layouts.
template <class TOutput>
class CRnxReaderMetAux : public CRnxReaderBase {
public:
    explicit CRnxReaderMetAux(uint32_t uReaderFileType) : CRnxReaderBase(uReaderFileType) {}
    CRnxReaderMetAux(const CRnxReaderMetAux&) = delete;
    CRnxReaderMetAux& operator=(const CRnxReaderMetAux&) = delete;

    void SetOutput(TOutput* pOutputOfType)
    {
        pOutput = pOutputOfType;
        SetOutputPointer(pOutputOfType);
    }

    eRNX_ERROR ReadTypesOfObserv(const std::string& rsLine, uint32_t& ruStatus, RNX_ERRORINFO& roInfo,
                                 CRnxLineReader* pLineReader);
    eRNX_ERROR ReadSensorModTypeAcc(const std::string& rsLine, uint32_t& ruStatus);
    eRNX_ERROR ReadDataRecord(const std::string& rsLine, uint32_t& ruStatus, RNX_ERRORINFO& roInfo,
                              CRnxLineReader* pLineReader);

    // Fields, in this order after the base.
    std::vector<uint32_t> vObsTypes;   // the data columns; learnt once for the reader's life
    RNX_METAUXHEADER oHeader;          // collected with eRNX_RO_DOM
    TOutput* pOutput = nullptr;        // not owned

protected:
    eRNX_ERROR Begin(uint32_t& ruStatus) override;
    void Finish(uint32_t& ruStatus) override;
    eRNX_ERROR InterpretLabel(const std::string& rsLine, eRNX_LABEL eLabel, CRnxLineReader* pLineReader,
                              RNX_ERRORINFO& roInfo, uint32_t& ruStatus) override;
    void CheckHeader(uint32_t& ruStatus, RNX_ERRORINFO& roInfo) override;
    void NotifyState(uint32_t& ruStatus, const uint32_t& ruSection) override;

private:
    bool IsCollecting() const { return (uOptions & eRNX_RO_DOM) != 0; }
    // Status 0 with an output, then the output's answer unless silent.
    template <class FCall>
    void Deliver(uint32_t& ruStatus, FCall&& fCall);
    // Counts a valid epoch into the collected header; true when it is the first one.
    bool CountEpoch(const RNX_DATETIME& roEpoch);

    // One member per label or family.
    eRNX_ERROR InterpretVersionType(const std::string& rsLine, uint32_t& ruStatus);
    eRNX_ERROR InterpretProgram(const std::string& rsLine, uint32_t& ruStatus);
    eRNX_ERROR InterpretComment(const std::string& rsLine, uint32_t& ruStatus);
    eRNX_ERROR InterpretMarker(const std::string& rsLine, eRNX_LABEL eLabel, uint32_t& ruStatus);
    eRNX_ERROR InterpretSensorPosition(const std::string& rsLine, uint32_t& ruStatus);
    eRNX_ERROR ReadContinuationValues(RNX_METAUXDATA& roRecord, int64_t& riRemaining, RNX_ERRORINFO& roInfo,
                                      CRnxLineReader* pLineReader);

    RNX_METAUXDATA oRecord;            // reused from record to record
    std::string sContinuation;         // line buffer of the look-ahead
};

class CRnxReaderMet final : public CRnxReaderMetAux<IRnxReaderOutputMet> {
public:
    CRnxReaderMet() : CRnxReaderMetAux(eRNX_FILETYPE_MET) {}
};

class CRnxReaderAux final : public CRnxReaderMetAux<IRnxReaderOutputAux> {
public:
    CRnxReaderAux() : CRnxReaderMetAux(eRNX_FILETYPE_AUX) {}
};

extern template class CRnxReaderMetAux<IRnxReaderOutputMet>;
extern template class CRnxReaderMetAux<IRnxReaderOutputAux>;

#endif
