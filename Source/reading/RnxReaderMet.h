#ifndef KVORINEX_RNXREADERMET_H
#define KVORINEX_RNXREADERMET_H

#include <cstdint>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "RnxReaderOf.h"
#include "RnxRecords.h"

// Reads meteorological (2.00-3.04) and auxiliary-data (2.11, 2.20, 3.00-3.04) files into the host's
// output of the file type. The two readers are one body: the output interface is the template
// argument, the file type (fixed at construction) selects the type table and the line layouts.
template <class TOutput>
class CRnxReaderMetAux : public CRnxReaderOf<TOutput, RNX_METAUXHEADER> {
    using Base = CRnxReaderOf<TOutput, RNX_METAUXHEADER>;

public:
    explicit CRnxReaderMetAux(uint32_t uReaderFileType) : Base(uReaderFileType, eRNX_VERSION_200) {}
    CRnxReaderMetAux(const CRnxReaderMetAux&) = delete;
    CRnxReaderMetAux& operator=(const CRnxReaderMetAux&) = delete;

    // Fields, in this order after the base (output and header: CRnxReaderOf).
    std::vector<uint32_t> vObsTypes;   // the data columns; learnt once for the reader's life

protected:
    // What the members below use of the bases (a dependent base is not searched by name).
    using typename Base::LabelLine;
    using Base::Deliver;
    using Base::GetDataLineKind;
    using Base::GetField;
    using Base::GetLabel;
    using Base::IsCollecting;
    using Base::IsInTimeWindow;
    using Base::IsLabelSeen;
    using Base::ParseMetAuxDataRecord;
    using Base::ParseMetAuxDataValues;
    using Base::ParseMetAuxSensorModTypeAcc;
    using Base::ParseMetAuxSensorPosXyzH;
    using Base::ParseMetAuxTypesOfObserv;
    using Base::ParseMetAuxTypesOfObservContinuation;
    using Base::ReportMessage;
    using Base::ReportMissingLabels;
    using Base::SkipRecordLines;
    using Base::oHeader;
    using Base::oLastEpoch;
    using Base::uFileType;
    using Base::uOptions2;

    void Finish(uint32_t& ruStatus) override;
    eRNX_ERROR InterpretLabel(const std::string& rsLine, eRNX_LABEL eLabel, CRnxLineReader* pLineReader,
                              RNX_ERRORINFO& roInfo, uint32_t& ruStatus) override;
    void CheckHeader(uint32_t& ruStatus, RNX_ERRORINFO& roInfo) override;

    // ---- one member per label or family of meteorological and auxiliary files ----
    eRNX_ERROR ReadTypesOfObserv(const LabelLine& roLine);
    eRNX_ERROR ReadSensorModTypeAcc(const LabelLine& roLine);
    eRNX_ERROR ReadSensorPosition(const LabelLine& roLine);
    eRNX_ERROR ReadDataRecord(const LabelLine& roLine);

private:
    // Counts a valid epoch into the collected header; true when it is the first one.
    bool CountEpoch(const RNX_DATETIME& roEpoch);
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
