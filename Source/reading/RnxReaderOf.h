#ifndef KVORINEX_RNXREADEROF_H
#define KVORINEX_RNXREADEROF_H

#include <cstdint>
#include <string>
#include <utility>

#include "RnxReaderBase.h"

// What the reader of one file type adds to CRnxReaderBase whatever the type: the host's output of
// that type, the in-memory header it collects with eRNX_RO_DOM, the start and end of a source, and
// the labels every file type has (RINEX VERSION / TYPE, PGM / RUN BY / DATE, COMMENT). A reader
// derives from CRnxReaderOf<its output, its header record>, routes its labels with CRnxLabelRouter
// (these members included) and adds one member per label of its own.
template <class TOutput, class THeader>
class CRnxReaderOf : public CRnxReaderBase {
public:
    // uLowestCode: the lowest version code a RINEX VERSION / TYPE line may give the reader.
    CRnxReaderOf(uint32_t uReaderFileType, uint32_t uLowestCode)
        : CRnxReaderBase(uReaderFileType), uLowestVersionCode(uLowestCode)
    {
    }

    void SetOutput(TOutput* pOutputOfType)
    {
        pOutput = pOutputOfType;
        SetOutputPointer(pOutputOfType);
    }

    // Fields, in this order after the base.
    TOutput* pOutput = nullptr;   // not owned
    THeader oHeader;              // source name always; the rest while collecting

protected:
    using CRnxReaderBase::Deliver;
    // The delivery rule of every reader, on this reader's output.
    template <typename... TParams, typename... TArgs>
    void Deliver(uint32_t& ruStatus, eRNX_READSTATUS (TOutput::*pfnCall)(TParams...), TArgs&&... args) const
    {
        CRnxReaderBase::Deliver(pOutput, ruStatus, pfnCall, std::forward<TArgs>(args)...);
    }

    // Whether header items go into oHeader (the observation reader collects only while indexing).
    virtual bool IsCollecting() const { return (uOptions & eRNX_RO_DOM) != 0; }
    // What belongs to one source, cleared by Begin before the output hears of the source.
    virtual void StartSource() {}
    // The program record as the file type delivers it.
    virtual void AdjustProgram(RNX_PGMRUNBYDATE& /*roProgram*/) const {}

    eRNX_ERROR Begin(uint32_t& ruStatus) override
    {
        eRNX_ERROR eResult = CRnxReaderBase::Begin(ruStatus);
        if (eResult != eRNX_S_OK)
            return eResult;
        std::string sSourceName;
        eResult = pSource->GetName(sSourceName);
        if (eResult != eRNX_S_OK)
            return eResult;
        oHeader = THeader();
        oHeader.sSourceName = sSourceName;
        StartSource();
        if (pOutput != nullptr)
            ruStatus = pOutput->OnSource(sSourceName);   // also when silent
        return eRNX_S_OK;
    }

    // The end of a source: OnState(end) also when silent, then, collecting and not silent, the
    // whole header through pfnWhole; status is their last answer. The header starts afresh.
    void FinishSource(uint32_t& ruStatus, eRNX_READSTATUS (TOutput::*pfnWhole)(const THeader&))
    {
        if (pOutput != nullptr) {
            ruStatus = eRNX_READ_CONTINUE;
            ruStatus = pOutput->OnState(eRNX_SECTION_END);
            if (IsCollecting() && !IsSilent()) {
                ruStatus = eRNX_READ_CONTINUE;
                ruStatus = (pOutput->*pfnWhole)(oHeader);
            }
        }
        oHeader = THeader();
    }

    void NotifyState(uint32_t& ruStatus, const uint32_t& ruSection) override
    {
        if (pOutput != nullptr)
            ruStatus = pOutput->OnState(ruSection);
    }

    // ---- the labels of every file type ----
    eRNX_ERROR ReadVersionType(const LabelLine& roLine)
    {
        RNX_RINEXVERSIONTYPE oVersionType;
        const eRNX_ERROR eResult = ParseVersionTypeLine(roLine.rsLine, oVersionType);
        if (eResult != eRNX_S_OK)
            return eResult;
        if (IsCollecting())
            oHeader.oVersionType = oVersionType;
        Deliver(roLine.ruStatus, &TOutput::OnVersionType, oVersionType);
        // Reported after the output has seen the line; the layouts stay those of the version before.
        return AdoptVersionType(oVersionType, uLowestVersionCode);
    }

    eRNX_ERROR ReadProgram(const LabelLine& roLine)
    {
        RNX_PGMRUNBYDATE oProgram;
        // An unreadable date is reported and not given; program and run-by are still the file's.
        if (ParsePgmRunByDate(roLine.rsLine, oProgram) != eRNX_S_OK) {
            oProgram.oDate = RNX_DATETIME();
            ReportMessage(roLine.roInfo, eRNX_W_HEADER_DATA_UNKNOWN);
        }
        AdjustProgram(oProgram);
        if (IsCollecting())
            oHeader.oProgram = oProgram;
        Deliver(roLine.ruStatus, &TOutput::OnProgram, oProgram);
        return eRNX_S_OK;
    }

    // With eRNX_RO2_SKIP_COMMENTS nothing is delivered; the label still counts as seen.
    eRNX_ERROR ReadComment(const LabelLine& roLine)
    {
        if ((uOptions2 & eRNX_RO2_SKIP_COMMENTS) != 0)
            return eRNX_S_OK;
        std::string sText;
        GetField(roLine.rsLine, sText, 0, 60);
        if (IsCollecting())
            oHeader.vComments.push_back(sText);
        Deliver(roLine.ruStatus, &TOutput::OnComment, sText);
        return eRNX_S_OK;
    }

    // ---- labels of the file types whose header has a marker (observation, meteorological, auxiliary) ----
    eRNX_ERROR ReadMarkerName(const LabelLine& roLine)
    {
        return ReadTextField(roLine, 60, &THeader::sMarkerName, &TOutput::OnMarkerName);
    }
    eRNX_ERROR ReadMarkerNumber(const LabelLine& roLine)
    {
        return ReadTextField(roLine, 20, &THeader::sMarkerNumber, &TOutput::OnMarkerNumber);
    }

private:
    // Columns 1 to iWidth of the line into the header's text field and to the output.
    eRNX_ERROR ReadTextField(const LabelLine& roLine, int16_t iWidth, std::string THeader::*pField,
                             eRNX_READSTATUS (TOutput::*pfnCall)(const std::string&))
    {
        std::string sText;
        GetField(roLine.rsLine, sText, 0, iWidth);
        if (IsCollecting())
            oHeader.*pField = sText;
        Deliver(roLine.ruStatus, pfnCall, sText);
        return eRNX_S_OK;
    }

    uint32_t uLowestVersionCode;
};

#endif
