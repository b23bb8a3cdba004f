// Meteorological and auxiliary-data writer inputs share their calls: one driver for both, the
// input type, its file type and its observation-type codes as parameters.
#ifndef KVORINEX_FUZZ_WRITE_METAUX_H
#define KVORINEX_FUZZ_WRITE_METAUX_H

#include <type_traits>
#include <vector>

#include "IRnxWriterInputAux.h"
#include "IRnxWriterInputMet.h"
#include "fuzz_oracle_kinds.h"
#include "fuzz_write.h"

template <class TInput>
class CMetAuxWriterDriver : public CFuzzWriterDriver {
public:
    static constexpr bool kMet = std::is_same<TInput, IRnxWriterInputMet>::value;

    static constexpr uint32_t kFileType = kMet ? eRNX_FILETYPE_MET : eRNX_FILETYPE_AUX;
    using TRecording = typename std::conditional<kMet, readback::CRecordingInputMet, readback::CRecordingInputAux>::type;

    bool Create(IRnxWriter& roWriter, CFuzzInput&, const std::string& rsFolder) override
    {
        bool bCreated = false;
        if constexpr (kMet)
            bCreated = roWriter.CreateInputMet(pInput);
        else
            bCreated = roWriter.CreateInputAux(pInput);
        if (!bCreated || pInput == nullptr)
            return false;
        pInput->SetOutputDirectory(rsFolder);
        pRecording.reset(new TRecording(*pInput, oAccepted));
        return true;
    }

    void Release() override
    {
        if (pInput)
            pInput->Release();
        pInput = nullptr;
    }

    void Check(const std::string& rsFolder) override
    {
        FuzzCheckFiles<FuzzMetAuxKind<kFileType>>(rsFolder, oAccepted, oCalls, "writer");
    }

    void Step(CFuzzInput& roIn, const std::string& rsFolder) override
    {
        TInput& ro = *pRecording;
        const uint8_t uOp = roIn.U8();
        FuzzTrace(uOp < 80 ? 100 : uOp % 28);
        if (uOp < 80) {
            oCalls.File(ro.WriteRecord(Record(roIn)));
            return;
        }
        switch (uOp % 28) {
        case 0: { uint32_t u = 0; ro.GetOptions(u); break; }
        case 1: {
            const uint32_t u = roIn.U8() < 200 ? (roIn.Bit() ? uint32_t(eRNX_WO_NO_AUTO_HEADER) : 0u) : roIn.U32();
            // Records without a header are what the host asked for: such files are not checked.
            if (u & eRNX_WO_NO_AUTO_HEADER)
                oCalls.bUnchecked = true;
            oCalls.Options(u); ro.SetOptions(u);
            break;
        }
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
        case 13: {
            oCalls.Header(ro.SetRinexVersionType(VersionType(roIn)));
            break;
        }
        case 14: {
            RNX_PGMRUNBYDATE o;
            o.sProgram = roIn.Text();
            o.sRunBy = roIn.Text();
            o.oDate = roIn.Epoch();
            oCalls.Header(ro.SetPgmRunByDate(o));
            break;
        }
        case 15: oCalls.Header(ro.AddComment(roIn.Text())); break;
        case 16: oCalls.Header(ro.SetMarkerName(roIn.Text())); break;
        case 17: oCalls.Header(ro.SetMarkerNumber(roIn.Text())); break;
        case 18:
        case 19: {
            const std::vector<uint32_t> v = Types(roIn);
            if (oCalls.Header(ro.SetObsTypes(v)) == eRNX_S_OK)
                vTypes = v;
            break;
        }
        case 20: oCalls.Header(ro.SetSensor(Sensor(roIn))); break;
        case 21: oCalls.Header(ro.SetSensorPosition(Position(roIn))); break;
        case 22: {
            RNX_METAUXHEADER o;
            o.oVersionType = VersionType(roIn);
            o.oProgram.sProgram = roIn.Text();
            if (roIn.Bit())
                o.vComments.push_back(roIn.Text());
            o.vObsTypes = Types(roIn);
            for (uint32_t u = roIn.Pick(4); u > 0; --u)
                o.vSensors.push_back(Sensor(roIn));
            for (uint32_t u = roIn.Pick(3); u > 0; --u)
                o.vSensorPositions.push_back(Position(roIn));
            o.sMarkerName = roIn.Text();
            o.oFirstEpoch = roIn.Epoch();
            o.oLastEpoch = roIn.Epoch();
            o.uNrOfRecords = roIn.U8();
            if (oCalls.Header(ro.SetHeader(o)) == eRNX_S_OK)
                vTypes = o.vObsTypes;
            break;
        }
        case 23: oCalls.Other(ro.Reserved14()); break;
        case 24: oCalls.Other(ro.Reserved24()); break;
        case 25:
            if constexpr (kMet)
                oCalls.File(ro.WriteHeader(roIn.Epoch()));
            break;
        default: {
            // Several records in a row at one rate: long files cheaply.
            for (uint32_t u = 1 + roIn.Pick(30); u > 0; --u) {
                oCalls.File(ro.WriteRecord(Record(roIn)));
            }
            break;
        }
        }
    }

private:
    static constexpr uint32_t kLastType = kMet ? eRNX_MET_HI : eRNX_AUX_TT;

    RNX_RINEXVERSIONTYPE VersionType(CFuzzInput& roIn)
    {
        static const float afVersions[] = {3.04f, 3.03f, 3.02f, 3.01f, 3.00f, 2.11f, 2.20f, 2.10f, 2.0f,
                                           3.05f, 2.12f, 1.0f, 0.0f, -1.0f, 4.0f, 1e30f};
        RNX_RINEXVERSIONTYPE o;
        const uint8_t u = roIn.U8();
        o.fVersion = u < 200 ? afVersions[u % 9] : afVersions[u % 16];
        o.uFileType = roIn.U8() < 220 ? kFileType : roIn.Code(5);
        o.uSatSystem = roIn.U8() < 220 ? 0 : roIn.Code(8);
        return o;
    }
    std::vector<uint32_t> Types(CFuzzInput& roIn)
    {
        std::vector<uint32_t> v;
        for (uint32_t u = roIn.U8() < 240 ? roIn.Pick(kLastType + 1) : roIn.Pick(40); u > 0; --u)
            v.push_back(roIn.Code(kLastType));
        return v;
    }
    RNX_SENSOR Sensor(CFuzzInput& roIn)
    {
        RNX_SENSOR o;
        o.sModel = roIn.Text();
        o.sType = roIn.Text();
        o.dAccuracy = roIn.Real();
        o.uObsType = roIn.Code(kLastType);
        return o;
    }
    RNX_SENSORPOS Position(CFuzzInput& roIn)
    {
        RNX_SENSORPOS o;
        o.uCoordKind = roIn.Code(6);
        o.dX = roIn.Real();
        o.dY = roIn.Real();
        o.dZ = roIn.Real();
        o.dH = roIn.Real();
        o.uObsType = roIn.Code(kLastType);
        return o;
    }
    RNX_METAUXDATA Record(CFuzzInput& roIn)
    {
        RNX_METAUXDATA o;
        const uint8_t u = roIn.U8();
        if (u >= 240) {
            o.oEpoch = roIn.Epoch();
        } else {
            // Steps of whole and part seconds from the last epoch, days rolled at 28.
            static const double adSteps[] = {30.0, 1.0, 0.0, 0.5, 15.0, 0.25, 59.999, 0.001};
            oClock.dSeconds += adSteps[u % 8] + (u & 8 ? 3600.0 : 0.0);
            while (oClock.dSeconds >= 60.0) {
                oClock.dSeconds -= 60.0;
                if (++oClock.uMinute == 60) {
                    oClock.uMinute = 0;
                    if (++oClock.uHour == 24) {
                        oClock.uHour = 0;
                        oClock.uDay = static_cast<uint8_t>(oClock.uDay % 28 + 1);
                    }
                }
            }
            o.oEpoch = oClock;
        }
        const bool bDeclared = !vTypes.empty() && roIn.U8() < 220;
        const size_t uCount = bDeclared ? vTypes.size() : roIn.Pick(14);
        for (size_t v = 0; v < uCount; ++v) {
            const uint32_t uType = bDeclared ? vTypes[v] : roIn.Code(kLastType);
            const uint8_t uKind = roIn.U8();
            const double dValue = uKind < 160 ? roIn.U16() * 0.1 - 500.0 : roIn.Real();
            o.vValues.emplace_back(uType, dValue);
        }
        if (oCalls.bTrace) {
            std::fprintf(stderr, "  record %s:", readback::TimeText(o.oEpoch, 3).c_str());
            for (const auto& v : o.vValues)
                std::fprintf(stderr, " %u=%s", static_cast<unsigned>(v.first), readback::RealText(v.second).c_str());
            std::fprintf(stderr, "\n");
        }
        return o;
    }

    TInput* pInput = nullptr;
    readback::CExpectedMetAux oAccepted{kFileType};
    std::unique_ptr<TRecording> pRecording;
    std::vector<uint32_t> vTypes;   // the writer's columns, as the host last set them
    // Starting two minutes before midnight, four steps of 30 seconds are enough to reach the next
    // day.
    RNX_DATETIME oClock = [] {
        RNX_DATETIME o;
        o.uTimeSystem = eRNX_TIME_GPS;
        o.uYear = 2024;
        o.uMonth = 3;
        o.uDay = 27;
        o.uHour = 23;
        o.uMinute = 58;
        return o;
    }();
};

#endif
