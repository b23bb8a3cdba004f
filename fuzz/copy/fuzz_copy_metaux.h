// Meteorological and auxiliary copies share their forwarding: every header item and record to the
// writer input of the type as it is read, as examples/rnxcopy does.
#ifndef KVORINEX_FUZZ_COPY_METAUX_H
#define KVORINEX_FUZZ_COPY_METAUX_H

#include <type_traits>
#include <vector>

#include "IRnxWriterInputAux.h"
#include "IRnxWriterInputMet.h"
#include "fuzz_copy.h"
#include "fuzz_oracle_kinds.h"

template <class TOutput, class TInput>
class CMetAuxCopierT : public TOutput {
public:
    static constexpr bool kMet = std::is_same<TInput, IRnxWriterInputMet>::value;
    TInput* pWriter = nullptr;
    CFuzzCalls* pCalls = nullptr;
    virtual ~CMetAuxCopierT() = default;

    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override
    {
        return Go(pWriter->SetRinexVersionType(r));
    }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override { return Go(pWriter->SetPgmRunByDate(r)); }
    eRNX_READSTATUS OnComment(const std::string& r) override { return Go(pWriter->AddComment(r)); }
    eRNX_READSTATUS OnMarkerName(const std::string& r) override { return Go(pWriter->SetMarkerName(r)); }
    eRNX_READSTATUS OnMarkerNumber(const std::string& r) override { return Go(pWriter->SetMarkerNumber(r)); }
    eRNX_READSTATUS OnObsTypes(const std::vector<uint32_t>& r) override { return Go(pWriter->SetObsTypes(r)); }
    eRNX_READSTATUS OnSensor(const RNX_SENSOR& r) override { return Go(pWriter->SetSensor(r)); }
    eRNX_READSTATUS OnSensorPosition(const RNX_SENSORPOS& r) override { return Go(pWriter->SetSensorPosition(r)); }
    eRNX_READSTATUS OnRecord(const RNX_METAUXDATA& r) override
    {
        return Record(pWriter->WriteRecord(r));
    }
    eRNX_READSTATUS OnHeader(const RNX_METAUXHEADER&) override { return eRNX_READ_CONTINUE; }

protected:
    // Header items and records, noted for the oracle.
    eRNX_READSTATUS Go(eRNX_ERROR eResult, const char* pCall = __builtin_FUNCTION())
    {
        return FuzzCopyGo(*pCalls, true, eResult, pCall);
    }
    eRNX_READSTATUS Record(eRNX_ERROR eResult, const char* pCall = __builtin_FUNCTION())
    {
        return FuzzCopyGo(*pCalls, false, eResult, pCall);
    }
};

template <class TCopier, class TInput>
class CMetAuxCopyDriver : public CFuzzCopyDriver {
public:
    static constexpr bool kMet = std::is_same<TInput, IRnxWriterInputMet>::value;

    static constexpr uint32_t kFileType = kMet ? eRNX_FILETYPE_MET : eRNX_FILETYPE_AUX;
    using TRecording = typename std::conditional<kMet, readback::CRecordingInputMet, readback::CRecordingInputAux>::type;

    bool Create(IRnxWriter& roWriter, CFuzzInput& roIn, const std::string& rsFolder) override
    {
        bool bCreated = false;
        if constexpr (kMet)
            bCreated = roWriter.CreateInputMet(pInput);
        else
            bCreated = roWriter.CreateInputAux(pInput);
        if (!bCreated || pInput == nullptr)
            return false;
        const uint8_t uSettings = roIn.U8();
        const uint8_t uPeriod = roIn.U8();
        pInput->SetOptions(uSettings & 2 ? uint32_t(eRNX_WO_LONG_FILENAMES) : 0u);
        pInput->SetFilePeriod(uPeriod % 4 == 0 ? eRNX_FILEPERIOD_SINGLE : 1 + uPeriod % 3, static_cast<uint16_t>(uPeriod / 4));
        pInput->SetOutputDirectory(rsFolder);
        if (uSettings & 4)
            oCalls.File(pInput->OpenFile("copy.rnx"));
        pRecording.reset(new TRecording(*pInput, oAccepted));
        oCopier.pWriter = pRecording.get();
        oCopier.pCalls = &oCalls;
        return true;
    }

    void Connect(IRnxReader& roReader, uint32_t uOptions, uint32_t uOptions2) override
    {
        oAccepted.SetReaderOptions(uOptions, uOptions2);
        if constexpr (kMet)
            roReader.SetOutputMet(&oCopier);
        else
            roReader.SetOutputAux(&oCopier);
    }

    void ExpectReport(uint32_t uCode, uint32_t uLabel) override
    {
        oAccepted.ExpectReport(uCode, uLabel, "reading the source gave it");
    }

    void Release() override
    {
        // Call it after reading; the copier still holds the old pointer.
        if (pInput)
            pInput->Release();
        pInput = nullptr;
    }

    void Check(const std::string& rsFolder) override
    {
        FuzzCheckFiles<FuzzMetAuxKind<kFileType>>(rsFolder, oAccepted, oCalls, "copy");
    }

private:
    TInput* pInput = nullptr;
    readback::CExpectedMetAux oAccepted{kFileType};
    std::unique_ptr<TRecording> pRecording;
    TCopier oCopier;
};

#endif
