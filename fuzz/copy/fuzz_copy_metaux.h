// Meteorological and auxiliary copies share their forwarding: every header item and record to the
// writer input of the type as it is read, as examples/rnxcopy does.
#ifndef KVORINEX_FUZZ_COPY_METAUX_H
#define KVORINEX_FUZZ_COPY_METAUX_H

#include <type_traits>
#include <vector>

#include "IRnxWriterInputAux.h"
#include "IRnxWriterInputMet.h"
#include "fuzz_copy.h"

// Forwards weather and auxiliary records from reader to writer input, with one implementation for
// both types. The copier derives from the reader's output interface, the driver owns it together
// with the input, and kMet settles the differences at compile time. Create fills in the copier's
// pointers, so it must succeed before Connect and reading; Release comes last.
template <class TOutput, class TInput>
class CMetAuxCopierT : public TOutput {
public:
    static constexpr bool kMet = std::is_same<TInput, IRnxWriterInputMet>::value;
    TInput* pWriter = nullptr;
    uint64_t* puRecords = nullptr;
    bool* pbOutsideReadable = nullptr;
    virtual ~CMetAuxCopierT() = default;

    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override
    {
        const float f = r.fVersion;
        const bool bThree = f >= 3.0f && f <= 3.04f;
        // The old versions differ by type: 2.11 is readable for both, 2.0 and 2.10 only for
        // meteorological files, 2.20 only for auxiliary ones. The comparisons use float literals
        // because f is a float; a double 2.10 would not equal it.
        const bool bReadable = kMet ? bThree || f == 2.0f || f == 2.10f || f == 2.11f : bThree || f == 2.11f || f == 2.20f;
        // The system must be 0 here, whereas the other copiers require 1 to 8.
        if (!bReadable || r.uSatSystem != 0)
            *pbOutsideReadable = true;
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
        // Raised before the write, so refused records count too.
        ++*puRecords;
        return Go(pWriter->WriteRecord(r));
    }
    eRNX_READSTATUS OnHeader(const RNX_METAUXHEADER&) override { return eRNX_READ_CONTINUE; }

protected:
    // A file that cannot be written ends the copy; other refusals have been reported already.
    static eRNX_READSTATUS Go(eRNX_ERROR eResult, const char* pCall = __builtin_FUNCTION())
    {
        // pCall is the name of the callback, since the default argument is evaluated at the call.
        FuzzTrace(pCall, eResult);
        return eResult == eRNX_E_FILE_WRITE_ERROR ? eRNX_READ_STOP : eRNX_READ_CONTINUE;
    }
};

template <class TCopier, class TInput>
class CMetAuxCopyDriver : public CFuzzCopyDriver {
public:
    static constexpr bool kMet = std::is_same<TInput, IRnxWriterInputMet>::value;

    uint32_t FileType() const override { return kMet ? eRNX_FILETYPE_MET : eRNX_FILETYPE_AUX; }

    bool Create(IRnxWriter& roWriter, CFuzzInput& roIn, const std::string& rsFolder) override
    {
        bool bCreated = false;
        // A plain if would not compile: both branches would be instantiated, and pInput fits only
        // one of the two calls.
        if constexpr (kMet)
            bCreated = roWriter.CreateInputMet(pInput);
        else
            bCreated = roWriter.CreateInputAux(pInput);
        if (!bCreated || pInput == nullptr)
            return false;
        const uint8_t uSettings = roIn.U8();
        const uint8_t uPeriod = roIn.U8();
        pInput->SetOptions(uSettings & 2 ? uint32_t(eRNX_WO_LONG_FILENAMES) : 0u);
        // For example, 10 gives unit 2 with count 2, while 4 gives a single file.
        pInput->SetFilePeriod(uPeriod % 4 == 0 ? eRNX_FILEPERIOD_SINGLE : 1 + uPeriod % 3, static_cast<uint16_t>(uPeriod / 4));
        pInput->SetOutputDirectory(rsFolder);
        if (uSettings & 4)
            pInput->OpenFile("copy.rnx");
        oCopier.pWriter = pInput;
        oCopier.puRecords = &uRecordsWritten;
        oCopier.pbOutsideReadable = &bHostVersionOutsideReadable;
        return true;
    }

    void Connect(IRnxReader& roReader) override
    {
        // The choice is again made at compile time, as the copier implements only one of the two
        // output interfaces.
        if constexpr (kMet)
            roReader.SetOutputMet(&oCopier);
        else
            roReader.SetOutputAux(&oCopier);
    }

    void Release() override
    {
        // Call it after reading; the copier still holds the old pointer.
        if (pInput)
            pInput->Release();
        pInput = nullptr;
    }

    // Picks the log counter that matches the type OnRecord has counted.
    uint64_t RecordsRead(const CFuzzLog& roLog) const override { return kMet ? roLog.uMetRecords : roLog.uAuxRecords; }

private:
    TInput* pInput = nullptr;
    TCopier oCopier;
};

#endif
