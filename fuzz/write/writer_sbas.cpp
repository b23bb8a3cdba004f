// SBAS broadcast writer input: every setter, message records, comments and receivers after the
// header (in-body records), OpenFile and Flush, with values from the input (epochs and fields out
// of range, long texts with control characters).

#include "IRnxWriterInputSbas.h"
#include "fuzz_oracle_kinds.h"
#include "fuzz_write.h"

namespace {

class CSbasWriterDriver : public CFuzzWriterDriver {
public:
    bool Create(IRnxWriter& roWriter, CFuzzInput&, const std::string& rsFolder) override
    {
        if (!roWriter.CreateInputSbas(pInput) || pInput == nullptr)
            return false;
        pInput->SetOutputDirectory(rsFolder);
        pRecording.reset(new readback::CRecordingInputSbas(*pInput, oAccepted));
        return true;
    }

    void Release() override
    {
        if (pInput)
            pInput->Release();
        pInput = nullptr;
    }

    void Check(const std::string& rsFolder) override { FuzzCheckFiles<FuzzSbasKind>(rsFolder, oAccepted, oCalls, "writer"); }

    void Step(CFuzzInput& roIn, const std::string& rsFolder) override;

private:
    static RNX_RECINDEXTYPEVERS Receiver(CFuzzInput& roIn)
    {
        RNX_RECINDEXTYPEVERS o;
        o.uReceiverIndex = roIn.U8() < 220 ? static_cast<uint8_t>(roIn.Pick(4)) : roIn.U8();
        o.sReceiverType = roIn.Text();
        o.sReceiverVersion = roIn.Text();
        return o;
    }
    static RNX_RINEXVERSIONTYPE VersionType(CFuzzInput& roIn)
    {
        static const float afVersions[] = {2.10f, 2.11f, 3.04f, 2.0f, 0.0f, -1.0f, 4.0f, 1e30f};
        RNX_RINEXVERSIONTYPE o;
        const uint8_t u = roIn.U8();
        o.fVersion = u < 200 ? 2.10f : afVersions[u % 8];
        o.uFileType = roIn.U8() < 220 ? uint32_t(eRNX_FILETYPE_SBAS) : roIn.Code(5);
        o.uSatSystem = roIn.U8() < 220 ? uint32_t(eRNX_SYS_SBAS) : roIn.Code(8);
        return o;
    }
    RNX_SBASRECORD Record(CFuzzInput& roIn)
    {
        RNX_SBASRECORD o;
        const uint8_t uKind = roIn.U8();
        o.uSatelliteNumber = uKind < 220 ? static_cast<uint16_t>(120 + roIn.Pick(39)) : roIn.U16();
        if (uKind & 1) {
            o.oEpoch = roIn.Epoch();
        } else {
            // Part seconds forward from the last record; days rolled at 28.
            oClock.dSeconds += (roIn.U8() % 16) * 0.5;
            while (oClock.dSeconds >= 60.0) {
                oClock.dSeconds -= 60.0;
                if (++oClock.uMinute == 60) {
                    oClock.uMinute = 0;
                    oClock.uHour = static_cast<uint8_t>((oClock.uHour + 1) % 24);
                    oClock.uDay = static_cast<uint8_t>(oClock.uHour == 0 ? oClock.uDay % 28 + 1 : oClock.uDay);
                }
            }
            o.oEpoch = oClock;
        }
        o.uBand = roIn.Code(2);
        o.uSource = roIn.Code(4);
        o.uReceiverChannel = roIn.U8();
        o.uMessageType = roIn.U8() < 220 ? static_cast<uint8_t>(roIn.Pick(64)) : roIn.U8();
        const uint8_t uLength = roIn.U8();
        const size_t uBytes = uLength < 200 ? 32 : uLength < 230 ? uLength % 40 : uLength;
        o.uMessageLength = roIn.Bit() ? static_cast<uint8_t>(uBytes) : roIn.U8();
        for (size_t u = 0; u < uBytes && !roIn.Empty(); ++u)
            o.vMessage.push_back(roIn.U8());
        return o;
    }

    IRnxWriterInputSbas* pInput = nullptr;
    readback::CExpectedSbas oAccepted;
    std::unique_ptr<readback::CRecordingInputSbas> pRecording;
    // One minute before midnight, so that short steps soon cross a day.
    RNX_DATETIME oClock = [] {
        RNX_DATETIME o;
        o.uTimeSystem = eRNX_TIME_GPS;
        o.uYear = 2024;
        o.uMonth = 1;
        o.uDay = 20;
        o.uHour = 23;
        o.uMinute = 59;
        return o;
    }();
};

void CSbasWriterDriver::Step(CFuzzInput& roIn, const std::string& rsFolder)
{
    IRnxWriterInputSbas& ro = *pRecording;
    const uint8_t uOp = roIn.U8();
    FuzzTrace(uOp < 96 ? 100 : uOp % 24);
    if (uOp < 96) {
        oCalls.File(ro.WriteRecord(Record(roIn)));
        return;
    }
    switch (uOp % 24) {
    case 0: { uint32_t u = 0; ro.GetOptions(u); break; }
    case 1: { const uint32_t u = roIn.U8() < 230 ? roIn.U8() : roIn.U32(); oCalls.Options(u); ro.SetOptions(u); break; }
    case 2: { const uint32_t u = roIn.Code(3); ro.SetOutputMode(u); break; }
    case 3: { const uint64_t u = roIn.U64(); oCalls.bHeaderMoved |= u != 0; ro.SetSuppressedLabels(u); break; }
    case 4: { const uint32_t u = roIn.Code(5); const uint16_t m = roIn.U8() < 200 ? roIn.U8() : roIn.U16(); ro.SetFilePeriod(u, m); break; }
    case 5: ro.SetStationId(roIn.Text()); break;
    case 6: oCalls.Other(ro.SetOutputDirectory(FuzzOutputFolder(roIn, rsFolder))); break;
    case 7: {
        const std::string sBase = roIn.SafeName(20);
        const std::string sExtension = roIn.SafeName(5);
        const uint16_t u = roIn.U16();
        ro.SetFileNameInfo(sBase, sExtension, u);
        break;
    }
    case 8: { const RNX_DATETIME a = roIn.Epoch(); oCalls.Window(ro.SetFirstEpoch(a), a, RNX_DATETIME()); break; }
    case 9: { const RNX_DATETIME b = roIn.Epoch(); oCalls.Window(ro.SetLastEpoch(b), RNX_DATETIME(), b); break; }
    case 10: { const RNX_DATETIME a = roIn.Epoch(); const RNX_DATETIME b = roIn.Epoch(); oCalls.Window(ro.SetEpochRange(a, b), a, b); break; }
    case 11: oCalls.File(ro.Flush()); break;
    case 12: {
        std::string sName = roIn.SafeName(24);
        if (roIn.Bit())
            sName = " " + sName + " ";
        oCalls.File(ro.OpenFile(sName));
        break;
    }
    case 13: oCalls.Header(ro.SetRinexVersionType(VersionType(roIn))); break;
    case 14: {
        RNX_PGMRUNBYDATE o;
        o.sProgram = roIn.Text();
        o.sRunBy = roIn.Text();
        o.oDate = roIn.Epoch();
        oCalls.Header(ro.SetPgmRunByDate(o));
        break;
    }
    case 15:
    case 16: oCalls.Header(ro.AddComment(roIn.Text())); break;   // after the header: an in-body record
    case 17:
    case 18: oCalls.Header(ro.SetRecIndexTypeVers(Receiver(roIn))); break;
    case 19: {
        RNX_SBASHEADER o;
        o.oVersionType = VersionType(roIn);
        o.oProgram.sProgram = roIn.Text();
        o.oProgram.sRunBy = roIn.Text();
        o.oProgram.oDate = roIn.Epoch();
        for (uint32_t u = roIn.Pick(3); u > 0; --u)
            o.vComments.push_back(roIn.Text());
        for (uint32_t u = roIn.Pick(4); u > 0; --u)
            o.vReceivers.push_back(Receiver(roIn));
        o.oFirstEpoch = roIn.Epoch();
        o.oLastEpoch = roIn.Epoch();
        o.uNrOfRecords = roIn.U8();
        oCalls.Header(ro.SetHeader(o));
        break;
    }
    case 20: oCalls.Other(ro.Reserved14()); break;
    case 21: oCalls.Other(ro.Reserved20()); break;
    default: {
        // Several records in a row: long files cheaply.
        for (uint32_t u = 1 + roIn.Pick(30); u > 0; --u) {
            oCalls.File(ro.WriteRecord(Record(roIn)));
        }
        break;
    }
    }
}

} // namespace

// The caller owns the driver and deletes it through the base class, which therefore needs a
// virtual destructor.
std::unique_ptr<CFuzzWriterDriver> FuzzNewWriterDriver()
{
    return std::unique_ptr<CFuzzWriterDriver>(new CSbasWriterDriver());
}
